#include "platform/cell_grid.h"

#include "platform/characters.h"
#include "platform/cp437.h"

void SetCharacter(Cell& cell, std::string_view character) {
  cell.marks = {};
  if (character.empty()) {
    cell.character = U' ';
    return;
  }
  std::size_t length = 0;
  cell.character = DecodeAt(character, 0, length);
  std::size_t at = length;
  for (std::size_t k = 0; k < kCellMarks && at < character.size(); ++k) {
    cell.marks[k] = DecodeAt(character, at, length);
    at += length;
  }
}

void AppendCharacter(const Cell& cell, std::string& out) {
  AppendUtf8(cell.character, out);
  for (char32_t mark : cell.marks) {
    if (mark != 0) AppendUtf8(mark, out);
  }
}

void AppendShown(const Cell& cell, std::string& out) {
  const char32_t c = cell.character;
  if (c < 0x20 || c == 0x7F) {
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
  } else if (c >= 0x80 && c < 0xA0) {
    AppendUtf8(0xFFFD, out);  // the C1 controls would steer the terminal
  } else {
    if (IsCombiningMark(c)) out.push_back(' ');
    AppendUtf8(c, out);
  }
  for (char32_t mark : cell.marks) {
    if (mark != 0) AppendUtf8(mark, out);
  }
}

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
  for (int column = 1; column <= kGridColumns; ++column) AppendCharacter(At(row, column), text);
  return text;
}

std::string CellGrid::TrimmedRowText(int row) const {
  std::string text = RowText(row);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string CellGrid::Text(int row, int column, int count) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  for (int c = column; c < column + count && c <= kGridColumns; ++c) {
    if (c >= 1) AppendCharacter(At(row, c), text);
  }
  return text;
}

std::string CellGrid::ShownRowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  int last = kGridColumns;
  const auto blank = [](const Cell& cell) {
    return (cell.character == U' ' || cell.character == 0) && cell.marks[0] == 0;
  };
  while (last >= 1 && blank(At(row, last))) --last;
  for (int column = 1; column <= last; ++column) AppendShown(At(row, column), text);
  return text;
}

int CellGrid::LastUsedRow() const {
  int row = rows_;
  while (row > 0 && TrimmedRowText(row).empty()) --row;
  return row;
}
