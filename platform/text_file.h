// Text files as the suite reads and writes them.
//
// Reading: CR LF, LF alone or CR alone end a line; a byte 1Ah ends the file.
// Each file is read in its own encoding (platform/text_encoding.h: code page
// 437 or UTF-8, a leading byte order mark skipped) and handed out as the
// programs' text, UTF-8. Lines are read the way the classic console programs
// read them: a line read keeps at most a given number of characters (255
// unless said otherwise; characters as platform/characters.h counts them,
// so a cut never splits a letter from its combining marks) and the rest of
// that line is skipped; whole numbers are read in free format, blanks, TABs,
// other control characters and line ends before them skipped.
//
// Writing: every line ends with CR LF, and the text goes into the file in the
// encoding the writer was created with. Files are created anew.
//
// A failure that no check foresees goes through FailIo: a missing file (2),
// a missing directory (3), no access (5), a read error or reading past the
// end (100), a write error or full disk (101), a bad whole number (106).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

constexpr std::size_t kMaxTextLength = 255;

// A whole number in free format: an optional sign and decimal digits, nothing
// else. Answers false for anything else, also for a value beyond 32 bits.
bool ParseWholeNumber(std::string_view token, std::int32_t& value);

class TextReader {
 public:
  // Opens and reads the file (ResolveExisting applies); FailIo when it cannot.
  explicit TextReader(std::string dosName);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  const std::string& Name() const { return name_; }
  // The encoding the file was found in.
  TextEncoding Encoding() const { return encoding_; }

  // No character is left: the physical end or a 1Ah byte.
  bool AtEnd();
  // At a line end, or at the end of the file.
  bool AtLineEnd();

  // Reads the rest of the current line, keeps at most `limit` characters,
  // skips the rest and the line end. Answers false (and leaves `line` empty)
  // when the file had already ended.
  bool ReadLine(std::string& line, std::size_t limit = kMaxTextLength);
  // Reads at most `limit` characters of the current line, stopping before the
  // line end, which stays unread.
  std::string ReadText(std::size_t limit);
  // Skips the rest of the current line and its line end.
  void SkipLine();
  // One character of the current line; at a line end or the end of the file
  // nothing is consumed and "\r" is returned.
  std::string ReadChar();

  // A whole number in free format. At the end of the file: FailIo 100; a token
  // that is not a whole number or does not fit: FailIo 106.
  std::int16_t ReadInt16();
  std::int32_t ReadInt32();
  // As above, but the end of the file before any token answers false.
  bool TryReadInt16(std::int16_t& value);
  bool TryReadInt32(std::int32_t& value);

 private:
  int Peek() const;   // next byte of the text, or -1 at the end
  std::size_t LineEnd() const;  // where the current line ends
  void SkipLineEnd();
  bool ReadToken(std::string& token);

  std::string name_;
  TextEncoding encoding_ = TextEncoding::kAscii;
  std::string text_;  // the file's text up to its end, as UTF-8
  std::size_t pos_ = 0;
};

class TextWriter {
 public:
  TextWriter() = default;
  // Creates the file anew for text in the encoding; FailIo when it cannot.
  TextWriter(std::string dosName, TextEncoding encoding);
  ~TextWriter();  // closes quietly when still open; never raises
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates the file anew; answers false when it cannot (nothing raised).
  bool TryCreate(std::string dosName, TextEncoding encoding);
  void Create(std::string dosName, TextEncoding encoding);

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  TextEncoding Encoding() const { return encoding_; }

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text, then CR LF
  // Flushes and closes; FailIo 101 when the data cannot be written.
  void Close();
  // Bytes put into the file since it was created.
  std::int64_t BytesWritten() const { return written_; }

 private:
  void Flush();

  std::string name_;
  TextEncoding encoding_ = TextEncoding::kAscii;
  int fd_ = -1;
  std::string buffer_;
  std::int64_t written_ = 0;
};

// A small file whose encoding follows its sources as they come (the names
// gathered from vocabulary after vocabulary, error records quoting file after
// file): it starts in ASCII, and Gather, given the encoding of the next
// source, writes everything again in the encoding that gathers both
// (platform/text_encoding.h), so the file is always one encoding.
class GatheringWriter {
 public:
  // Creates the file anew; FailIo when it cannot.
  explicit GatheringWriter(std::string dosName, TextEncoding encoding = TextEncoding::kAscii);

  void Gather(TextEncoding source);
  void WriteLine(std::string_view text = {});
  // Flushes and closes; FailIo 101 when the data cannot be written.
  void Close() { file_.Close(); }

  TextEncoding Encoding() const { return file_.Encoding(); }
  const std::string& Name() const { return file_.Name(); }

 private:
  TextWriter file_;
  std::string text_;  // every line written, for writing them again
};

// Yes when the file can be opened for reading (it is closed again at once);
// a directory, a missing file or one that cannot be opened counts as absent.
bool FileExists(std::string_view dosName);

// The size of an existing file in bytes; FailIo when it cannot be measured.
std::int64_t FileSizeOf(std::string_view dosName);

// Deletes the file; FailIo when it cannot.
void DeleteFile(std::string_view dosName);

// Deletes the file when it exists (opens); a missing file is passed over.
void RemoveIfPresent(std::string_view dosName);

// Files read whole, such as the tables of a published dataset: the bytes as
// they are (ResolveExisting applies); FailIo when the file cannot be opened
// or read.
std::string ReadFileBytes(const std::string& path);

// Yes when the path names a directory.
bool IsDirectory(const std::string& path);

// The names of the files in a directory that are not directories, in byte
// order; empty when the directory cannot be read.
std::vector<std::string> FileNamesIn(const std::string& directory);
