// The bytes that bring a VT/ANSI terminal from showing one grid to showing
// another: pure, so a frame can be checked byte by byte.
//
// Each row that changed gets one cursor-positioning escape and then its cells
// from the first changed one to the last, with an SGR escape wherever the
// attribute changes (and the cursor placed again after a character that the
// terminal draws wider or narrower than one cell). The PC colours map to the 16 SGR colours (the bright
// ones by the 90-97 codes), blink to SGR 5; on a monochrome screen bright,
// reverse and underline take their places. The cells' characters are sent
// in UTF-8, the control characters as code page 437's glyphs (AppendShown in
// platform/cell_grid.h). Only the part of the grid the terminal can show is
// drawn.
#pragma once

#include <string>

#include "platform/cell_grid.h"
#include "platform/terminal.h"

struct FrameSetup {
  int rows = 25;          // rows and columns the terminal shows
  int columns = 80;
  bool colours = true;    // false: monochrome attributes
  bool linuxConsole = false;  // cursor shapes by the Linux console's own escape
  bool full = false;      // redraw everything: the terminal's contents are unknown
};

// The SGR escape of a PC attribute.
std::string SgrOf(std::uint8_t attribute, bool colours);

// The cursor shape as the terminal can show it.
enum class CursorLook { kHidden, kUnderline, kBlock };
CursorLook LookOf(std::uint16_t shape);

std::string DrawFrame(const CellGrid& before, const Cursor& cursorBefore, const CellGrid& after,
                      const Cursor& cursorAfter, const FrameSetup& setup);

// What gives a terminal back as it was: plain attributes, the cursor seen in
// its own shape, line wrap on, the ordinary screen.
std::string RestoreSequence(bool linuxConsole);
