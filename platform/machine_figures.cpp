/*
 * Reads memory, disk space, processor count and clocks from Linux. Byte figures are computed in 64
 * bits and then clamped to 32. No function reports an error: an unreadable memory figure becomes
 * the cap, an unreadable disk figure 0, and an unknown core count 1.
 */
#include "platform/machine_figures.h"

#include <sched.h>
#include <sys/statvfs.h>
#include <sys/time.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <thread>

#include "platform/dos_names.h"

namespace {

constexpr std::int64_t kCap = std::numeric_limits<std::int32_t>::max();

// Clamps into 0 .. 2147483647, so 3 GiB (3221225472) gives 2147483647 instead of wrapping
// negative.
std::int32_t Capped(std::int64_t bytes) {
  if (bytes < 0) return 0;
  return static_cast<std::int32_t>(bytes > kCap ? kCap : bytes);
}

}  // namespace

std::int32_t LargestFreeBlock() {
  std::FILE* info = std::fopen("/proc/meminfo", "r");
  if (info == nullptr) return static_cast<std::int32_t>(kCap);
  char line[256];
  std::int64_t kilobytes = -1;
  while (std::fgets(line, sizeof line, info) != nullptr) {
    long long value = 0;
    // Other lines fail the literal text and convert nothing, so 1 means the figure was found;
    // otherwise kilobytes stays -1.
    if (std::sscanf(line, "MemAvailable: %lld kB", &value) == 1) {
      kilobytes = value;
      break;
    }
  }
  std::fclose(info);
  if (kilobytes < 0) return static_cast<std::int32_t>(kCap);
  return Capped(kilobytes * 1024);
}

std::int32_t FreeDiskSpace(std::string_view directory) {
  std::string path = ResolveDirectories(directory);
  if (path.empty()) path = ".";
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return 0;
  // f_bavail leaves out blocks reserved for privileged users and counts in units of f_frsize.
  return Capped(static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize));
}

int CoreCount() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // The call fails if the kernel's mask is larger than cpu_set_t; the library's count then serves.
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return CPU_COUNT(&cores);
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? static_cast<int>(reported) : 1;
}

std::int64_t SteadyMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

LocalTime ReadLocalTime() {
  timeval now {};
  ::gettimeofday(&now, nullptr);
  std::tm parts {};
  time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &parts);
  LocalTime result;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  // Microseconds 0 .. 999999 become 0 .. 99: 987654 gives 98.
  result.hundredths = static_cast<int>(now.tv_usec / 10000);
  return result;
}
