// The screen as data: a grid of character cells, 80 to a row, each a
// character (platform/characters.h: a code point with the combining marks on
// it, so that a name such as "Lɔ̃gɔ" shows as written) and a PC text
// attribute (bits 0-3 foreground, 4-6 background, 7 blink). The screen
// library writes into it; a terminal shows it, the control characters
// 01h-1Fh and 7Fh as the PC draws them (smileys, arrows, the house), code
// page 437's glyphs.
//
// Cells are counted row after row from 0: the cell of (row, column), both
// 1-based, is number (row - 1) * 80 + (column - 1), so a text that runs past
// column 80 goes on at column 1 of the next row. Nothing outside the grid is
// ever read or written: a read there gives a blank cell, a write is dropped.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

constexpr int kGridColumns = 80;
// The bytes of UTF-8 a cell holds: a letter and one or two marks; the marks
// that do not fit are not drawn.
constexpr std::size_t kCellBytes = 7;

struct Cell {
  Cell() = default;
  // A code point alone ('A', U'\u2550'); 0 is the PC's empty cell, a blank.
  Cell(char32_t codePoint, std::uint8_t attr);

  // The character in UTF-8, its marks with it, 0 bytes after it.
  std::array<char, kCellBytes> text{' '};
  std::uint8_t attribute = 0x07;

  // One comparison of all eight bytes: a frame compares every cell of the
  // screen with the one shown before.
  bool operator==(const Cell& other) const {
    return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
  }
};
static_assert(sizeof(Cell) == sizeof(std::uint64_t), "a cell is eight bytes, without padding");

// A cell of one character of text (platform/characters.h) in the attribute.
Cell CellOf(std::string_view character, std::uint8_t attribute);

// The cell's character becomes one character of text; the attribute stays.
void SetCharacter(Cell& cell, std::string_view character);

// The cell's character as text, UTF-8 (the byte 0 for the empty cell).
void AppendCharacter(const Cell& cell, std::string& out);
std::string_view CharacterOf(const Cell& cell);

// The cell's character as a terminal is to show it: the control characters
// as their code page 437 glyphs (00h a blank), the C1 controls 80h-9Fh as
// U+FFFD, a mark with nothing under it on a blank.
void AppendShown(const Cell& cell, std::string& out);

// The columns a terminal gives the cell's character (platform/characters.h).
int ColumnsOfCell(const Cell& cell);

// Cells compare by their bytes: a row of them is compared at once.
static_assert(std::has_unique_object_representations_v<Cell>);

class CellGrid {
 public:
  explicit CellGrid(int rows = 25);

  int Rows() const { return rows_; }
  int CellCount() const { return rows_ * kGridColumns; }

  // By cell number; outside the grid a blank cell.
  const Cell& CellAt(std::int32_t number) const {
    return number >= 0 && number < CellCount() ? cells_[static_cast<std::size_t>(number)] : kBlank;
  }
  // Answers whether the cell changed (false also outside the grid).
  bool SetCell(std::int32_t number, Cell cell) {
    if (number < 0 || number >= CellCount()) return false;
    Cell& target = cells_[static_cast<std::size_t>(number)];
    if (target == cell) return false;
    target = cell;
    return true;
  }

  // Whether row `row` holds the same cells here as in `other` (false for a
  // row outside either grid).
  bool SameRow(const CellGrid& other, int row) const {
    if (row < 1 || row > rows_ || row > other.rows_) return false;
    const std::size_t first = static_cast<std::size_t>((row - 1) * kGridColumns);
    return std::memcmp(&cells_[first], &other.cells_[first], kGridColumns * sizeof(Cell)) == 0;
  }

  // By row and column, 1-based; a column outside 1 .. 80 is outside the grid.
  const Cell& At(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > kGridColumns) return kBlank;
    return cells_[static_cast<std::size_t>((row - 1) * kGridColumns + (column - 1))];
  }

  // The 80 characters of a row as text, UTF-8 ("" outside the grid).
  std::string RowText(int row) const;
  // The same without its trailing blanks.
  std::string TrimmedRowText(int row) const;
  // The characters of `count` cells of a row from `column` on, as text.
  std::string Text(int row, int column, int count) const;
  // The row as a terminal shows it (AppendShown), without trailing blanks.
  std::string ShownRowText(int row) const;
  // The last row that holds anything but blanks; 0 for an empty grid.
  int LastUsedRow() const;

  bool operator==(const CellGrid&) const = default;

 private:
  static const Cell kBlank;
  int rows_;
  std::vector<Cell> cells_;
};
