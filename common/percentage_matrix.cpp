/*
 * Holds percentage matrices in memory and carries them to and from text files in a triangular and
 * a square form. A reader takes the count on the first line, answers nothing if it does not fit,
 * and only then makes the matrix and fills it in the order of the file. The writers go the other
 * way, row by row, with a ValueLayout breaking each row into lines. Triangular functions given a
 * file name open the file and hand on to those that work on an open one.
 */
#include "common/percentage_matrix.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

// A cell or size out of range passed in by a caller ends the program here. A count out of range in
// a file never comes this far: the readers test it with Fits first and answer nothing.
[[noreturn]] void OutsideTable(int i, int j) {
  std::fprintf(stderr, "internal error: matrix cell (%d, %d) outside the table\n", i, j);
  std::abort();
}

// One row's values, laid out k to a line; the row always ends with a line end.
void WriteValues(TextWriter& file, const PercentageMatrix& matrix, int row, int count,
                 ValueLayout layout) {
  // Row gives all the cells the room holds, so it is cut to the values that belong in the file.
  const std::span<const std::int16_t> values = matrix.Row(row).first(static_cast<std::size_t>(count));
  const auto perLine = static_cast<std::size_t>(layout.perLine);
  // At 20 to a line, 21 values start lines at 0 and 20, the second holding one; 20 values make one
  // line and no empty one after it. A count of 0 writes nothing.
  for (std::size_t start = 0; start < values.size(); start += perLine) {
    file.WriteNumberLine(values.subspan(start, std::min(perLine, values.size() - start)),
                         layout.width);
  }
}

bool Fits(std::int32_t count) { return count >= 0 && count <= kMatrixSize; }

// The rest of the line as the name of language i: its first 20 characters
// into names, the whole of it into wholeNames when given.
void ReadName(TextReader& file, int i, LanguageNames& names, LanguageNames* wholeNames) {
  names[i] = file.ReadText(kNameLength);
  // The second read goes on where the first stopped, so the two together make the whole name, and
  // the order cannot be changed.
  if (wholeNames != nullptr) (*wholeNames)[i] = names[i] + file.ReadText(kMaxTextLength - kNameLength);
  // Drops what is left of a long name, so that the next read begins on a new line.
  file.SkipLine();
}

}  // namespace

PercentageMatrix::PercentageMatrix(std::int16_t rows, std::int16_t columns, std::string_view kind) {
  if (!Fits(rows)) OutsideTable(rows, 0);
  if (!Fits(columns)) OutsideTable(0, columns);
  this->rows = rows;
  this->columns = columns;
  this->kind = kind;
  // The table is square whatever the shape: 7 rows of 300 columns get a room of 300, while 3 by 2
  // gets kLeastRoom.
  room_ = static_cast<std::size_t>(std::max<int>({rows, columns, kLeastRoom}));
  cells_.assign(room_ * room_, 0);
}

// Only grows the table: a size within the present room changes nothing, and rows and columns stay
// as they were for the caller to set.
void PercentageMatrix::MakeRoom(int size) {
  if (!Fits(size)) OutsideTable(size, size);
  const auto wanted = static_cast<std::size_t>(size);
  if (wanted <= room_) return;
  std::vector<std::int16_t> cells(wanted * wanted, 0);
  // Copied row by row because the distance between rows changes: from a room of 181 to one of 300,
  // cell (2, 1) moves from index 181 to 300.
  for (std::size_t i = 0; i < room_; ++i) {
    std::copy_n(&cells_[i * room_], room_, &cells[i * wanted]);
  }
  // Table and room change together, since Index computes with room_. References and spans taken
  // before this point no longer hold.
  cells_ = std::move(cells);
  room_ = wanted;
}

void PercentageMatrix::MirrorLowerTriangle(int n) {
  if (n < 1) return;
  const std::size_t size = static_cast<std::size_t>(n);
  // One test for the whole loop, which works on the cells directly and so passes by the check in
  // Index.
  if (size > room_) OutsideMatrix(n, n);
  for (std::size_t j = 0; j < size; ++j) {
    std::int16_t* const row = &cells_[j * room_];
    // For n = 3 this copies (2, 1) to (1, 2), (3, 1) to (1, 3) and (3, 2) to (2, 3); the diagonal
    // is left alone.
    for (std::size_t i = j + 1; i < size; ++i) row[i] = cells_[i * room_ + j];
  }
}

void PercentageMatrix::OutsideMatrix(int i, int j) { OutsideTable(i, j); }

std::string& LanguageNames::operator[](int i) {
  if (i < 1 || i > kMatrixSize) OutsideTable(i, 0);
  const auto at = static_cast<std::size_t>(i - 1);
  // Asking for an entry makes it and those before it: name 424 of an empty list makes 424 entries.
  // A read through a non-const object grows the list too.
  if (at >= entries_.size()) entries_.resize(at + 1);
  return entries_[at];
}

const std::string& LanguageNames::operator[](int i) const {
  if (i < 1 || i > kMatrixSize) OutsideTable(i, 0);
  // One lasting empty string, so that the reference answered for an unset name stays valid and
  // nothing has to be added to a const list.
  static const std::string kUnset;
  const auto at = static_cast<std::size_t>(i - 1);
  return at < entries_.size() ? entries_[at] : kUnset;
}

// The width must be from 1 to 80: 0 cannot divide, and above 80 perLine is 0, with which
// WriteValues would not advance. Width 6 gives 13 to a line.
ValueLayout LayoutOfWidth(int width) { return ValueLayout{width, 80 / width}; }

ValueLayout ValueWidth(std::string_view kind) {
  // An empty kind line, or "^" alone, leaves no character to test and ends at width 4.
  std::size_t at = (!kind.empty() && kind[0] == '^') ? 1 : 0;
  char key = at < kind.size() ? kind[at] : '\0';
  if (key == 'A' || key == 'D' || key == 'L' || key == 'S') return LayoutOfWidth(6);
  // "%" gives 4; so does any kind line the rule does not name.
  return LayoutOfWidth(4);
}

std::int32_t DeclaredLanguages(const std::string& fileName) {
  TextReader file(fileName);
  return DeclaredLanguages(file);
}

std::int32_t DeclaredLanguages(TextReader& file) {
  // Restarting before and after makes the answer independent of where the reader stands, and lets
  // ReadTriangular follow on the same reader.
  file.Restart();
  const std::int32_t count = file.ReadInt32();
  file.Restart();
  return count;
}

std::optional<PercentageMatrix> ReadTriangular(const std::string& fileName, LanguageNames& names,
                                               LanguageNames* wholeNames) {
  TextReader file(fileName);
  return ReadTriangular(file, names, wholeNames);
}

std::optional<PercentageMatrix> ReadTriangular(TextReader& file, LanguageNames& names,
                                               LanguageNames* wholeNames) {
  std::int16_t n = file.ReadInt16();
  file.SkipLine();
  // Left before names is touched, so a refused file leaves the caller's names as they were.
  if (!Fits(n)) return std::nullopt;
  PercentageMatrix matrix(n, n, "");
  names.encoding = file.Encoding();
  if (wholeNames != nullptr) wholeNames->encoding = file.Encoding();
  file.ReadLine(matrix.kind);
  if (n >= 1) {
    // Language 1 has no row number before its name and no values after it, so it is read apart
    // from the loop.
    ReadName(file, 1, names, wholeNames);
  }
  for (int i = 2; i <= n; ++i) {
    file.ReadInt16();  // the row number, not checked
    file.ReadChar();   // the one separator after it
    ReadName(file, i, names, wholeNames);
    for (int j = 1; j < i; ++j) {
      std::int16_t value = file.ReadInt16();
      matrix.Cell(i, j) = value;
      // The file gives each pair once; both cells are set, so callers may ask in either order.
      matrix.Cell(j, i) = value;
    }
  }
  for (int i = 1; i <= n; ++i) matrix.Cell(i, i) = 0;
  return matrix;
}

void WriteTriangular(Outputs& outputs, const PercentageMatrix& matrix, const LanguageNames& names,
                     const std::string& fileName, ValueLayout layout) {
  TextWriter file(outputs, fileName, names.encoding);
  WriteTriangular(matrix, names, file, layout);
  file.Close();
}

void WriteTriangular(Outputs& outputs, const PercentageMatrix& matrix, const LanguageNames& names,
                     const std::string& fileName) {
  WriteTriangular(outputs, matrix, names, fileName, ValueWidth(matrix.kind));
}

void WriteTriangular(const PercentageMatrix& matrix, const LanguageNames& names, TextWriter& file,
                     ValueLayout layout) {
  file.WriteLine(std::to_string(matrix.rows) + " lists");
  file.WriteLine(matrix.kind);
  if (matrix.rows >= 1) file.WriteLine(names[1]);
  // Only rows and the cells below the diagonal count here: the upper triangle need not be filled,
  // and columns is not looked at.
  for (int i = 2; i <= matrix.rows; ++i) {
    file.WriteLine(std::to_string(i) + " " + names[i]);
    WriteValues(file, matrix, i, i - 1, layout);
  }
}

std::optional<PercentageMatrix> ReadSquare(const std::string& fileName) {
  TextReader file(fileName);
  std::int16_t n = file.ReadInt16();
  file.SkipLine();
  if (!Fits(n)) return std::nullopt;
  PercentageMatrix matrix(n, n, "");
  file.SkipLine();  // the empty second line
  file.ReadLine(matrix.kind);
  // The same test as in WriteSquare, and the two must stay alike: otherwise the figure across
  // would be taken for the first row number, or the reverse.
  if (!matrix.kind.empty() && matrix.kind[0] == 'L') {
    std::int16_t m = file.ReadInt16();
    file.SkipLine();
    if (!Fits(m)) return std::nullopt;
    // The room was made for n; a wider m needs more before the cells of columns beyond it can be
    // set.
    matrix.MakeRoom(m);
    matrix.columns = m;
  }
  for (int i = 1; i <= n; ++i) {
    file.ReadInt16();  // the row number, not checked
    file.SkipLine();
    for (int j = 1; j <= matrix.columns; ++j) matrix.Cell(i, j) = file.ReadInt16();
  }
  return matrix;
}

void WriteSquare(Outputs& outputs, const PercentageMatrix& matrix, const std::string& fileName,
                 ValueLayout layout) {
  // No names: the kind line is the only text, and the tree program's are ASCII.
  TextWriter file(outputs, fileName, TextEncoding::kAscii);
  file.WriteLine(std::to_string(matrix.rows) + " lists");
  file.WriteLine();
  file.WriteLine(matrix.kind);
  if (!matrix.kind.empty() && matrix.kind[0] == 'L') {
    file.WriteLine(std::to_string(matrix.columns) + " cells across");
  }
  for (int i = 1; i <= matrix.rows; ++i) {
    file.WriteLine(std::to_string(i));
    WriteValues(file, matrix, i, matrix.columns, layout);
  }
  file.Close();
}

void WriteSquare(Outputs& outputs, const PercentageMatrix& matrix, const std::string& fileName) {
  WriteSquare(outputs, matrix, fileName, ValueWidth(matrix.kind));
}
