#include "common/threads_option.h"

#include <cstdint>

#include "platform/text_file.h"

namespace {

constexpr std::string_view kThreadsOption = "--threads";
constexpr std::int32_t kMostThreads = 256;

}  // namespace

bool TakeThreadsOption(const Arguments& arguments, Arguments& rest, int& threads) {
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    if (arguments[a] != kThreadsOption) {
      rest.push_back(arguments[a]);
      continue;
    }
    std::int32_t count = 0;
    if (a + 1 == arguments.size() || !ParseWholeNumber(arguments[a + 1], count) || count < 1 ||
        count > kMostThreads) {
      return false;
    }
    threads = count;
    ++a;
  }
  return true;
}
