// Test helper: the text of a matrix file of cognate percentages, in the
// layout the programs write it (values in fields of 4, 20 to a line).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// lower[i][j] for j < i: the value between languages i and j (from 0).
inline std::string MatrixText(const std::vector<std::string>& names, const std::vector<std::vector<int>>& lower) {
  std::string text = std::to_string(names.size()) + " lists\r\n% (cognates per hundred)\r\n" + names[0] + "\r\n";
  for (std::size_t i = 1; i < names.size(); ++i) {
    text += std::to_string(i + 1) + " " + names[i] + "\r\n";
    for (std::size_t j = 0; j < i; ++j) {
      std::string v = std::to_string(lower[i][j]);
      text += std::string(4 - std::min<std::size_t>(4, v.size()), ' ') + v;
      if ((j + 1) % 20 == 0 || j + 1 == i) text += "\r\n";
    }
  }
  return text;
}
