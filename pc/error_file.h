// The error file of a cognate percentage run: the base name + ".ERR", created
// anew for every run and removed again when the run found no error.
//
// An error record is the line "Line " + the line number (within the file
// being read, from 1) + ": " + the text of that line, followed by one or more
// lines of explanation. Every record counts as one error; reading stops as
// soon as 50 have been written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text_file.h"

constexpr std::int16_t kMaxErrors = 50;

struct ErrorFile {
  TextWriter file;
  std::int16_t errorCount = 0;
};

void CreateErrorFile(ErrorFile& errors, const std::string& fileName);

void WriteRecord(ErrorFile& errors, std::int32_t lineNumber, std::string_view lineText,
                 std::initializer_list<std::string_view> explanation);

// A message that stands on its own line, counted as an error.
void WriteErrorLine(ErrorFile& errors, std::string_view message);

bool ErrorLimitReached(const ErrorFile& errors);
