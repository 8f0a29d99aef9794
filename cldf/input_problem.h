// A fault in the input, told the way the user can find it: the file, the line
// and what is wrong. Every check of a dataset and of the choice files answers
// yes or no and, on no, fills one of these; nothing is written after one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct InputProblem {
  std::string file;       // the path as the program opened it
  std::int32_t line = 0;  // from 1; 0 when the fault is in the file as a whole
  std::string what;
};

// "data/forms.csv, line 12: the language "xx" is not in data/languages.csv"
// "data/forms.csv: no such file"
std::string ProblemText(const InputProblem& problem);

// Why the file named cannot be read as one: `missing` ("no such file") when
// nothing is there, "a directory", "not a file" (a FIFO, a device, never
// opened); nothing when it can be read, and nothing either for a file that
// is there but cannot be read: opening it is the I/O error report (5).
std::optional<std::string> NoFileToRead(const std::string& file, std::string_view missing);
