// Text files as the suite reads and writes them.
//
// Reading: CR LF, LF alone or CR alone end a line; a byte 1Ah ends the file.
// Each file is read in its own encoding (platform/text_encoding.h: code page
// 437 or UTF-8, a leading byte order mark skipped) and handed out as the
// programs' text, UTF-8, a UTF-8 file's text composed (Nfc of
// platform/characters.h: ä written as a and U+0308 reads as ä). Lines are
// read the way the classic console programs read them: a line read keeps at
// most a given number of characters (255 unless said otherwise; characters as
// platform/characters.h counts them, so a cut never splits a letter from its
// combining marks) and the rest of that line is skipped; whole numbers are
// read in free format, blanks, TABs, other control characters and line ends
// before them skipped.
//
// Writing: every line ends with CR LF, and the text goes into the file in the
// encoding the writer was created with. Files are created anew, the safe way
// of platform/output_file.h.
//
// A failure that no check foresees goes through FailIo: a missing file (2),
// a missing directory (3), no access (5), a read error or reading past the
// end (100), a write error or full disk (101), a bad whole number (106).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"
#include "platform/output_file.h"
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

  // Reads again from the first character of the text.
  void Restart() { pos_ = 0; }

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
  // that is not a whole number or does not fit: FailIo 106. Both reports name
  // the line: the token's, or the line after the file's last one.
  std::int16_t ReadInt16();
  std::int32_t ReadInt32();
  // As above, but the end of the file before any token answers false.
  bool TryReadInt16(std::int16_t& value);
  bool TryReadInt32(std::int32_t& value);

 private:
  int Peek() const;   // next byte of the text, or -1 at the end
  std::size_t LineEnd() const;  // where the current line ends
  // The number of the line that holds the text at `at` (1 for the first);
  // at the end of the file, the line after its last one.
  int LineNumberAt(std::size_t at) const;
  void SkipLineEnd();
  // The next token of a whole number: what stands between blanks, TABs and
  // line ends (other control characters before it skipped), its first 65
  // characters; nothing at the end of the file.
  std::optional<std::string_view> ReadToken();
  // The common token read straight from the text: a minus or not, one to
  // nine digits (which cannot overflow), then a blank, a TAB, a line end or
  // the end. Answers false, having moved nothing, on any other token.
  bool ReadPlainNumber(std::int32_t& value);

  std::string name_;
  TextEncoding encoding_ = TextEncoding::kAscii;
  std::string text_;  // the file's text up to its end, as UTF-8
  std::size_t pos_ = 0;
};

// A text file the program writes: an output of platform/output_file.h, so it
// takes its name only when Close has written it whole, and a writer that
// goes out of scope unclosed (an I/O error unwinding the run) leaves the
// earlier file under the name as it was.
class TextWriter {
 public:
  TextWriter() = default;
  // Creates the file anew for text in the encoding, one of the outputs;
  // FailIo when it cannot.
  TextWriter(Outputs& outputs, std::string dosName, TextEncoding encoding);
  // Drops the file when it was not closed; never raises.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates the file anew and raises FailIo on every failure, at once.
  void Create(Outputs& outputs, std::string dosName, TextEncoding encoding);
  // The foreseen road: creates the file anew and answers false when it
  // cannot. Nothing of this file raises afterwards: a write that fails is
  // kept (Failed, Failure), the writes after it are dropped, and TryClose
  // answers.
  bool TryCreate(Outputs& outputs, std::string dosName, TextEncoding encoding);

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }
  TextEncoding Encoding() const { return encoding_; }

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text, then CR LF
  // A line of whole numbers, each right-aligned in a field of `width`
  // characters (as wide as its digits when they need more), then CR LF: the
  // values of a matrix, formatted straight into the file's buffer.
  void WriteNumberLine(std::span<const std::int16_t> values, int width);
  // Writes the rest and puts the file in place; FailIo when that fails (a
  // full disk: 101), the earlier file under the name left as it was.
  void Close();
  // The same, answering false instead; Failure tells why.
  bool TryClose();
  // Drops the file: the name keeps what it had.
  void Discard();

  bool Failed() const { return file_.Failed(); }
  const IoFailure& Failure() const { return file_.Failure(); }

  // Bytes of the file (in its encoding) handed to Write and WriteLine since
  // it was created.
  std::int64_t BytesWritten() const { return written_; }

 private:
  bool Start(Outputs& outputs, std::string dosName, bool answering, TextEncoding encoding);
  void Flush();
  void SetBuffered(std::size_t size);

  OutputFile file_;
  std::int64_t* awaiting_ = nullptr;  // the outputs' count of bytes not yet handed on
  TextEncoding encoding_ = TextEncoding::kAscii;
  bool answering_ = false;
  std::string buffer_;
  std::size_t counted_ = 0;  // of buffer_, in the outputs' BytesAwaitingDisk
  std::int64_t written_ = 0;
};

// A small file whose encoding follows its sources as they come (the names
// gathered from vocabulary after vocabulary, error records quoting file after
// file): it starts in ASCII, and Gather, given the encoding of the next
// source, takes the encoding that gathers both (platform/text_encoding.h);
// what was written before is then written again in it, so the file is
// always one encoding.
class GatheringWriter {
 public:
  GatheringWriter() = default;
  // Creates the file anew, one of the outputs; FailIo when it cannot.
  GatheringWriter(Outputs& outputs, std::string dosName) { Create(outputs, std::move(dosName)); }
  void Create(Outputs& outputs, std::string dosName);

  void Gather(TextEncoding source);
  void WriteLine(std::string_view text = {});
  // Puts the file in place; FailIo when that fails.
  void Close() { file_.Close(); }
  // Drops the file: the name keeps what it had.
  void Discard() { file_.Discard(); }

  bool IsOpen() const { return file_.IsOpen(); }
  TextEncoding Encoding() const { return encoding_; }
  const std::string& Name() const { return file_.Name(); }

 private:
  TextWriter file_;
  Outputs* outputs_ = nullptr;
  TextEncoding encoding_ = TextEncoding::kAscii;
  std::string text_;  // every line written, for writing them again
};

// Opens the file for reading and closes it again: FailIo as a TextReader
// raises it when the file cannot be opened (a directory: access denied).
void CheckOpensForReading(std::string_view dosName);
