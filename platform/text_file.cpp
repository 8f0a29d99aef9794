#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/io_error.h"

namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteBlock = 1 << 16;
constexpr std::size_t kWriteSlack = 1 << 12;
constexpr int kEndOfFileByte = 0x1A;

}  // namespace

bool ParseWholeNumber(std::string_view token, std::int32_t& value) {
  // from_chars takes a minus but no plus; after a plus a digit must follow.
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (token.empty() || token.front() < '0' || token.front() > '9') return false;
  }
  const char* const end = token.data() + token.size();
  std::int32_t parsed = 0;
  const std::from_chars_result result = std::from_chars(token.data(), end, parsed);
  if (result.ec != std::errc() || result.ptr != end) return false;
  value = parsed;
  return true;
}

// ---------------------------------------------------------------- TextReader

namespace {

// The file opened for reading, its size in `info`; FailIo when it cannot be.
int OpenForReading(std::string_view dosName, struct stat& info) {
  const std::string path = ResolveExisting(dosName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    FailIo(OpenFailureNumber(error, path, false), dosName, error);
  }
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    FailIo(kAccessDenied, dosName, EISDIR);
  }
  return fd;
}

}  // namespace

void CheckOpensForReading(std::string_view dosName) {
  struct stat info {};
  ::close(OpenForReading(dosName, info));
}

TextReader::TextReader(std::string dosName) : name_(std::move(dosName)) {
  struct stat info {};
  const int fd = OpenForReading(name_, info);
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
      FailIo(IoNumberFromErrno(error, false), name_);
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
  } else if (encoding_ == TextEncoding::kUtf8) {
    // Composed and decomposed letters (ä, or a and U+0308) are the same
    // letter: marks, sound symbols and names compare as a reader sees them.
    text_ = Nfc(contents);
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

int TextReader::LineNumberAt(std::size_t at) const {
  const char* const text = text_.data();
  const std::size_t end = std::min(at, text_.size());
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text_.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  // The last line of a file without a line end after it: the end is the
  // line after it all the same.
  if (at >= text_.size() && end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r') ++line;
  return line;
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

std::optional<std::string_view> TextReader::ReadToken() {
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  std::size_t at = pos_;
  while (at < size && static_cast<unsigned char>(text[at]) <= ' ') ++at;
  if (at == size) {
    pos_ = at;
    return std::nullopt;
  }
  const std::size_t start = at;
  while (at < size && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n') {
    ++at;
  }
  pos_ = at;
  // A number never needs more; a longer token is garbage all the same.
  constexpr std::size_t kLongestToken = 65;
  return std::string_view(text + start, std::min(at - start, kLongestToken));
}

bool TextReader::ReadPlainNumber(std::int32_t& value) {
  constexpr std::size_t kSafeDigits = 9;
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  std::size_t at = pos_;
  while (at < size && static_cast<unsigned char>(text[at]) <= ' ') ++at;
  const bool negative = at < size && text[at] == '-';
  const std::size_t first = negative ? at + 1 : at;
  std::size_t end = first;
  std::int32_t magnitude = 0;
  while (end < size && end - first < kSafeDigits && text[end] >= '0' && text[end] <= '9') {
    magnitude = magnitude * 10 + (text[end] - '0');
    ++end;
  }
  if (end == first) return false;
  if (end < size && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n') {
    return false;
  }
  pos_ = end;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool TextReader::TryReadInt32(std::int32_t& value) {
  if (ReadPlainNumber(value)) return true;
  const std::optional<std::string_view> token = ReadToken();
  if (!token) return false;
  if (!ParseWholeNumber(*token, value)) {
    FailIoOnLine(kInvalidNumericFormat, name_, LineNumberAt(pos_ - token->size()));
  }
  return true;
}

bool TextReader::TryReadInt16(std::int16_t& value) {
  std::int32_t wide = 0;
  if (!TryReadInt32(wide)) return false;
  if (wide < std::numeric_limits<std::int16_t>::min() ||
      wide > std::numeric_limits<std::int16_t>::max()) {
    FailIoOnLine(kInvalidNumericFormat, name_, LineNumberAt(pos_));
  }
  value = static_cast<std::int16_t>(wide);
  return true;
}

std::int32_t TextReader::ReadInt32() {
  std::int32_t value = 0;
  if (!TryReadInt32(value)) FailIoOnLine(kDiskReadError, name_, LineNumberAt(pos_));
  return value;
}

std::int16_t TextReader::ReadInt16() {
  std::int16_t value = 0;
  if (!TryReadInt16(value)) FailIoOnLine(kDiskReadError, name_, LineNumberAt(pos_));
  return value;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::TextWriter(Outputs& outputs, std::string dosName, TextEncoding encoding) {
  Create(outputs, std::move(dosName), encoding);
}

TextWriter::~TextWriter() { SetBuffered(0); }

void TextWriter::SetBuffered(std::size_t size) {
  if (awaiting_ != nullptr) {
    *awaiting_ += static_cast<std::int64_t>(size) - static_cast<std::int64_t>(counted_);
  }
  counted_ = size;
}

bool TextWriter::Start(Outputs& outputs, std::string dosName, bool answering,
                       TextEncoding encoding) {
  if (file_.IsOpen()) Close();
  buffer_.clear();
  // Room for a whole block and what the write that fills it brings, made at
  // once: a buffer grown step by step leaves freed pieces behind that the
  // next one cannot take, and the program's memory grows with each.
  buffer_.reserve(kWriteBlock + kWriteSlack);
  SetBuffered(0);
  awaiting_ = &outputs.AwaitingCount();
  written_ = 0;
  answering_ = answering;
  encoding_ = encoding;
  return file_.Open(outputs, std::move(dosName));
}

bool TextWriter::TryCreate(Outputs& outputs, std::string dosName, TextEncoding encoding) {
  return Start(outputs, std::move(dosName), true, encoding);
}

void TextWriter::Create(Outputs& outputs, std::string dosName, TextEncoding encoding) {
  if (!Start(outputs, std::move(dosName), false, encoding)) RaiseFailure(file_.Failure());
}

void TextWriter::Flush() {
  // Whole blocks only, the rest kept for the next: the file grows by blocks
  // of 64 KB at their boundaries, which the system's cache takes in larger
  // and fewer pieces (a quarter faster than blocks a few bytes off).
  const std::size_t whole = buffer_.size() / kWriteBlock * kWriteBlock;
  const bool wrote = file_.Write(std::string_view(buffer_).substr(0, whole));
  buffer_.erase(0, whole);
  SetBuffered(buffer_.size());
  if (!wrote && !answering_) {
    const IoFailure failure = file_.Failure();
    file_.Drop();
    RaiseFailure(failure);
  }
}

void TextWriter::Write(std::string_view text) {
  if (!file_.IsOpen()) {
    if (answering_ && file_.Failed()) return;
    FailIo(kFileNotOpen, file_.Name());
  }
  if (file_.Failed()) return;
  const std::size_t before = buffer_.size();
  if (encoding_ == TextEncoding::kCp437) {
    buffer_ += EncodedText(text, encoding_);
  } else {
    buffer_.append(text);
  }
  SetBuffered(buffer_.size());
  written_ += static_cast<std::int64_t>(buffer_.size() - before);
  if (buffer_.size() >= kWriteBlock) Flush();
}

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of the number, and its sign, so that they end just
// before `end`; answers where they begin. A 16-bit number has at most five
// digits: two pairs and one more.
inline char* PutNumber(char* end, std::int16_t value) {
  std::uint32_t magnitude = value < 0 ? static_cast<std::uint32_t>(-std::int32_t{value})
                                      : static_cast<std::uint32_t>(value);
  if (magnitude >= 100) {
    const std::uint32_t below = magnitude % 100;
    magnitude /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + below * 2, 2);
    if (magnitude >= 100) {
      const std::uint32_t middle = magnitude % 100;
      magnitude /= 100;
      end -= 2;
      std::memcpy(end, kDigitPairs + middle * 2, 2);
    }
  }
  if (magnitude >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + magnitude * 2, 2);
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--end = '-';
  return end;
}

// The numbers 0 .. 9999 right-aligned in four characters, blanks before
// them: nearly every value of a matrix is one of them or its negative.
constexpr int kFourWide = 10000;
constexpr std::array<std::array<char, 4>, kFourWide> kRightAligned = [] {
  std::array<std::array<char, 4>, kFourWide> table{};
  for (int value = 0; value < kFourWide; ++value) {
    int rest = value;
    for (int at = 3; at >= 0; --at) {
      table[static_cast<std::size_t>(value)][static_cast<std::size_t>(at)] =
          at == 3 || rest > 0 ? static_cast<char>('0' + rest % 10) : ' ';
      rest /= 10;
    }
  }
  return table;
}();

}  // namespace

void TextWriter::WriteNumberLine(std::span<const std::int16_t> values, int width) {
  if (!file_.IsOpen()) {
    if (answering_ && file_.Failed()) return;
    FailIo(kFileNotOpen, file_.Name());
  }
  if (file_.Failed()) return;
  // Made straight in the buffer, which grows by the most the line can take
  // and is then cut to what it holds. Digits and blanks are the same bytes
  // in every encoding the files use.
  constexpr std::size_t kWidest = 6;  // "-32768"
  constexpr std::size_t kBlanks = 8;
  const auto wide = static_cast<std::size_t>(std::max(width, 0));
  // The common road, for a field of 4 to 8 characters and the numbers of at
  // most four characters: eight blanks, then the number at the field's end.
  const std::size_t field = wide >= 4 && wide <= kBlanks ? wide : 0;
  const std::int32_t highest = field > 0 ? kFourWide - 1 : -1;
  const std::int32_t lowest = field > 0 ? -999 : 0;
  const std::size_t start = buffer_.size();
  buffer_.resize(start + values.size() * std::max(wide, kWidest) + kBlanks + 2);
  char* const begin = buffer_.data() + start;
  char* out = begin;
  for (const std::int16_t value : values) {
    if (value >= lowest && value <= highest) {
      std::memcpy(out, "        ", kBlanks);
      const auto magnitude = static_cast<std::size_t>(value < 0 ? -value : value);
      char* const four = out + field - 4;
      std::memcpy(four, kRightAligned[magnitude].data(), 4);
      if (value < 0) four[magnitude < 10 ? 2 : magnitude < 100 ? 1 : 0] = '-';
      out += field;
      continue;
    }
    // Wider than the field, or a field of 0 or more than 8 characters.
    char digits[kWidest];
    const char* const first = PutNumber(digits + kWidest, value);
    const auto length = static_cast<std::size_t>(digits + kWidest - first);
    if (wide > length) {
      std::memset(out, ' ', wide - length);
      out += wide - length;
    }
    std::memcpy(out, first, length);
    out += length;
  }
  *out++ = '\r';
  *out++ = '\n';
  const auto made = static_cast<std::size_t>(out - begin);
  buffer_.resize(start + made);
  written_ += static_cast<std::int64_t>(made);
  SetBuffered(buffer_.size());
  if (buffer_.size() >= kWriteBlock) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

bool TextWriter::TryClose() {
  if (!file_.IsOpen()) return !file_.Failed();
  file_.Write(buffer_);
  buffer_.clear();
  SetBuffered(0);
  return file_.Finish();
}

void TextWriter::Close() {
  if (!file_.IsOpen() && !file_.Failed()) return;
  if (!TryClose()) RaiseFailure(file_.Failure());
}

void TextWriter::Discard() {
  buffer_.clear();
  SetBuffered(0);
  file_.Drop();
}

// ---------------------------------------------------------------- GatheringWriter

void GatheringWriter::Create(Outputs& outputs, std::string dosName) {
  outputs_ = &outputs;
  text_.clear();
  file_.Create(outputs, std::move(dosName), encoding_);
}

void GatheringWriter::Gather(TextEncoding source) {
  const TextEncoding gathered = Gathered(encoding_, source);
  if (gathered == encoding_) return;
  encoding_ = gathered;
  if (!file_.IsOpen()) return;
  // Nothing of the file is in place before it is closed: it starts again.
  std::string name = file_.Name();
  file_.Discard();
  file_.Create(*outputs_, std::move(name), encoding_);
  file_.Write(text_);
}

void GatheringWriter::WriteLine(std::string_view text) {
  file_.WriteLine(text);
  text_ += text;
  text_ += "\r\n";
}
