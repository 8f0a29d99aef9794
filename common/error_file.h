// The error file of a run: base name + ".ERR", where the cognate percentage
// program, the similarity program and the simulator collect the errors they
// find in their input, for the linguist to read beside the data.
//
// Every error is one record, one or more CR LF lines written and counted in
// a single call, so no error can be written without being counted. A note is
// a line that belongs to no error of its own (the name of the file whose
// errors follow): written, not counted. The file is created with the first
// error, the notes before it written first, so a run over lists on a
// read-only disk that finds no error writes nothing there. It is an output of
// platform/output_file.h: it takes its name, over the file of an earlier run,
// only when it is closed. A run that ends without an error removes the
// earlier run's file; where the run's outputs take their names together,
// that removal waits for them as well, so a run that an I/O error ends
// leaves the earlier run's file as it was.
//
// Three programs write an error file, and for one study they write it under
// one name (MYDATA.ERR of FENKLPP MYDATA and of FENKPC MYDATA). So a run
// without an error removes the earlier file only when it is its own: each
// program knows its own by the first lines of its records, as it writes
// them, and a file of another program (or one it cannot read) stays.
//
// The records quote the lines of the input, so the file is written in the
// input's encoding: code page 437 while every file quoted so far is code
// page 437 or ASCII, UTF-8 as soon as one of them is UTF-8 (what was written
// before is then written again in UTF-8, so the file is one encoding).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

// The note of the cognate percentage program before the records of each file
// of a series, after an empty line: "Processing DATA.000".
constexpr std::string_view kProcessingNote = "Processing ";

// Whether an earlier error file is the program's own, from its first two
// lines (fewer when the file has fewer; none for an empty file).
using OwnErrorFile = bool (*)(std::span<const std::string> firstLines);

class ErrorFile {
 public:
  // One of the outputs; nothing is written before the first error. Without
  // `isOwn`, a run without an error removes any earlier file under the name.
  ErrorFile(Outputs& outputs, std::string fileName, OwnErrorFile isOwn = nullptr);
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
  const std::string& Name() const { return name_; }

  // Closes the file, and when it holds no error removes the earlier file
  // under the name if it is the program's own. Once closed, a second close
  // does nothing.
  void Close();
  // Closes the file and leaves it where it is, even without an error: the
  // simulator's stops before the checks leave the empty file behind.
  void CloseAndKeep();

 private:
  // Creates the file (FailIo when it cannot) and writes the notes so far.
  void Open();

  // The earlier file under the name is this program's.
  bool EarlierFileIsOwn() const;

  Outputs& outputs_;
  std::string name_;
  OwnErrorFile isOwn_ = nullptr;
  GatheringWriter file_;
  std::vector<std::string> notes_;  // the notes before the first error
  std::uint32_t count_ = 0;
  bool closed_ = false;
};
