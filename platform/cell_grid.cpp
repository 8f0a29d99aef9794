#include "platform/cell_grid.h"

CellGrid::CellGrid(int rows)
    : rows_(rows > 0 ? rows : 0), cells_(static_cast<std::size_t>(rows_) * kGridColumns) {}

Cell CellGrid::CellAt(std::int32_t number) const {
  if (number < 0 || number >= CellCount()) return Cell{};
  return cells_[static_cast<std::size_t>(number)];
}

bool CellGrid::SetCell(std::int32_t number, Cell cell) {
  if (number < 0 || number >= CellCount()) return false;
  Cell& target = cells_[static_cast<std::size_t>(number)];
  if (target == cell) return false;
  target = cell;
  return true;
}

Cell CellGrid::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > kGridColumns) return Cell{};
  return CellAt((row - 1) * kGridColumns + (column - 1));
}

std::string CellGrid::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  for (int column = 1; column <= kGridColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).character));
  }
  return text;
}

std::string CellGrid::TrimmedRowText(int row) const {
  std::string text = RowText(row);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

int CellGrid::LastUsedRow() const {
  int row = rows_;
  while (row > 0 && TrimmedRowText(row).empty()) --row;
  return row;
}
