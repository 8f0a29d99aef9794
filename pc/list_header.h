// What a cognate percentage run learns before it counts: how many lists the
// data set has, what they are called, which marks it uses and, for a
// list-by-list series, how many items every list holds. The plain layout
// takes its names from the names file; the header layouts from the top of
// their first file, which is checked line by line into the error file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/item_lists.h"
#include "common/percentage_matrix.h"
#include "common/series.h"
#include "common/study_size.h"
#include "pc/error_records.h"

struct ListHeader {
  MarkKind markKind = MarkKind::kCharacters;
  std::int16_t listCount = 0;
  std::int16_t itemCount = 0;  // list-by-list series only
  LanguageNames names;         // 1 .. listCount, 20 characters each
};

// The plain layout: reads baseName + ".NAM". A missing names file (or a
// directory under its name) answers the line that refuses the run, "File
// DATA.NAM is missing."; nothing when the names were read. More than 180
// names are an error record, as a header with too many lists is.
std::optional<std::string> ReadNamesFile(const std::string& baseName, ListHeader& header,
                                         ErrorFile& errors);

// The header layouts (kinds S, C and G): reads and checks the header of the
// first file, every problem an error record.
void ReadListHeader(const std::string& fileName, SeriesKind kind, ListHeader& header,
                    ErrorFile& errors);
