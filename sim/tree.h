// The family tree drawn in characters, one language per line:
//
//     Proto -----1200:------2000:
//   English ---700---'          |
//    German -----800:-----------'
//     Dutch --------'
//
// The separator column is the last blank of the first line; left of it
// stand the names, right of it the branches, running from the present (left)
// into the past (right). "1200:" is a mark, the date (years before present)
// at which a branch from below joins this one; "700-" (or 700' 700|) is the
// retention rate of the stretch it is written in; the first "'" or "|" of a
// line is its join, where it meets the ":" straight above it. A rate not
// written is the RETENTION setting. The first line is the root; its last
// mark is the date of the family.
//
// Problems are reported into the error file: a branch error shows the line
// with a "^" under the failing character; a join error shows the two lines
// and a marker line under the columns that do not continue each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error_file.h"
#include "platform/text_file.h"
#include "sim/family.h"

// A line (without trailing blanks and control characters) longer than 5
// characters that ends in a digit and ":" starts the tree.
bool IsTreeStartLine(std::string_view line);
// A line longer than 5 characters that ends in ":", "'" or "|" continues it.
bool IsTreeContinuationLine(std::string_view line);

struct TreeSize {
  int lines = 0;              // up to 10001: one more than a tree may have
  std::int32_t bytes = 0;     // length + 2 for each of the first 10000 lines (2.6 MB at most)
};

// The sizing pass for the memory check, from the line after the settings.
TreeSize SizeTree(TextReader& file);

// Reads the tree from the start of the file into family.treeLines and
// languageCount. `nextLine` is the first line after the tree, as read (empty
// when the file ended). Answers false when a 10001st tree line is met.
bool ReadTree(TextReader& file, Family& family, std::string& nextLine);

// Checks the tree, reports its errors and fills the language records.
void ParseTree(Family& family, std::int16_t retention, ErrorFile& errors);

// The record of a tree whose branch ends stand in no column of a join.
constexpr std::string_view kMisalignedTree = "Tree branch ends are misaligned";

// The first language, in line order, whose name is exactly `name` (letter
// case and trailing blanks count); 0 when there is none.
int FindLanguage(const Family& family, std::string_view name);
