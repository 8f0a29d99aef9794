// All that the text screen asks of the host: what kind of screen it is, a
// way to show the cell grid and the hardware cursor, keys, tones and waits,
// and plain console output while no screen is up. Two backends: VtTerminal
// (platform/vt_terminal.h) for a real terminal, ScriptedTerminal
// (platform/scripted_terminal.h) for tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/cell_grid.h"
#include "platform/key_decoder.h"

// The hardware cursor: where it stands (1-based; outside the screen it is
// not seen) and its shape, the start scan line in bits 0-3 and the end scan
// line in bits 4-7 (a start below the end, as 01h, shows no cursor).
struct Cursor {
  int row = 1;
  int column = 1;
  std::uint16_t shape = 0x76;
  bool operator==(const Cursor&) const = default;
};

// What the host says about its screen, in the PC's terms.
struct TerminalFacts {
  std::uint8_t videoMode = 0;  // 3 colour text, 7 monochrome text, 0 no screen the suite can use
  int rows = 25;
  int columns = 80;
  std::uint16_t cursorShape = 0x76;  // the shape in effect before the program draws
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // No side effects: the terminal is left untouched.
  virtual TerminalFacts Probe() = 0;

  // Takes the terminal over for the full screen, and gives it back: Close
  // leaves on the ordinary screen the lines that the grid holds, so what the
  // program last showed (its closing lines) stays visible.
  virtual void Open() = 0;
  virtual void Show(const CellGrid& grid, const Cursor& cursor) = 0;
  virtual void Close(const CellGrid& grid) = 0;

  // Keys, also while no screen is up. A key that can never come (the input
  // has ended) fails as an I/O error; a script that has run out fails the test.
  virtual Key ReadKey() = 0;
  virtual bool KeyWaiting() = 0;
  // As ReadKey, but a change of the terminal's size (since the last time one
  // was answered) comes first: false, no key, and Probe gives the new size.
  virtual bool ReadKeyOrResize(Key& key) = 0;

  // A tone of the given pitch for the given time, then silence.
  virtual void Tone(int hertz, int milliseconds) = 0;
  virtual void Wait(std::int32_t microseconds) = 0;

  // Console output while no screen is up (line by line, LF line ends).
  virtual void WriteConsole(std::string_view text) = 0;
};
