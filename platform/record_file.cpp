#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"
#include "platform/io_error.h"

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `count` bytes; answers how many came before the end.
std::size_t ReadUpTo(int fd, std::uint8_t* into, std::size_t count, std::string_view name) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, into + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailIo(IoNumberFromErrno(errno, false), "reading", name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace

RecordRead ReadFirstRecord(std::string_view dosName, std::span<std::uint8_t> record) {
  const std::string path = ResolveExisting(dosName);
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return RecordRead::kMissing;
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return RecordRead::kMissing;
  if (ReadUpTo(file.fd, record.data(), record.size(), dosName) < record.size()) {
    FailIo(100, "reading", dosName);
  }
  std::uint8_t next = 0;
  return ReadUpTo(file.fd, &next, 1, dosName) == 0 ? RecordRead::kExact : RecordRead::kLonger;
}

bool WriteRecordFile(std::string_view dosName, std::span<const std::uint8_t> record) {
  const std::string path = ResolveDirectories(dosName);
  Descriptor file;
  file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) return false;
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::write(file.fd, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailIo(IoNumberFromErrno(errno, true), "writing", dosName);
    done += static_cast<std::size_t>(n);
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) FailIo(101, "writing", dosName);
  return true;
}
