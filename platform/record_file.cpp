/*
 * Reads and writes a file that is one fixed-size block of bytes, and reports failures as answers.
 * Reading goes from stat through open to a private buffer, and the caller's buffer is filled only
 * once a whole record has arrived. Writing hands the resolved path to OutputFile, which does the
 * replacing.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/output_file.h"

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `count` bytes; answers how many came before the end, or -1.
ssize_t ReadUpTo(int fd, std::uint8_t* into, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, into + got, count - got);
    // A signal interrupted the read before any byte came; nothing is lost by asking again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

RecordReading Unreadable(int error) { return RecordReading{RecordRead::kUnreadable, 0, error}; }

}  // namespace

RecordReading ReadFirstRecord(std::string_view dosName, std::span<std::uint8_t> record) {
  const std::string path = ResolveExisting(dosName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    // A missing file or a path through a non-directory gives the default reading: kMissing, size
    // 0, no error.
    return error == ENOENT || error == ENOTDIR ? RecordReading{} : Unreadable(error);
  }
  if (S_ISDIR(info.st_mode)) return RecordReading{RecordRead::kDirectory, 0, EISDIR};
  // Checked before open, because opening a FIFO for reading can block until a writer appears.
  if (!S_ISREG(info.st_mode)) return Unreadable(0);
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return Unreadable(errno);
  // With a record of 4 bytes and a file of 3, the answer is kShorter with size 3, and the caller's
  // buffer stays untouched.
  std::vector<std::uint8_t> first(record.size());
  const ssize_t got = ReadUpTo(file.fd, first.data(), first.size());
  if (got < 0) return Unreadable(errno);
  RecordReading reading;
  reading.size = got;
  if (static_cast<std::size_t>(got) < record.size()) {
    reading.result = RecordRead::kShorter;
    return reading;
  }
  std::copy(first.begin(), first.end(), record.begin());
  std::uint8_t next = 0;
  // One byte past the record decides between kExact and kLonger; the size from stat is only
  // reported.
  const ssize_t more = ReadUpTo(file.fd, &next, 1);
  if (more < 0) return Unreadable(errno);
  reading.result = more == 0 ? RecordRead::kExact : RecordRead::kLonger;
  reading.size = static_cast<std::int64_t>(info.st_size);
  return reading;
}

bool WriteRecordFile(Outputs& outputs, std::string_view dosName,
                     std::span<const std::uint8_t> record) {
  std::string target = ResolveDirectories(dosName);
  // Without this step the link itself would be the name replaced.
  target = FollowLinks(target);
  OutputFile file;
  return file.Open(outputs, target) &&
         file.Write(std::string_view(reinterpret_cast<const char*>(record.data()), record.size())) &&
         file.Finish();
}
