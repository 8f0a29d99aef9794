// The text screen of the suite's two full-screen programs, the matrix editor
// and the similarity program: a grid of character cells written directly,
// framed boxes, pop-up windows that give back what they covered, yes/no
// questions, beeps, and keys with their scan codes; and beside it the
// console, which writes at the cursor in its current text attribute.
//
// A cell holds one character (platform/characters.h: a letter with its
// combining marks): texts are UTF-8 and take a cell a character, whatever
// their bytes. The frames are the PC's box lines of code page 437.
//
// Coordinates are 1-based, row 1 at the top, column 1 at the left. A cell is
// addressed by its number, (row - 1) * 80 + (column - 1), whatever width the
// terminal has: a text that runs past column 80 goes on at column 1 of the
// next row, and nothing clips at the screen's edges. Only what lies outside
// the whole grid is dropped, so no write can reach beyond it. Heights and
// widths are counts of at most 255 (larger ones count as 255).
//
// Attributes are PC text attributes (bits 0-3 foreground, 4-6 background,
// 7 blink). An attribute parameter of type std::int16_t takes kKeepAttr (-1):
// the cells then keep the attributes they have.
//
// Each operation shows its result at once, as writes into video memory do.
// DeferDrawing gathers the writes of a whole redraw into one frame.
//
// A run: main hands the driver the real terminal (platform/program.h),
//   int main(int argc, char** argv) { return ProgramMain(argc, argv, RunFenked); }
// and the driver,
//   int RunFenked(const Arguments& arguments, const Machine& machine, Console& console) {
//     TextScreen screen(console.terminal);
//     InitScreen(screen);
//     ...
// The screen is given back to the terminal when `screen` goes out of scope or by
// CloseScreen; since it lives inside the driver, an I/O error unwinding
// through it gives the terminal back before RunProgram reports the error.
// What the console left on the screen (the closing lines) then stays on the
// terminal. While the screen is up, all output must go through these
// operations, none straight to std::cout. Tests hand the driver a
// ScriptedTerminal instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/terminal.h"
#include "platform/text_encoding.h"

constexpr std::string_view kWrongVideoMode = "Wrong video mode !  Halting...";

constexpr std::int16_t kKeepAttr = -1;

// Frame styles: the six characters top-left corner, horizontal line,
// top-right corner, vertical line, bottom-right corner, bottom-left corner.
constexpr int kBlankFrame = 0;         // blanks
constexpr int kSingleFrame = 1;        // DA C4 BF B3 D9 C0
constexpr int kDoubleFrame = 2;        // C9 CD BB BA BC C8, the one every window of the suite uses
constexpr int kDoubleSingleFrame = 3;  // D5 CD B8 B3 BE D4: double horizontal, single vertical
constexpr int kSingleDoubleFrame = 4;  // D6 C4 B7 BA BD D3: single horizontal, double vertical

struct TextScreen {
  explicit TextScreen(Terminal& terminal);
  ~TextScreen();
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  // Set by InitScreen:
  //                  modes 2 and 3                 mode 7 (monochrome)
  //   normalAttr     0Eh yellow on black           0Eh bright
  //   boxAttr        0Eh                           0Eh
  //   alertAttr      4Fh bright white on red       0Fh bright
  //   highlightAttr  2Fh bright white on green     70h reverse
  //   hotKeyAttr     7Fh bright white on grey      70h reverse
  //   cursorHidden   01h                           01h
  //   cursorLine     76h (scan lines 6 to 7)       CBh (scan lines 11 to 12)
  std::uint8_t videoMode = 0;
  std::uint8_t screenRows = 25;     // the terminal's rows
  std::uint8_t screenColumns = 80;  // the terminal's columns, at most the grid's 80
  std::uint8_t normalAttr = 0x0E;   // ordinary text, the key bar's labels, prompts
  std::uint8_t boxAttr = 0x0E;      // pop-up windows: frame, fill and text
  std::uint8_t alertAttr = 0x4F;    // a warning prompt
  std::uint8_t highlightAttr = 0x2F;  // the selected cell, a value being typed, window titles
  std::uint8_t hotKeyAttr = 0x7F;   // the key names of the key bar
  std::uint16_t cursorAtStart = 0x76;  // the cursor shape when the program started
  std::uint16_t cursorHidden = 0x01;
  std::uint16_t cursorLine = 0x76;
  // The cell number just after the last text of WriteAt or WriteHot.
  std::uint16_t lastPos = 0;

  // The console's current text attribute: console output is written in it.
  std::uint8_t textAttr = 0x07;

  // The screen's cells and the hardware cursor.
  CellGrid grid;
  Cursor cursor;

  // Kept by the operations below.
  Terminal& terminal;
  bool up = false;          // InitScreen has taken the terminal over
  bool dirty = false;       // the grid or the cursor changed since they were last shown
  int deferDepth = 0;
  bool scanPending = false;  // the console's ReadKey owes the scan code of an extended key
  std::uint8_t pendingScan = 0;
};

// Gathers what the operations of a block draw into one frame, shown when the
// block ends (or before, when the program waits for a key or for time).
class DeferDrawing {
 public:
  explicit DeferDrawing(TextScreen& screen);
  ~DeferDrawing();
  DeferDrawing(const DeferDrawing&) = delete;
  DeferDrawing& operator=(const DeferDrawing&) = delete;

 private:
  TextScreen& screen_;
};

// Reads the video mode and the screen's size. On a mode other than 2, 3 or 7
// (the output or input is not a terminal, or TERM is "dumb") it writes
// "Wrong video mode !  Halting..." and a line end and halts the program with
// exit code 1 (HaltProgram), the terminal untouched. Else it sets the fields
// above for the mode and takes the terminal over: a blank screen, the cursor
// at row 1, column 1.
void InitScreen(TextScreen& screen);

// Whether the terminal has a screen that InitScreen takes (a video mode of
// 2, 3 or 7), asked without touching it: a program that can run without its
// screen (FENKLPP) asks before it starts.
bool HasTextScreen(Terminal& terminal);

// Gives the terminal back (also done when the screen goes out of scope).
void CloseScreen(TextScreen& screen);

// The hardware cursor.
void GotoRC(TextScreen& screen, int row, int column);
void WhereRC(const TextScreen& screen, int& row, int& column);
std::uint16_t GetCursorShape(const TextScreen& screen);
void SetCursorShape(TextScreen& screen, std::uint16_t shape);
// GotoRC(lastPos div 80 + 1, lastPos mod 80 + 1): just after the last text written.
void CursorToLastPos(TextScreen& screen);

// Direct writes into the cells. A character given as a code point ('O', '-').
void PutCell(TextScreen& screen, int row, int column, std::int16_t attr, char32_t character);
// The text into consecutive cells from (row, column), a character a cell;
// lastPos := the start cell's number + the text's length in characters.
void WriteAt(TextScreen& screen, int row, int column, std::int16_t attr, std::string_view text);
// The text in two alternating attributes, starting with attr1: a tilde not
// followed by another tilde takes no cell and switches the attribute; any
// other character, a tilde followed by a tilde included, takes the next cell.
// lastPos := the start cell's number + the text's whole length, tildes
// included. "~ F1 ~ Help" shows " F1 " in attr2 and " Help" in attr1.
void WriteHot(TextScreen& screen, int row, int column, std::uint8_t attr1, std::uint8_t attr2,
              std::string_view text);
// The height x width cells from (row, column): the character, and attr
// unless it is kKeepAttr. Nothing when height or width is 0.
void FillBox(TextScreen& screen, int row, int column, int height, int width, std::int16_t attr,
             char32_t character);
// The attribute of every cell of the rectangle; the characters stay.
void SetAttr(TextScreen& screen, int row, int column, int height, int width, std::uint8_t attr);
// The rectangle's cells, row by row, into the buffer (height x width cells),
// and back. RestoreRect writes no more cells than the buffer holds.
void SaveRect(const TextScreen& screen, int row, int column, int height, int width,
              std::vector<Cell>& buffer);
void RestoreRect(TextScreen& screen, int row, int column, int height, int width,
                 const std::vector<Cell>& buffer);
// A frame in the given style, in attr, one cell outside the interior
// rectangle (top, left, height, width) on every side; a fill character other
// than 0 fills the interior first. Height 0 draws nothing at all; width 0
// only the two vertical sides. The frame's characters go through WriteAt, so
// lastPos ends after the last corner. A style outside 0 .. 4 draws blanks.
void DrawBox(TextScreen& screen, int top, int left, int height, int width, std::uint8_t attr,
             int style, char32_t fill);

// A pop-up window: its frame lies one cell outside its interior on every side.
struct Window {
  int top = 1;         // first row of the interior
  int left = 1;        // first column of the interior
  int height = 0;      // rows of the interior
  int width = 0;       // columns of the interior
  int style = kDoubleFrame;
  std::uint8_t attr = 0x0E;  // frame and fill
  int line = 1;        // the row at which WindowLine writes next
  int textColumn = 2;  // where window text starts: left + 1
  char32_t fill = U' ';  // 0 leaves the interior as it was
  bool isOpen = false;
  std::vector<Cell> saved;  // the cells under the window and its frame while it is open
};

// line := top, textColumn := left + 1, closed, nothing saved.
void InitWindow(Window& window, int top, int left, int height, int width, std::uint8_t attr,
                int style, char32_t fill);
// Saves the (height + 2) x (width + 2) cells under the window and its frame,
// then draws it. Opening an open window draws it again and keeps what it saved.
void OpenWindow(TextScreen& screen, Window& window);
// Puts back exactly the cells the window covered. Overlapping windows are
// closed in the reverse order of opening, so each puts back what it found.
void CloseWindow(TextScreen& screen, Window& window);
// While the window is open: WriteAt(line, textColumn, attr, text), then the
// next line (WindowLine) or the same (WindowText).
void WindowLine(TextScreen& screen, Window& window, std::int16_t attr, std::string_view text);
void WindowText(TextScreen& screen, const Window& window, std::int16_t attr, std::string_view text);

// Asks "prompt (y/n)" (the yes and no letters as given) in a one-line window
// centred on the screen, with the line cursor just after the question, and
// waits for one of the two letters, in either case; every other key is
// ignored. True for the yes letter. The window is closed and the cursor shape
// put back before it returns.
bool AskYesNo(TextScreen& screen, std::string_view prompt, std::uint8_t attr, char yes, char no);
// The window of that question, with one-letter answers, fits the screen.
bool QuestionFits(const TextScreen& screen, std::string_view prompt);

// Tones of 1600 Hz and 400 Hz for 100 ms (on a terminal: the bell, then the wait).
void Beep(TextScreen& screen);
void LowBeep(TextScreen& screen);
// Waits round(milliseconds x 1000) microseconds, a 32-bit count.
void WaitMs(TextScreen& screen, double milliseconds);
// Waits for a key; its character and scan code as the PC's enhanced keyboard
// service gives them: character 0 for a function, cursor or Alt key (Up
// 00h 48h, F1 00h 3Bh, Alt-X 00h 2Dh), else the character with the key's
// scan code ("y" 79h 15h, Enter 0Dh 1Ch, Esc 1Bh 01h).
Key GetKey(TextScreen& screen);
// The same, but a change of the terminal's size that comes first is answered
// instead: false, no key; screenRows and screenColumns then hold the new
// size and the grid is blank at that size, for the caller to draw again.
bool GetKeyOrResize(TextScreen& screen, Key& key);

// The window and its frame lie inside the screen: a caller that would open
// it on a smaller screen says so instead.
bool WindowFits(const TextScreen& screen, const Window& window);

// The console. Before InitScreen and after CloseScreen its output goes line
// by line to the terminal and clearing does nothing; while the screen is up
// it writes into the grid at the hardware cursor in textAttr, moving the
// cursor on: past column 80 to the next row, past the last row by scrolling
// the screen up. "\n" ends a line (column 1 of the next row), "\r" goes to
// column 1, "\b" one column back (erasing nothing), "\a" rings the bell;
// every other character takes a cell, but a combining mark written on its
// own goes onto the cell before the cursor, over the letter it follows.
void WriteText(TextScreen& screen, std::string_view text);
// The text, then a line end.
void WriteLine(TextScreen& screen, std::string_view text = {});
// Blanks in textAttr everywhere; the cursor to row 1, column 1.
void ClearScreen(TextScreen& screen);
// Blanks in textAttr from the cursor to column 80; the cursor stays.
void ClearToEndOfLine(TextScreen& screen);
// A key is waiting to be read.
bool KeyPressed(TextScreen& screen);
// A key's character; an extended key (character 0) comes as 0, and its scan
// code at the next call.
std::uint8_t ReadKey(TextScreen& screen);
// A line typed with echo and editing: Backspace takes back the last
// character (a letter with its marks), Esc the whole line, Enter ends it (and
// the console's line); other control keys and extended keys are ignored, and
// characters beyond `limit` are not taken (a combining mark is, with its
// letter). For a file in code page 437 a character the code page lacks is
// refused with a beep; for the other encodings every character is taken.
std::string ReadLine(TextScreen& screen, std::size_t limit = 255,
                     TextEncoding encoding = TextEncoding::kUtf8);
