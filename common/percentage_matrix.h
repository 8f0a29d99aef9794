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
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/study_size.h"
#include "platform/text_encoding.h"

class Outputs;
class TextReader;
class TextWriter;

// The languages a matrix can hold: those of a study and one more, which the
// tree program takes.
constexpr int kMatrixSize = kMaxLanguages + 1;
// Every matrix has room for 181 x 181 cells at least, the table of a study
// of 180 languages and the tree program's one more: a program may make one
// and set its size later within that, and every study within that size
// costs what it always did. A larger study's matrix has room for itself.
constexpr int kLeastRoom = 181;
constexpr std::size_t kNameLength = 20;  // characters of a name kept on reading

// A matrix is a value: made with its size, its kind line and its cells (all
// of them 0: a square table of the larger of its rows, its columns and
// kLeastRoom, which is its room), copied whole, handed on and returned like
// any other.
// A matrix made without them is one that a later step computes and assigns:
// no rows, no kind line and no table until then (a cell asked for before
// stops loudly, as for a matrix moved away), so that a record of a run's
// matrices costs nothing before they are made.
struct PercentageMatrix {
  PercentageMatrix() = default;
  PercentageMatrix(std::int16_t rows, std::int16_t columns, std::string_view kind);

  std::int16_t rows = 0;
  std::int16_t columns = 0;
  std::string kind;

  // Checked access: a cell outside 1 .. room (or of a matrix moved away)
  // stops loudly. Inline: the tree's stages visit every cell many times.
  std::int16_t& Cell(int i, int j) { return cells_[Index(i, j)]; }
  std::int16_t Cell(int i, int j) const { return cells_[Index(i, j)]; }
  // The room's cells of row i, (i, 1) first.
  std::span<std::int16_t> Row(int i) { return {&cells_[Index(i, 1)], Room()}; }
  std::span<const std::int16_t> Row(int i) const { return {&cells_[Index(i, 1)], Room()}; }

  // The rows and columns the table has room for: as it was made, or the
  // room last made.
  std::size_t Room() const { return room_; }
  // Room for `size` rows and columns (at most kMatrixSize), the cells held
  // kept where they are: for a matrix that grows, as the editor's does.
  void MakeRoom(int size);
  // Cell (j, i) = cell (i, j) for every i > j of the first n rows: a
  // symmetric matrix computed as its lower triangle, row by row.
  void MirrorLowerTriangle(int n);

 private:
  // cell (i, j) at index (i - 1) * room + (j - 1); at 10001 languages the
  // index reaches 10^8, which the size_t arithmetic holds.
  // A matrix without a table (made empty or moved away) has no room, so one
  // test per index covers it too: i - 1 of an i below 1 wraps to far beyond
  // the room.
  std::size_t Index(int i, int j) const {
    const std::size_t row = static_cast<std::size_t>(i) - 1;
    const std::size_t column = static_cast<std::size_t>(j) - 1;
    if (row >= room_ || column >= room_) [[unlikely]] OutsideMatrix(i, j);
    return row * room_ + column;
  }
  [[noreturn]] static void OutsideMatrix(int i, int j);

  std::size_t room_ = 0;
  std::vector<std::int16_t> cells_;

 public:
  // A matrix moved away keeps no room, as it keeps no table.
  PercentageMatrix(const PercentageMatrix&) = default;
  PercentageMatrix& operator=(const PercentageMatrix&) = default;
  PercentageMatrix(PercentageMatrix&& other) noexcept
      : rows(other.rows), columns(other.columns), kind(std::move(other.kind)),
        room_(std::exchange(other.room_, 0)), cells_(std::move(other.cells_)) {}
  PercentageMatrix& operator=(PercentageMatrix&& other) noexcept {
    rows = other.rows;
    columns = other.columns;
    kind = std::move(other.kind);
    room_ = std::exchange(other.room_, 0);
    cells_ = std::move(other.cells_);
    return *this;
  }
};

// The names of the languages of a run, entries 1 .. kMatrixSize, each ""
// until it is set (on the heap: 10,002 of them are too many for a stack of a
// thread; made as far as a name is asked to be set, so a small study pays for
// its own only, and a deque, so that growing moves no name a caller holds). Readers keep 20 characters; a writer writes each name as it is
// held, in the encoding of the file the names came from (or gathered from
// several).
struct LanguageNames {
  TextEncoding encoding = TextEncoding::kAscii;
  std::string& operator[](int i);
  const std::string& operator[](int i) const;

 private:
  std::deque<std::string> entries_;  // [i - 1]: name i
};

struct ValueLayout {
  int width = 4;           // w
  int perLine = 20;        // k = 80 div w
};

// The tree program's width rule: a kind line beginning with "%" gives 4;
// "A", "D", "L" or "S" gives 6; "^" applies the test to the second character.
ValueLayout ValueWidth(std::string_view kind);
ValueLayout LayoutOfWidth(int width);

// The number on the first line of a matrix file: its languages, as declared.
std::int32_t DeclaredLanguages(const std::string& fileName);
// The same of a file being read, which is then at its start again.
std::int32_t DeclaredLanguages(TextReader& file);

// Reads a triangular-form file: answers its matrix and puts its names into
// `names`. Answers nothing, having read only the first line, when the file
// declares more languages than a matrix holds or a negative number; a
// program checks DeclaredLanguages first and refuses such a file.
// wholeNames, when given, gets the names as the file holds them (up to the
// 255 characters of a line).
std::optional<PercentageMatrix> ReadTriangular(const std::string& fileName, LanguageNames& names,
                                               LanguageNames* wholeNames = nullptr);
// The same from a file being read, from where its reader stands.
std::optional<PercentageMatrix> ReadTriangular(TextReader& file, LanguageNames& names,
                                               LanguageNames* wholeNames = nullptr);
// The file is one of the outputs.
void WriteTriangular(Outputs& outputs, const PercentageMatrix& matrix, const LanguageNames& names,
                     const std::string& fileName, ValueLayout layout);
// With the width of the matrix's kind line (ValueWidth).
void WriteTriangular(Outputs& outputs, const PercentageMatrix& matrix, const LanguageNames& names,
                     const std::string& fileName);
// Into a file the caller has created (and closes).
void WriteTriangular(const PercentageMatrix& matrix, const LanguageNames& names, TextWriter& file,
                     ValueLayout layout);

// Reads a square-form file; answers nothing as ReadTriangular does, also for
// a " cells across" figure beyond the matrix.
std::optional<PercentageMatrix> ReadSquare(const std::string& fileName);
void WriteSquare(Outputs& outputs, const PercentageMatrix& matrix, const std::string& fileName,
                 ValueLayout layout);
// With the width of the matrix's kind line (ValueWidth).
void WriteSquare(Outputs& outputs, const PercentageMatrix& matrix, const std::string& fileName);
