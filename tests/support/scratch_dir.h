// A fresh directory for one test, made the current directory while the test
// runs, removed with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// Switches the whole process into a new temporary directory, so relative paths passed to the
// helpers below resolve there. The destructor goes back to the directory it found, so nested
// objects must end in reverse order of creation.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so path_ is copied only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    // Steps out before deleting; the error codes keep the destructor from throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Writes bytes exactly as given (no line-end translation).
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  // A bare name such as "A.TXT" has no parent to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as empty.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }
