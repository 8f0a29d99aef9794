/*
 * Takes the running program's path from Linux's /proc/self/exe link and keeps it up to its last
 * slash.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <vector>

std::string ProgramDirectory() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path silently, so a full buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  const std::string file(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
