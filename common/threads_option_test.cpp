/*
 * Sends whole argument lists through ReadCommandLine and ThreadsOption together, then checks the
 * answer, the words left over and the count.
 */
#include "common/threads_option.h"

#include <gtest/gtest.h>

TEST(ThreadsOption, AnywhereOnTheLineAndOnlyInItsRange) {
  struct Case {
    Arguments arguments;
    bool taken;
    Arguments words;
    int threads;
  };
  const Case cases[] = {
      {{"DATA"}, true, {"DATA"}, 7},  // none given: as it was
      {{"--threads", "4", "DATA", "100"}, true, {"DATA", "100"}, 4},
      {{"DATA", "--threads=256"}, true, {"DATA"}, 256},
      {{"DATA", "--threads", "1", "--threads", "2"}, true, {"DATA"}, 2},
      {{"DATA", "--threads"}, false, {}, 0},
      {{"DATA", "--threads", "0"}, false, {}, 0},
      {{"DATA", "--threads", "257"}, false, {}, 0},
      {{"DATA", "--threads", "2x"}, false, {}, 0},
      {{"DATA", "--threads", "x", "--threads", "2"}, false, {}, 0},
  };
  constexpr OptionSpec kOptions[] = {kThreadsOptionSpec};
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& word : c.arguments) text += word + " ";
    SCOPED_TRACE(text);
    const CommandLine line = ReadCommandLine(c.arguments, kOptions);
    // No argument list holds a 7, so the row that expects 7 proves that threads was left as it
    // was.
    int threads = 7;
    ASSERT_EQ(ThreadsOption(line, threads), c.taken);
    // For a refused line neither words nor threads is compared, so the empty list and the 0 in
    // those rows carry no meaning.
    if (!c.taken) continue;
    EXPECT_EQ(line.words, c.words);
    EXPECT_EQ(threads, c.threads);
  }
}
