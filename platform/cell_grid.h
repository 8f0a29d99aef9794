// The screen as data: a grid of character cells, 80 to a row, each a CP437
// character and a PC text attribute (bits 0-3 foreground, 4-6 background,
// 7 blink). The screen library writes into it; a terminal shows it.
//
// Cells are counted row after row from 0: the cell of (row, column), both
// 1-based, is number (row - 1) * 80 + (column - 1), so a text that runs past
// column 80 goes on at column 1 of the next row. Nothing outside the grid is
// ever read or written: a read there gives a blank cell, a write is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kGridColumns = 80;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class CellGrid {
 public:
  explicit CellGrid(int rows = 25);

  int Rows() const { return rows_; }
  int CellCount() const { return rows_ * kGridColumns; }

  // By cell number.
  Cell CellAt(std::int32_t number) const;
  // Answers whether the cell changed (false also outside the grid).
  bool SetCell(std::int32_t number, Cell cell);

  // By row and column, 1-based; a column outside 1 .. 80 is outside the grid.
  Cell At(int row, int column) const;

  // The 80 characters of a row as CP437 bytes ("" outside the grid).
  std::string RowText(int row) const;
  // The same without its trailing blanks.
  std::string TrimmedRowText(int row) const;
  // The last row that holds anything but blanks; 0 for an empty grid.
  int LastUsedRow() const;

  bool operator==(const CellGrid&) const = default;

 private:
  int rows_;
  std::vector<Cell> cells_;
};
