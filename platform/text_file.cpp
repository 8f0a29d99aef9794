#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/io_error.h"

namespace {

constexpr std::size_t kReadBlock = 1 << 12;
constexpr std::size_t kWriteBlock = 1 << 16;
constexpr int kEndOfFileByte = 0x1A;

// ENOENT means "path not found" (3) when the directory itself is missing.
int OpenFailureNumber(int error, const std::string& path, bool writing) {
  if (error == ENOENT) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat info {};
      if (::stat(path.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 3;
    }
    return 2;
  }
  return IoNumberFromErrno(error, writing);
}

}  // namespace

bool ParseWholeNumber(std::string_view token, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  if (i == token.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    magnitude = magnitude * 10 + (token[i] - '0');
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<std::int32_t>::max() ||
      signedValue < std::numeric_limits<std::int32_t>::min()) {
    return false;
  }
  value = static_cast<std::int32_t>(signedValue);
  return true;
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader(std::string dosName) : name_(std::move(dosName)) {
  std::string path = ResolveExisting(name_);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailIo(OpenFailureNumber(errno, path, false), "opening", name_);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    FailIo(5, "opening", name_);
  }
  // The whole file at once: its encoding is judged on all of it.
  std::string bytes;
  std::size_t filled = 0;
  bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : kReadBlock);
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      FailIo(IoNumberFromErrno(error, false), "reading", name_);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  ::close(fd);
  const std::size_t end = bytes.find(static_cast<char>(kEndOfFileByte));
  if (end != std::string::npos) bytes.resize(end);
  std::string_view contents(bytes);
  if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    contents.remove_prefix(kByteOrderMark.size());
  }
  encoding_ = EncodingOfBytes(contents);
  if (encoding_ == TextEncoding::kCp437) {
    text_ = Cp437ToText(contents);
  } else if (contents.size() == bytes.size()) {
    text_ = std::move(bytes);
  } else {
    text_ = std::string(contents);
  }
}

int TextReader::Peek() const {
  if (pos_ >= text_.size()) return -1;
  return static_cast<unsigned char>(text_[pos_]);
}

bool TextReader::AtEnd() { return pos_ >= text_.size(); }

bool TextReader::AtLineEnd() {
  int c = Peek();
  return c < 0 || c == '\r' || c == '\n';
}

void TextReader::SkipLineEnd() {
  int c = Peek();
  if (c == '\r') {
    ++pos_;
    if (Peek() == '\n') ++pos_;
  } else if (c == '\n') {
    ++pos_;
  }
}

std::size_t TextReader::LineEnd() const {
  const char* const text = text_.data();
  std::size_t at = pos_;
  while (at < text_.size() && text[at] != '\r' && text[at] != '\n') ++at;
  return at;
}

std::string TextReader::ReadText(std::size_t limit) {
  const std::string_view line = std::string_view(text_).substr(pos_, LineEnd() - pos_);
  const std::string_view kept = FirstCharacters(line, limit);
  pos_ += kept.size();
  return std::string(kept);
}

void TextReader::SkipLine() {
  pos_ = LineEnd();
  SkipLineEnd();
}

bool TextReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  if (AtEnd()) return false;
  const std::size_t end = LineEnd();
  line.assign(FirstCharacters(std::string_view(text_).substr(pos_, end - pos_), limit));
  pos_ = end;
  SkipLineEnd();
  return true;
}

std::string TextReader::ReadChar() {
  if (AtLineEnd()) return "\r";
  const std::size_t end = pos_ + CharacterEnd(std::string_view(text_).substr(pos_, LineEnd() - pos_), 0);
  std::string character = text_.substr(pos_, end - pos_);
  pos_ = end;
  return character;
}

bool TextReader::ReadToken(std::string& token) {
  token.clear();
  for (;;) {
    int c = Peek();
    if (c < 0) return false;
    if (c > ' ') break;
    ++pos_;
  }
  for (;;) {
    int c = Peek();
    if (c < 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    token.push_back(static_cast<char>(c));
    ++pos_;
    // A number never needs more; a longer token is garbage all the same.
    if (token.size() > 64) {
      while (!AtLineEnd() && Peek() != ' ' && Peek() != '\t') ++pos_;
      break;
    }
  }
  return true;
}

bool TextReader::TryReadInt32(std::int32_t& value) {
  std::string token;
  if (!ReadToken(token)) return false;
  if (!ParseWholeNumber(token, value)) FailIo(106, "reading", name_);
  return true;
}

bool TextReader::TryReadInt16(std::int16_t& value) {
  std::int32_t wide = 0;
  if (!TryReadInt32(wide)) return false;
  if (wide < std::numeric_limits<std::int16_t>::min() ||
      wide > std::numeric_limits<std::int16_t>::max()) {
    FailIo(106, "reading", name_);
  }
  value = static_cast<std::int16_t>(wide);
  return true;
}

std::int32_t TextReader::ReadInt32() {
  std::int32_t value = 0;
  if (!TryReadInt32(value)) FailIo(100, "reading", name_);
  return value;
}

std::int16_t TextReader::ReadInt16() {
  std::int16_t value = 0;
  if (!TryReadInt16(value)) FailIo(100, "reading", name_);
  return value;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::TextWriter(std::string dosName, TextEncoding encoding) {
  Create(std::move(dosName), encoding);
}

TextWriter::~TextWriter() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (const IoFailure&) {
  }
  ::close(fd_);
}

bool TextWriter::TryCreate(std::string dosName, TextEncoding encoding) {
  if (fd_ >= 0) Close();
  name_ = std::move(dosName);
  encoding_ = encoding;
  std::string path = ResolveDirectories(name_);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  buffer_.clear();
  written_ = 0;
  return fd_ >= 0;
}

void TextWriter::Create(std::string dosName, TextEncoding encoding) {
  if (!TryCreate(std::move(dosName), encoding)) {
    const int error = errno;  // resolving the path again may change errno
    FailIo(OpenFailureNumber(error, ResolveDirectories(name_), true), "creating", name_);
  }
}

void TextWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      int error = errno;
      buffer_.clear();
      FailIo(IoNumberFromErrno(error, true), "writing", name_);
    }
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) FailIo(103, "writing", name_);
  const std::size_t before = buffer_.size();
  if (encoding_ == TextEncoding::kCp437) {
    buffer_ += EncodedText(text, encoding_);
  } else {
    buffer_.append(text);
  }
  written_ += static_cast<std::int64_t>(buffer_.size() - before);
  if (buffer_.size() >= kWriteBlock) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    Flush();
  } catch (const IoFailure&) {
    ::close(fd);
    fd_ = -1;
    throw;
  }
  fd_ = -1;
  if (::close(fd) != 0) FailIo(IoNumberFromErrno(errno, true), "closing", name_);
}

// ---------------------------------------------------------------- GatheringWriter

GatheringWriter::GatheringWriter(std::string dosName, TextEncoding encoding)
    : file_(std::move(dosName), encoding) {}

void GatheringWriter::Gather(TextEncoding source) {
  const TextEncoding gathered = Gathered(file_.Encoding(), source);
  if (gathered == file_.Encoding() || !file_.IsOpen()) return;
  file_.Create(file_.Name(), gathered);
  file_.Write(text_);
}

void GatheringWriter::WriteLine(std::string_view text) {
  file_.WriteLine(text);
  text_ += text;
  text_ += "\r\n";
}

// ---------------------------------------------------------------- files

bool FileExists(std::string_view dosName) {
  std::string path = ResolveExisting(dosName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool regular = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return regular;
}

std::int64_t FileSizeOf(std::string_view dosName) {
  std::string path = ResolveExisting(dosName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    FailIo(OpenFailureNumber(errno, path, false), "measuring", dosName);
  }
  return static_cast<std::int64_t>(info.st_size);
}

void DeleteFile(std::string_view dosName) {
  std::string path = ResolveExisting(dosName);
  if (::unlink(path.c_str()) != 0) {
    FailIo(OpenFailureNumber(errno, path, true), "deleting", dosName);
  }
}

void RemoveIfPresent(std::string_view dosName) {
  if (FileExists(dosName)) DeleteFile(dosName);
}

std::string ReadFileBytes(const std::string& name) {
  std::string path = ResolveExisting(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailIo(OpenFailureNumber(errno, path, false), "opening", name);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    FailIo(5, "opening", name);
  }
  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::vector<char> block(kReadBlock);
  for (;;) {
    ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      FailIo(IoNumberFromErrno(error, false), "reading", name);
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
    if (name == "." || name == ".." || IsDirectory(folderPath + "/" + name)) continue;
    names.push_back(std::move(name));
  }
  ::closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}
