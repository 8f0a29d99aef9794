/*
 * Answers questions about files and reads them whole, always closing what it opened. Functions
 * that take a DOS name resolve it first and then ask the system about the path found; IsDirectory
 * and FileNamesIn take their path as it stands. Probing reports trouble as a value, whereas
 * measuring and reading raise an IoFailure that carries the name the caller gave, not the resolved
 * path.
 */
#include "platform/file_queries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_names.h"
#include "platform/io_error.h"

namespace {

constexpr std::size_t kReadBlock = 1 << 16;

}  // namespace

FileProbe ProbeFile(std::string_view dosName) {
  const std::string path = ResolveExisting(dosName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Other errors, such as a folder that may not be searched, do not show that the file is
    // absent, so they count as unreadable.
    return errno == ENOENT || errno == ENOTDIR ? FileProbe::kMissing : FileProbe::kUnreadable;
  }
  if (S_ISDIR(info.st_mode)) return FileProbe::kDirectory;
  // Anything else but a file (a FIFO, a device) would keep a reader waiting
  // for ever, or read what is no word list.
  if (!S_ISREG(info.st_mode)) return FileProbe::kNotAFile;
  // Opening is the real test of access. O_NONBLOCK keeps it from waiting if a FIFO has taken the
  // name since the stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileProbe::kUnreadable;
  ::close(fd);
  return FileProbe::kReadable;
}

bool FileExists(std::string_view dosName) { return ProbeFile(dosName) == FileProbe::kReadable; }

std::int64_t FileSizeOf(std::string_view dosName) {
  std::string path = ResolveExisting(dosName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Saved at once, because OpenFailureNumber calls stat itself and may change errno.
    const int error = errno;
    FailIo(OpenFailureNumber(error, path, false), dosName, error);
  }
  return static_cast<std::int64_t>(info.st_size);
}

std::string ReadFileBytes(const std::string& name) {
  std::string path = ResolveExisting(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    FailIo(OpenFailureNumber(error, path, false), name, error);
  }
  struct stat info {};
  // Linux opens a directory for reading without complaint and fails only at the read, so it is
  // turned away here.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    FailIo(kAccessDenied, name);
  }
  std::string bytes;
  // The size only saves reallocations; the loop reads until read returns 0, so a file that has
  // grown meanwhile is still read to its end.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::vector<char> block(kReadBlock);
  for (;;) {
    ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may overwrite errno, so it is kept first.
      int error = errno;
      ::close(fd);
      FailIo(IoNumberFromErrno(error, false), name);
    }
    if (got == 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FileNamesIn(const std::string& directory) {
  std::vector<std::string> names;
  std::string folderPath = directory.empty() ? std::string(".") : directory;
  DIR* folder = ::opendir(folderPath.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    // The slash is added here, so `directory` may come without one.
    if (name == "." || name == ".." || IsDirectory(folderPath + "/" + name)) continue;
    names.push_back(std::move(name));
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}
