#include "platform/vt_frame.h"

#include <algorithm>

namespace {

// PC colour number (blue 1, green 2, cyan 3, red 4, ...) to ANSI (red 1, green 2, ...).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

void AppendCursorTo(int row, int column, std::string& out) {
  out += "\x1b[";
  AppendNumber(row, out);
  out += ';';
  AppendNumber(column, out);
  out += 'H';
}

std::string ShapeEscape(CursorLook look, bool linuxConsole) {
  if (linuxConsole) return look == CursorLook::kBlock ? "\x1b[?6c" : "\x1b[?2c";
  // Blinking, as the PC's cursor does.
  return look == CursorLook::kBlock ? "\x1b[1 q" : "\x1b[3 q";
}

bool Seen(const Cursor& cursor, int rows, int columns) {
  return LookOf(cursor.shape) != CursorLook::kHidden && cursor.row >= 1 && cursor.row <= rows &&
         cursor.column >= 1 && cursor.column <= columns;
}

}  // namespace

std::string SgrOf(std::uint8_t attribute, bool colours) {
  std::string out = "\x1b[0";
  const bool blink = (attribute & 0x80) != 0;
  if (colours) {
    const int foreground = ((attribute & 0x08) ? 90 : 30) + kAnsiOfPc[attribute & 0x07];
    const int background = 40 + kAnsiOfPc[(attribute >> 4) & 0x07];
    out += ';';
    AppendNumber(foreground, out);
    out += ';';
    AppendNumber(background, out);
  } else if ((attribute & 0x77) == 0x00) {
    out += ";8";  // black on black: nothing seen
  } else {
    if ((attribute & 0x77) == 0x70) {
      out += ";7";
    } else if ((attribute & 0x07) == 0x01) {
      out += ";4";
    }
    if (attribute & 0x08) out += ";1";
  }
  if (blink) out += ";5";
  out += 'm';
  return out;
}

CursorLook LookOf(std::uint16_t shape) {
  const int start = shape & 0x0F;
  const int end = (shape >> 4) & 0x0F;
  if (start > end) return CursorLook::kHidden;
  return end - start <= 2 ? CursorLook::kUnderline : CursorLook::kBlock;
}

std::string DrawFrame(const CellGrid& before, const Cursor& cursorBefore, const CellGrid& after,
                      const Cursor& cursorAfter, const FrameSetup& setup) {
  const int rows = std::min(setup.rows, after.Rows());
  const int columns = std::min(setup.columns, kGridColumns);
  std::string out;
  if (setup.full) out += "\x1b[0m\x1b[2J";
  bool drawn = false;
  int attribute = -1;
  for (int row = 1; row <= rows; ++row) {
    if (!setup.full && after.SameRow(before, row)) continue;
    int first = 0;
    int last = 0;
    for (int column = 1; column <= columns; ++column) {
      if (setup.full || after.At(row, column) != before.At(row, column)) {
        if (first == 0) first = column;
        last = column;
      }
    }
    if (first == 0) continue;
    if (!drawn) out += "\x1b[?25l";  // no cursor flying over the screen while it is drawn
    drawn = true;
    AppendCursorTo(row, first, out);
    for (int column = first; column <= last; ++column) {
      const Cell cell = after.At(row, column);
      if (cell.attribute != attribute) {
        out += SgrOf(cell.attribute, setup.colours);
        attribute = cell.attribute;
      }
      AppendShown(cell, out);
      // A character the terminal draws two columns wide (or none) would move
      // the rest of the row: the next cell is drawn where it belongs.
      if (column < last && ColumnsOfCell(cell) != 1) AppendCursorTo(row, column + 1, out);
    }
  }

  const CursorLook look = LookOf(cursorAfter.shape);
  const bool seenBefore = !setup.full && Seen(cursorBefore, rows, columns);
  const bool seenAfter = Seen(cursorAfter, rows, columns);
  if (look != CursorLook::kHidden && (setup.full || look != LookOf(cursorBefore.shape))) {
    out += ShapeEscape(look, setup.linuxConsole);
  }
  if (seenAfter) {
    if (drawn || !seenBefore || cursorAfter.row != cursorBefore.row ||
        cursorAfter.column != cursorBefore.column) {
      AppendCursorTo(cursorAfter.row, cursorAfter.column, out);
    }
    if (drawn || !seenBefore) out += "\x1b[?25h";
  } else if (!drawn && (seenBefore || setup.full)) {
    out += "\x1b[?25l";
  }
  return out;
}

std::string RestoreSequence(bool linuxConsole) {
  if (linuxConsole) {
    // The Linux console has no second screen: it is cleared instead. A
    // terminal emulator that calls itself "linux" has one, and is taken
    // back from it; the console passes the request over.
    return "\x1b[0m\x1b[?0c\x1b[?25h\x1b[?7h\x1b[H\x1b[2J\x1b[?1049l";
  }
  return "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
}
