#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/dos_names.h"

namespace {

// A temporary name must stay a legal name: the real one is cut to leave room
// for the dot before it and the seven characters after it.
constexpr std::size_t kLongestTemporaryStem = 200;
constexpr int kMostLinks = 40;  // as the system's own limit on a chain of links

// Creates a temporary under the pattern's name, its last six characters
// (XXXXXX) made at random until a name is free; answers the descriptor, or
// -1 with errno. (The system's mkostemp gives a temporary only its owner's
// permissions, which a new output would then have to be given after.)
int CreateTemporary(std::string& pattern, mode_t mode) {
  thread_local std::uint64_t state = [] {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
      seed = static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(std::time(nullptr));
    }
    return seed;
  }();
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTries = 100;
  const std::size_t first = pattern.size() - 6;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // splitmix64: every call a new, well-mixed 64 bits.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    for (std::size_t k = 0; k < 6; ++k) {
      pattern[first + k] = kLetters[z % kLetters.size()];
      z /= kLetters.size();
    }
    const int fd = ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LeafOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes a temporary that will never be put in place.
void Unlink(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

// Gives a complete temporary its real name; answers 0 or the system's error.
// Over a file that stood under the name, the two are exchanged and the
// earlier one is removed after: ext4 writes a file renamed over another to
// the disk before the rename (its guard for programs that never flush),
// which made every output of a run wait for the disk, and the exchange keeps
// what the rename gives, a name that holds the earlier file or the new one,
// whole.
int PutInPlace(const std::string& temporary, const std::string& target, bool replacing) {
  if (replacing &&
      ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    Unlink(temporary);  // now the earlier file
    return 0;
  }
  // Nothing under the name any more, or a file system that cannot exchange.
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

// ---------------------------------------------------------------- OutputFile

OutputFile::~OutputFile() { Drop(); }

bool OutputFile::Fail(int number, int error) {
  failed_ = true;
  failure_ = IoFailure{number, name_, error};
  return false;
}

bool OutputFile::Open(Outputs& outputs, std::string dosName) {
  Drop();
  outputs_ = &outputs;
  name_ = std::move(dosName);
  failed_ = false;
  failure_ = IoFailure{};
  target_ = ResolveDirectories(name_);
  temporary_.clear();
  replacing_ = false;

  mode_t mode = 0;  // of the file it replaces
  bool owned = false;
  struct stat old {};
  if (::lstat(target_.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return Fail(kAccessDenied, EISDIR);
    replacing_ = S_ISREG(old.st_mode) || S_ISLNK(old.st_mode);
    if (S_ISREG(old.st_mode)) {
      mode = old.st_mode & 07777;
      owned = true;
    } else if (!S_ISLNK(old.st_mode)) {
      // A device or a FIFO: written into, as it stands.
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) {
        const int error = errno;
        return Fail(OpenFailureNumber(error, target_, true), error);
      }
      return true;
    }
  } else if (errno != ENOENT) {
    const int error = errno;
    return Fail(OpenFailureNumber(error, target_, true), error);
  }

  std::string leaf = LeafOf(target_);
  if (leaf.size() > kLongestTemporaryStem) leaf.resize(kLongestTemporaryStem);
  std::string pattern = FolderOf(target_) + "." + leaf + ".XXXXXX";
  // A new file is created with the permissions it keeps (what the mask
  // leaves of rw-rw-rw-, as for any new file). One that replaces a file is
  // created for its owner alone and at once given the earlier file's
  // permissions, so that it is never more open than the file it replaces,
  // and its owner too where the system lets us (only a privileged run can
  // give a file away). Neither is worth failing the output for.
  fd_ = CreateTemporary(pattern, owned ? 0600 : 0666);
  if (fd_ < 0) {
    const int error = errno;
    return Fail(OpenFailureNumber(error, target_, true), error);
  }
  temporary_ = pattern;
  if (owned) {
    // Even where it is 0600: the creation mask may have taken bits of it.
    ::fchmod(fd_, mode);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, old.st_uid, old.st_gid);
    }
  }
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return failed_ ? false : Fail(kFileNotOpen, EBADF);
  if (failed_) return false;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const int error = errno;
      return Fail(IoNumberFromErrno(error, true), error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool OutputFile::Finish() {
  if (fd_ < 0) return failed_ ? false : Fail(kFileNotOpen, EBADF);
  if (failed_) {
    Drop();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (temporary_.empty()) {
    if (::close(fd) != 0) {
      const int error = errno;
      return Fail(IoNumberFromErrno(error, true), error);
    }
    return true;
  }
  // On the disk before it takes the real name: a crash of the system after
  // the rename must not find an empty file there.
  if (outputs_->FlushesToDisk() && ::fdatasync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    Unlink(temporary_);
    temporary_.clear();
    return Fail(IoNumberFromErrno(error, true), error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    Unlink(temporary_);
    temporary_.clear();
    return Fail(IoNumberFromErrno(error, true), error);
  }
  std::string temporary = std::move(temporary_);
  temporary_.clear();
  if (outputs_->HoldOutput(temporary, target_, name_, replacing_)) return true;
  if (const int error = PutInPlace(temporary, target_, replacing_); error != 0) {
    Unlink(temporary);
    return Fail(IoNumberFromErrno(error, true), error);
  }
  return true;
}

void OutputFile::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Unlink(temporary_);
  temporary_.clear();
}

// ---------------------------------------------------------------- Outputs

Outputs::~Outputs() {
  for (const Held& held : held_) Unlink(held.temporary);
}

void Outputs::Drop() {
  for (const Held& held : held_) Unlink(held.temporary);
  held_.clear();
}

bool Outputs::HoldOutput(std::string temporary, std::string target, std::string name,
                         bool replacing) {
  if (!Holds()) {
    return whole_ != nullptr &&
           whole_->HoldOutput(std::move(temporary), std::move(target), std::move(name), replacing);
  }
  held_.push_back(Held{std::move(temporary), std::move(target), std::move(name), replacing});
  return true;
}

bool Outputs::HoldRemoval(std::string target, std::string name) {
  if (!Holds()) return whole_ != nullptr && whole_->HoldRemoval(std::move(target), std::move(name));
  // An output held here that is removed again (a working file) never takes
  // its name.
  for (auto it = held_.begin(); it != held_.end();) {
    if (!it->temporary.empty() && (it->name == name || it->target == target)) {
      Unlink(it->temporary);
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  // Nothing there, or a directory, which is no output of a run.
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return true;
  held_.push_back(Held{std::string(), std::move(target), std::move(name), false});
  return true;
}

void Outputs::Commit() {
  committed_ = true;
  std::vector<Held> held = std::move(held_);
  held_.clear();
  if (whole_ != nullptr) {
    // Into the whole as they came; what it no longer holds goes in place.
    Outputs& whole = *whole_;
    std::vector<Held> placed;
    for (Held& h : held) {
      const bool kept = h.temporary.empty()
                            ? whole.HoldRemoval(h.target, h.name)
                            : whole.HoldOutput(h.temporary, h.target, h.name, h.replacing);
      if (!kept) placed.push_back(std::move(h));
    }
    held = std::move(placed);
  }
  bool failed = false;
  IoFailure failure;
  for (const Held& h : held) {
    if (failed) {
      Unlink(h.temporary);
      continue;
    }
    if (h.temporary.empty()) {
      if (::unlink(h.target.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        failed = true;
        failure = IoFailure{OpenFailureNumber(error, h.target, true), h.name, error};
      }
    } else if (const int error = PutInPlace(h.temporary, h.target, h.replacing); error != 0) {
      failed = true;
      failure = IoFailure{IoNumberFromErrno(error, true), h.name, error};
      Unlink(h.temporary);
    }
  }
  if (failed) RaiseFailure(failure);
}

// ---------------------------------------------------------------- names

void RemoveOutput(Outputs& outputs, std::string_view dosName) {
  const std::string path = ResolveExisting(dosName);
  if (outputs.HoldRemoval(path, std::string(dosName))) return;
  struct stat info {};
  // Nothing there, or a directory, which is no output of a run.
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    FailIo(OpenFailureNumber(error, path, true), dosName, error);
  }
}

std::string FollowLinks(std::string_view dosName) {
  std::string path = HostPath(dosName);
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : FolderOf(path) + target;
  }
  return path;
}
