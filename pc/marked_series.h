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
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// Reads the series into the sink, the error file one of the outputs. The console hears an empty line, then
// either a refusal (a wrong extension, a missing first file or names file,
// errors in the header, each in its own words) or `readingText` (without a
// line end), and after the items, when they held errors, how many and where
// they are listed. Answers the series when every item was read without an
// error, the error file then removed, and nothing when the run must stop;
// an error file that holds errors stays.
std::optional<MarkedSeries> ReadMarkedSeries(Outputs& outputs, std::string_view argument,
                                             std::int32_t largestFreeBlock,
                                             std::string_view readingText, const ItemSink& sink,
                                             std::ostream& out);

// What was read, one line, and a line more when a gap left a file out:
//   "170 items of 5 lists were read from STUDY.S00 to STUDY.S02."
//   "81 items of 5 lists were read from STUDY.S00." ("1 item ... was read")
//   "STUDY.S02 was not read: STUDY.S01 is missing, and a series ends at its first missing file."
void PrintWhatWasRead(const MarkedSeries& series, std::ostream& out);
