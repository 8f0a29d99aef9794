/*
 * Checks the value of each --threads option given and words the refusal, both against the same
 * bound kMostThreads.
 */
#include "common/threads_option.h"

#include <fmt/format.h>

#include "platform/text_file.h"

std::string BadThreadsRefusal() {
  return fmt::format("--threads must be followed by a whole number from 1 to {}", kMostThreads);
}

bool ThreadsOption(const CommandLine& line, int& threads) {
  for (const GivenOption& option : line.options) {
    if (option.name != kThreadsOption) continue;
    std::int32_t count = 0;
    if (!option.value || !ParseWholeNumber(*option.value, count) || count < 1 ||
        count > kMostThreads) {
      return false;
    }
    // A later bad value still answers false: 4 then 300 leaves threads at 4.
    threads = count;
  }
  return true;
}
