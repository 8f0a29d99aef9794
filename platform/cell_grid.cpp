#include "platform/cell_grid.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/characters.h"
#include "platform/cp437.h"

namespace {

// A cell is made in a register and stored whole: written byte by byte and
// then read as the eight bytes it is, it would stall the processor on every
// cell of a redraw.
std::size_t Shift(std::size_t byte) {
  return std::endian::native == std::endian::little ? 8 * byte : 56 - 8 * byte;
}

Cell CellOfBytes(const char* bytes, std::size_t count, std::uint8_t attribute) {
  std::uint64_t bits = std::uint64_t{attribute} << Shift(kCellBytes);
  for (std::size_t i = 0; i < count; ++i) {
    bits |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << Shift(i);
  }
  return std::bit_cast<Cell>(bits);
}

}  // namespace

Cell::Cell(char32_t codePoint, std::uint8_t attr) {
  char utf8[4];
  std::size_t length = 0;
  if (codePoint < 0x80) {
    utf8[length++] = static_cast<char>(codePoint);  // 0 stays the empty cell
  } else {
    if (codePoint < 0x800) {
      utf8[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
    } else if (codePoint < 0x10000) {
      utf8[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
      utf8[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    } else {
      utf8[length++] = static_cast<char>(0xF0 | (codePoint >> 18));
      utf8[length++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      utf8[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    utf8[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  *this = CellOfBytes(utf8, length, attr);
}

Cell CellOf(std::string_view character, std::uint8_t attribute) {
  if (character.empty()) return CellOfBytes(" ", 1, attribute);
  // The letter, then as many whole marks as fit.
  std::size_t kept = character.size();
  if (kept > kCellBytes) {
    kept = 0;
    for (std::size_t at = 0; at < character.size();) {
      std::size_t length = 0;
      DecodeAt(character, at, length);
      if (at + length > kCellBytes) break;
      at += length;
      kept = at;
    }
  }
  return CellOfBytes(character.data(), kept, attribute);
}

void SetCharacter(Cell& cell, std::string_view character) { cell = CellOf(character, cell.attribute); }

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

namespace {

// What drawing asks of a code point from U+0300 on, remembered: a frame draws
// the same few characters (the box lines, the letters of the names) again
// and again. One memory a thread.
struct Drawn {
  char32_t codePoint = 0;
  bool mark = false;
  int columns = 1;
};

const Drawn& DrawnOf(char32_t codePoint) {
  thread_local std::array<Drawn, 64> remembered{};
  Drawn& entry = remembered[codePoint & 63];
  if (entry.codePoint != codePoint) entry = {codePoint, IsCombiningMark(codePoint), ColumnsOf(codePoint)};
  return entry;
}

}  // namespace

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
    out += character.substr(length);
  } else if (c >= 0x80 && c < 0xA0) {
    AppendUtf8(0xFFFD, out);  // the C1 controls would steer the terminal
    out += character.substr(length);
  } else {
    if (c >= 0x300 && DrawnOf(c).mark) out.push_back(' ');
    out += character;
  }
}

int ColumnsOfCell(const Cell& cell) {
  // Below U+0300 (lead bytes below CCh) every character takes one column.
  if (static_cast<unsigned char>(cell.text[0]) < 0xCC) return 1;
  std::size_t length = 0;
  const Drawn& drawn = DrawnOf(DecodeAt(CharacterOf(cell), 0, length));
  return drawn.mark ? 1 : drawn.columns;
}

const Cell CellGrid::kBlank;

CellGrid::CellGrid(int rows)
    : rows_(rows > 0 ? rows : 0), cells_(static_cast<std::size_t>(rows_) * kGridColumns) {}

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
