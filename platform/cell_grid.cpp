#include "platform/cell_grid.h"

#include <algorithm>

#include "platform/characters.h"
#include "platform/cp437.h"

Cell::Cell(char32_t codePoint, std::uint8_t attr) : attribute(attr) {
  text = {};
  if (codePoint == 0) return;
  std::string utf8;
  AppendUtf8(codePoint, utf8);
  std::copy(utf8.begin(), utf8.end(), text.begin());
}

void SetCharacter(Cell& cell, std::string_view character) {
  cell.text = {};
  if (character.empty()) {
    cell.text[0] = ' ';
    return;
  }
  // The letter, then as many whole marks as fit.
  std::size_t kept = 0;
  for (std::size_t at = 0; at < character.size();) {
    std::size_t length = 0;
    DecodeAt(character, at, length);
    if (at + length > kCellBytes) break;
    at += length;
    kept = at;
  }
  std::copy(character.begin(), character.begin() + static_cast<std::ptrdiff_t>(kept),
            cell.text.begin());
}

std::string_view CharacterOf(const Cell& cell) {
  std::size_t length = 0;
  while (length < kCellBytes && cell.text[length] != 0) ++length;
  return std::string_view(cell.text.data(), length);
}

void AppendCharacter(const Cell& cell, std::string& out) {
  if (cell.text[0] == 0) {
    out.push_back('\0');
  } else {
    out += CharacterOf(cell);
  }
}

void AppendShown(const Cell& cell, std::string& out) {
  const auto lead = static_cast<unsigned char>(cell.text[0]);
  if (lead >= 0x20 && lead < 0x7F && cell.text[1] == 0) {
    out.push_back(static_cast<char>(lead));  // ASCII, the most of every screen
    return;
  }
  const std::string_view character = CharacterOf(cell);
  if (character.empty()) {
    out.push_back(' ');
    return;
  }
  std::size_t length = 0;
  const char32_t c = DecodeAt(character, 0, length);
  if (c < 0x20 || c == 0x7F) {
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
  } else if (c >= 0x80 && c < 0xA0) {
    AppendUtf8(0xFFFD, out);  // the C1 controls would steer the terminal
  } else {
    if (IsCombiningMark(c)) out.push_back(' ');
    out += character.substr(0, length);
  }
  out += character.substr(length);
}

int ColumnsOfCell(const Cell& cell) {
  // Below U+0300 (lead bytes below CCh) every character takes one column.
  if (static_cast<unsigned char>(cell.text[0]) < 0xCC) return 1;
  std::size_t length = 0;
  const char32_t c = DecodeAt(CharacterOf(cell), 0, length);
  return IsCombiningMark(c) ? 1 : ColumnsOf(c);
}

CellGrid::CellGrid(int rows)
    : rows_(rows > 0 ? rows : 0), cells_(static_cast<std::size_t>(rows_) * kGridColumns) {}

bool CellGrid::SetCell(std::int32_t number, Cell cell) {
  if (number < 0 || number >= CellCount()) return false;
  Cell& target = cells_[static_cast<std::size_t>(number)];
  if (target == cell) return false;
  target = cell;
  return true;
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
    return (cell.text[0] == ' ' || cell.text[0] == 0) && cell.text[1] == 0;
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
