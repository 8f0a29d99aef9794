/*
 * Walks the options in the order given, so a later count replaces an earlier one; a bad count
 * stops the walk, and threads may by then hold an earlier good one.
 */
#include "common/threads_option.h"

#include <cstdint>

#include "platform/text_file.h"

namespace {

constexpr std::int32_t kMostThreads = 256;

}  // namespace

bool ThreadsOption(const CommandLine& line, int& threads) {
  for (const GivenOption& option : line.options) {
    if (option.name != kThreadsOption) continue;
    std::int32_t count = 0;
    if (!option.value || !ParseWholeNumber(*option.value, count) || count < 1 ||
        count > kMostThreads) {
      return false;
    }
    threads = count;
  }
  return true;
}
