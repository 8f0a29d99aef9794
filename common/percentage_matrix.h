// The percentage matrix file: the one format in which the programs exchange
// results between languages (cognate percentages, lexicophonological
// percentages, the percentages a reconstructed tree predicts, differences).
//
// Triangular form, lines ended by CR LF:
//   1        n, then " lists"
//   2        the kind line: "%" percentages, "^" computed from a tree, a capital
//            letter one of the tree program's own quantities
//   3        the name of language 1
//   then, for i = 2 .. n:
//            "i name" (the row header), then the values v(i,1) .. v(i,i-1),
//            each right-aligned in a field of width w, 80 div w to a line; a
//            line ends after every (80 div w)-th value and after the row's
//            last value unless that value has just ended a line.
// Only the lower triangle is stored. On reading, names keep their first 20
// characters and values are whole numbers in free format.
//
// Square form (the tree program's working files):
//   1        n, then " lists"
//   2        empty
//   3        the kind line
//   4        only for a kind line beginning with "L": m, then " cells across"
//   then, for i = 1 .. n: a line holding i, then the m values of row i laid
//            out as above. Every cell is stored, the diagonal too; no names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

class TextWriter;

constexpr int kMatrixSize = 181;      // languages a matrix can hold
constexpr std::size_t kNameLength = 20;  // characters of a name kept on reading

struct PercentageMatrix {
  std::int16_t rows = 0;
  std::int16_t columns = 0;
  std::string kind;
  // cell (i, j), 1 <= i, j <= 181, at index (i - 1) * 181 + (j - 1)
  std::unique_ptr<std::array<std::int16_t, kMatrixSize * kMatrixSize>> cells;

  // Checked access: a cell outside 1 .. 181 or a matrix not created stops loudly.
  std::int16_t& Cell(int i, int j);
  std::int16_t Cell(int i, int j) const;
};

// The names of the languages of a run, entries 1 .. 181. Readers keep 20
// characters; a writer writes each name as it is held, in the encoding of
// the file the names came from (or gathered from several).
struct LanguageNames {
  std::array<std::string, kMatrixSize + 1> entries;
  TextEncoding encoding = TextEncoding::kAscii;
  std::string& operator[](int i);
  const std::string& operator[](int i) const;
};

void CreateMatrix(PercentageMatrix& matrix);
void FreeMatrix(PercentageMatrix& matrix);

struct ValueLayout {
  int width = 4;           // w
  int perLine = 20;        // k = 80 div w
};

// The tree program's width rule: a kind line beginning with "%" gives 4;
// "A", "D", "L" or "S" gives 6; "^" applies the test to the second character.
ValueLayout ValueWidth(std::string_view kind);
ValueLayout LayoutOfWidth(int width);

// Reads a triangular-form file into the matrix and the names. Answers false,
// having read only the first line, when the file declares more languages than
// the matrix holds or a negative number; the caller refuses such a file.
bool ReadTriangular(PercentageMatrix& matrix, LanguageNames& names, const std::string& fileName);
void WriteTriangular(const PercentageMatrix& matrix, const LanguageNames& names,
                     const std::string& fileName, ValueLayout layout);
// The same into a file the caller has created (and closes).
void WriteTriangular(const PercentageMatrix& matrix, const LanguageNames& names, TextWriter& file,
                     ValueLayout layout);

// Reads a square-form file; answers false as ReadTriangular does, also for a
// " cells across" figure beyond the matrix.
bool ReadSquare(PercentageMatrix& matrix, const std::string& fileName);
void WriteSquare(const PercentageMatrix& matrix, const std::string& fileName, ValueLayout layout);
