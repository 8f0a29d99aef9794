// Real disk faults for the tests: a small file system that fills up, and a
// run without root's right to read and write every file.
//
// SmallDisk mounts a tmpfs of a few kilobytes over a fresh folder and makes
// it the current directory, in a mount namespace of the test process's own
// (so nothing outside the test sees it, and it goes with the process). Where
// the test may not mount (no privilege, no user namespaces), Mounted() is
// false and Why() says why: the test skips with that message.
#pragma once

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace small_disk_detail {

inline bool WriteSmallFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// Answers "" once the process has a mount namespace of its own, else why not.
inline std::string OwnMountNamespace() {
  static std::string why = [] {
    if (::unshare(CLONE_NEWNS) != 0) {
      const int first = errno;
      // Without the privilege, a user namespace can give it (the test's own
      // user as root inside it).
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return std::string("no mount namespace (") + std::strerror(first) +
               ") and no user namespace (" + std::strerror(errno) + ")";
      }
      WriteSmallFile("/proc/self/setgroups", "deny");
      if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return std::string("the user namespace cannot map the test's user");
      }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
    }
    return std::string();
  }();
  return why;
}

}  // namespace small_disk_detail

class SmallDisk {
 public:
  explicit SmallDisk(int kilobytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      why_ = "mkdtemp failed";
      return;
    }
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    why_ = small_disk_detail::OwnMountNamespace();
    if (!why_.empty()) return;
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    std::filesystem::current_path(path_);
  }
  ~SmallDisk() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(path_, ignored);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Path() const { return path_; }

  std::int64_t Free() const {
    struct statvfs info {};
    ::statvfs(path_.c_str(), &info);
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
  }

  // Fills the disk with a file of its own (".filler") until at most `bytes`
  // stay free.
  void LeaveFree(std::int64_t bytes) {
    std::ofstream filler(path_ / ".filler", std::ios::binary | std::ios::app);
    const std::string block(4096, '\0');
    while (Free() > bytes) {
      const std::int64_t step = std::min<std::int64_t>(Free() - bytes, 4096);
      filler.write(block.data(), step);
      filler.flush();
      if (!filler) break;
    }
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  std::string why_;
  bool mounted_ = false;
};

// The hidden files of the current folder but the small disk's filler: the
// temporaries an output left behind, if any.
inline std::vector<std::string> TemporariesLeft() {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (name.front() == '.' && name != ".filler") left.push_back(name);
  }
  return left;
}

#define SKIP_UNLESS_MOUNTED(disk) \
  if (!(disk).Mounted()) GTEST_SKIP() << "needs a small disk of its own: " << (disk).Why()

// Root may read and write any file, whatever its permissions (and CI runs as
// root): for its lifetime this takes that right from the test process, so
// that a file without read permission or a read-only folder stop it as they
// stop a user. Nothing changes for a process that is not root.
class WithoutRootsOverride {
 public:
  WithoutRootsOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutRootsOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutRootsOverride(const WithoutRootsOverride&) = delete;
  WithoutRootsOverride& operator=(const WithoutRootsOverride&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};
