// Test fixtures of the editor: matrix files, and whole runs of FENKED on the
// scripted terminal with their keys written as words (editor/key_script.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"
#include "editor/editor_program.h"
#include "editor/key_script.h"
#include "platform/io_error.h"
#include "platform/scripted_terminal.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/program_run.h"

// The value of cell (i, j), i > j, in the fixtures' matrices: two digits,
// different in every neighbouring cell.
inline std::int16_t FixtureValue(int i, int j) {
  return static_cast<std::int16_t>((i * 7 + j * 3) % 90 + 10);
}

// A triangular matrix file of n languages named L1 .. Ln (or as given).
inline void WriteFixtureMatrix(const std::string& file, int n, std::vector<std::string> names = {},
                               std::string_view kind = "% (cognates per hundred)") {
  PercentageMatrix matrix(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), kind);
  LanguageNames table;
  for (int i = 1; i <= n; ++i) {
    table[i] = i <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i - 1)]
                                                   : "L" + std::to_string(i);
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = FixtureValue(i, j);
  }
  WriteTriangular(AtOnce(), matrix, table, file, LayoutOfWidth(4));
}

// One run of FENKED in the current directory, which is also its program
// directory unless another is given.
// When the keys run out before the editor ends, the run stops there and the
// screen it was waiting on can be read.
class EditorSession {
 public:
  EditorSession(const std::vector<std::string>& arguments, std::string_view keys,
                TerminalFacts facts = {3, 25, 80, 0x76}, const std::string& programDirectory = "")
      : terminal(facts) {
    AddKeys(terminal, keys);
    try {
      std::ostringstream out;
      Console console{out, terminal};
      Machine machine = MachineWith();
      machine.programDirectory = [programDirectory] { return programDirectory; };
      exitCode = RunProgram([&] { return RunFenked(arguments, machine, console); });
    } catch (const ScriptExhausted&) {
      keysRanOut = true;
    }
  }

  // A row of the screen as last shown, without its trailing blanks.
  std::string Row(int row) const { return terminal.Shown().TrimmedRowText(row); }
  std::string Status() const { return Row(2); }
  // The characters of a stretch of a row, in code page 437 as the frames
  // are spelled out in the tests.
  std::string Text(int row, int column, int count) const {
    return EncodedText(terminal.Shown().Text(row, column, count), TextEncoding::kCp437);
  }
  std::uint8_t Attr(int row, int column) const {
    return terminal.Shown().At(row, column).attribute;
  }
  int Beeps() const {
    int beeps = 0;
    for (const RecordedTone& tone : terminal.tones) beeps += tone.hertz == 1600 ? 1 : 0;
    return beeps;
  }

  ScriptedTerminal terminal;
  int exitCode = -1;
  bool keysRanOut = false;
};

// The status line of the selected cell in a fixture matrix of names L1 .. Ln.
inline std::string FixtureStatus(int row, int column) {
  return "L" + std::to_string(row) + " (" + std::to_string(row) + "), L" + std::to_string(column) +
         " (" + std::to_string(column) + "): " + std::to_string(FixtureValue(row, column)) + "%";
}

// A matrix file as lines "name: v(i,1) v(i,2) ... v(i,i-1)".
inline std::vector<std::string> MatrixRows(const std::string& file) {
  LanguageNames names;
  const PercentageMatrix matrix = ReadTriangular(file, names).value();
  std::vector<std::string> rows;
  for (int i = 1; i <= matrix.rows; ++i) {
    std::string row = names[i] + ":";
    for (int j = 1; j < i; ++j) row += " " + std::to_string(matrix.Cell(i, j));
    rows.push_back(row);
  }
  return rows;
}

// The same lines for the fixture's languages in a new order: each entry the
// language's place in the fixture, 0 for a new language "Unnamed".
inline std::vector<std::string> FixtureRows(const std::vector<int>& order) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string row =
        (order[i] == 0 ? std::string("Unnamed") : "L" + std::to_string(order[i])) + ":";
    for (std::size_t j = 0; j < i; ++j) {
      const int a = order[i];
      const int b = order[j];
      row +=
          " " + std::to_string(a == 0 || b == 0 ? 0 : FixtureValue(std::max(a, b), std::min(a, b)));
    }
    rows.push_back(row);
  }
  return rows;
}
