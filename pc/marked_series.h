// Reading a marked series whole, as the cognate percentage program does it:
// the argument names the series' first file (DATA for DATA.000 and its
// names file DATA.NAM, DATA.S00, DATA.C00 or DATA.G00), the names or the
// header are read and checked, then every item of every file of the series,
// the errors going to the error file beside the lists (DATA.ERR).
//
// Every program that reads a marked series goes through here, so that a
// series is read, refused and reported alike wherever it is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_file.h"
#include "common/series.h"
#include "pc/cognate_counts.h"
#include "pc/list_header.h"
#include "platform/dos_names.h"

struct MarkedSeries {
  DosName name;           // the argument upper-cased and split; the results are named name.name
  std::string firstFile;  // the series' first file, its directory part as typed: DATA.S00
  ListHeader header;      // the lists, their names and marks
  std::int32_t itemCount = 0;      // the items read, of every file
  std::vector<std::string> files;  // the files read, in order
  // After a gap in the numbering: the first missing name, where the series
  // ended, and the first later file it left out.
  std::string missingFile;
  std::optional<std::string> leftOut;
};

// A series as it is read: opened (the names or the header read and checked),
// then its items read into a sink, the errors of both going to the error
// file, one of the outputs. Each step answers what the console is to say
// when the run must stop there, in lines: a refusal (a wrong extension, a
// missing first file or names file, errors in the header, each in its own
// words), or after the items how many errors they held and where they are
// listed. Nothing when the run goes on. A series read without an error
// removes the error file of an earlier run; an error file that holds errors
// stays.
//
//   MarkedSeriesReader reader(outputs, "DATA.S00");
//   if (lines = reader.Open(); !lines.empty()) ... print them, stop
//   ... the progress text ...
//   if (lines = reader.ReadItems(memory, sink); !lines.empty()) ... print them, stop
//   reader.Series() ...
class MarkedSeriesReader {
 public:
  MarkedSeriesReader(Outputs& outputs, std::string_view argument);

  std::vector<std::string> Open();
  // After an Open that answered nothing.
  std::vector<std::string> ReadItems(std::int32_t largestFreeBlock, const ItemSink& sink);

  const MarkedSeries& Series() const { return series_; }

 private:
  Outputs& outputs_;
  MarkedSeries series_;
  SeriesKind kind_{};
  std::string extension_;
  std::string base_;
  std::optional<ErrorFile> errors_;
};

// What was read, one line, and a line more when a gap left a file out:
//   "170 items of 5 lists were read from STUDY.S00 to STUDY.S02."
//   "81 items of 5 lists were read from STUDY.S00." ("1 item ... was read")
//   "STUDY.S02 was not read: STUDY.S01 is missing, and a series ends at its first missing file."
std::vector<std::string> WhatWasRead(const MarkedSeries& series);
