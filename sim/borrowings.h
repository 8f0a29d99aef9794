// Borrowing commands, one a line after the tree:
//
//   1000 English Proto 10%        at 1000 BP English takes about a tenth of Proto's words
//   600 Dutch English 1000 (BS)   all of them, ahead of the splits dated 600
//
// A command is a date (left out: the date of the command before), the
// borrower, the lender, optionally further words, and the amount as its
// last word: thousandths (1 .. 1000) or a percentage (above 0, at most 100).
// A line shorter than 5 characters is skipped. Each faulty command is
// written into the error file with one line per problem found.
#pragma once

#include <string>
#include <string_view>

#include "common/error_file.h"
#include "platform/text_file.h"
#include "sim/family.h"

// The note before the problems of a faulty command: "Error: " and the line.
constexpr std::string_view kBorrowingNote = "Error: ";

// Reads `firstLine` (the first line after the tree) and every further line
// of the file; valid commands go to family.borrowings in command order.
void ReadBorrowings(TextReader& file, const std::string& firstLine, Family& family,
                    ErrorFile& errors);

// Orders the table for the simulation, which takes its commands from the
// end: ascending dates, and at one date the before-split commands last. The
// order of commands that compare equal is the one this shell sort leaves,
// and the simulation's random draws depend on it.
void SortBorrowings(std::vector<BorrowingEvent>& table);
