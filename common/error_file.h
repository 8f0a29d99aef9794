// The error file of a run: base name + ".ERR", where the cognate percentage
// program, the similarity program and the simulator collect the errors they
// find in their input, for the linguist to read beside the data.
//
// The file is created anew when the run starts. Every error is one record,
// one or more CR LF lines written and counted in a single call, so no error
// can be written without being counted. A note is a line that belongs to no
// error of its own (the name of the file whose errors follow): written, not
// counted. A file that holds no error when it is closed, notes or none, is
// removed again, however the run ends: an I/O error unwinding through the
// run removes it too.
//
// The records quote the lines of the input, so the file is written in the
// input's encoding: code page 437 while every file read so far is code page
// 437 or ASCII, UTF-8 as soon as one of them is UTF-8 (what was written
// before is then written again in UTF-8, so the file is one encoding).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_file.h"

class ErrorFile {
 public:
  // Creates the file anew; FailIo when it cannot.
  explicit ErrorFile(std::string fileName, TextEncoding encoding = TextEncoding::kAscii);
  // Closes as Close does, but never raises.
  ~ErrorFile();
  ErrorFile(const ErrorFile&) = delete;
  ErrorFile& operator=(const ErrorFile&) = delete;

  // One error: its lines in order, counted as one.
  void Record(std::initializer_list<std::string_view> lines);
  void Record(std::span<const std::string_view> lines);
  // A line that is no error.
  void Note(std::string_view line = {});
  // The records that follow quote a file of this encoding.
  void Quoting(TextEncoding source) { file_.Gather(source); }

  // The errors recorded so far.
  std::uint32_t Count() const { return count_; }
  const std::string& Name() const { return file_.Name(); }

  // Closes the file, and removes it when it holds no error. Once closed, a
  // second close does nothing.
  void Close();
  // Closes the file and leaves it where it is, even without an error: the
  // simulator's stops before the checks leave the empty file behind.
  void CloseAndKeep();

 private:
  GatheringWriter file_;
  std::uint32_t count_ = 0;
  bool closed_ = false;
};
