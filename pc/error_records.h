// The error records of a cognate percentage run, in its error file (the base
// name + ".ERR", beside the lists).
//
// An error record is the line "Line " + the line number (within the file
// being read, from 1) + ": " + the text of that line, followed by one or more
// lines of explanation. Every record counts as one error; reading stops as
// soon as 50 have been written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/error_file.h"

constexpr std::uint32_t kMaxErrors = 50;

// The record of a pass of a .G00 series that memory cannot hold.
constexpr std::string_view kNoMemoryRecord = "  not enough memory for the marks of item ";

void WriteRecord(ErrorFile& errors, std::int32_t lineNumber, std::string_view lineText,
                 std::initializer_list<std::string_view> explanation);

bool ErrorLimitReached(const ErrorFile& errors);

// An error file of a cognate percentage run, by its first lines: a record
// ("Line 7: item abc"), the note of the first file read (an empty line, then
// "Processing DATA.000"), or the record of a pass without memory ("  not
// enough memory for the marks of item 12 (4000 bytes free)").
bool IsListErrorFile(std::span<const std::string> firstLines);
