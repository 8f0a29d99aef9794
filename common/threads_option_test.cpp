#include "common/threads_option.h"

#include <gtest/gtest.h>

TEST(TakeThreadsOption, AnywhereOnTheLineAndOnlyInItsRange) {
  struct Case {
    Arguments arguments;
    bool taken;
    Arguments rest;
    int threads;
  };
  const Case cases[] = {
      {{"DATA"}, true, {"DATA"}, 7},  // none given: as it was
      {{"--threads", "4", "DATA", "100"}, true, {"DATA", "100"}, 4},
      {{"DATA", "--threads", "256"}, true, {"DATA"}, 256},
      {{"DATA", "--threads", "1", "--threads", "2"}, true, {"DATA"}, 2},
      {{"DATA", "--threads"}, false, {}, 0},
      {{"DATA", "--threads", "0"}, false, {}, 0},
      {{"DATA", "--threads", "257"}, false, {}, 0},
      {{"DATA", "--threads", "2x"}, false, {}, 0},
      {{"DATA", "--THREADS", "2"}, true, {"DATA", "--THREADS", "2"}, 7},  // not the option
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.arguments) line += word + " ";
    SCOPED_TRACE(line);
    Arguments rest;
    int threads = 7;
    ASSERT_EQ(TakeThreadsOption(c.arguments, rest, threads), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(threads, c.threads);
  }
}
