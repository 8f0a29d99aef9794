// A fault in the input, told the way the user can find it: the file, the line
// and what is wrong. Every check of a dataset and of the choice files answers
// yes or no and, on no, fills one of these; nothing is written after one.
#pragma once

#include <cstdint>
#include <string>

struct InputProblem {
  std::string file;       // the path as the program opened it
  std::int32_t line = 0;  // from 1; 0 when the fault is in the file as a whole
  std::string what;
};

// "data/forms.csv, line 12: the language "xx" is not in data/languages.csv"
// "data/forms.csv: no such file"
std::string ProblemText(const InputProblem& problem);
