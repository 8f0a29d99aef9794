// The matrix screen: the lower triangle of the matrix as a staircase, each
// row i holding the values of language i against languages 1 .. i - 1 and
// ending with its name, so that the names stand along the diagonal. A block
// of the staircase fills the screen; the selected cell is highlighted and
// the status line names the two languages it joins and their value.
//
//   row 1                 "Editing " or "Viewing ", then the file name
//   row 2                 the status line; at its right end "[name]" of a kept deleted language
//   row 3                 prompts (delete)
//   row 4                 the column heading
//   rows 5 ..             matrix rows firstRow .. lastRow
//   last row              the key bar
//
// Matrix row i stands on screen row 5 + i - firstRow; matrix column j takes
// the four screen columns from (j - firstColumn) * 4 + 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "platform/io_error.h"

constexpr int kStatusRow = 2;
constexpr int kPromptRow = 3;

// Where the selected cell stands on screen: its row, and its first column.
int SelectedScreenRow(const EditorState& state);
int SelectedScreenColumn(const EditorState& state);

// The heading over the columns first .. last of a block whose first row is
// firstRow: the first three characters of each name right-aligned in the
// cell width; when the block reaches the diagonal, the heading stops at
// column firstRow - 1 and ends with that language's whole name.
std::string ColumnHeading(const LanguageNames& names, int first, int last, int firstRow, int width);

// What follows a row's last value: its name after max(1, width - length)
// blanks when the row reaches its diagonal, else after one blank.
std::string RowEnd(const std::string& name, bool reachesDiagonal, int width);

// Screen capacity and text settings, before every full redraw.
void InitView(EditorState& state);
// Clears the screen and draws all but the status line, the block's corner
// taken from a and b (the larger is the first row, the smaller the first
// column).
void DrawScreen(EditorState& state, int a, int b);
// The status line and the highlight of the selected cell.
void ShowStatus(EditorState& state);
// A message on a row of its own (the status line, the prompt line) in the
// normal attribute, cut at the screen's right edge, the rest of the row
// cleared. It stays until the row is written again.
void ShowMessage(EditorState& state, int row, std::string_view text);
// A file that could not be written: a beep, and the status line names it
// and says why ("M.PC could not be written: the disk is full").
void ShowNotWritten(EditorState& state, const IoFailure& failure);
// Whether the window fits the screen; when it does not, the status line
// says so, naming what the window is for, with a beep.
bool RoomForWindow(EditorState& state, const Window& window, std::string_view what);
// The same for the question of AskYesNo with this prompt.
bool RoomForQuestion(EditorState& state, std::string_view prompt);
// After the terminal took a new size: the block on screen is drawn again at
// that size, moved where the selected cell would fall outside it; typed
// digits are dropped.
void Resized(EditorState& state);
// The selected cell in the normal attribute again; typed digits dropped.
void Unhighlight(EditorState& state);
// InitView, DrawScreen at the same block, ShowStatus.
void Redisplay(EditorState& state);

// Moves the selected cell by the steps and keeps it inside the triangle.
void Move(EditorState& state, int rowStep, int columnStep);
// The selected cell lies outside the block on screen.
bool NeedsScroll(const EditorState& state);
// A block that shows the selected cell in its last visible row and column,
// as far as the triangle allows; drawn, with the status line.
void ScrollTo(EditorState& state);

// The movement keys (character 0), by scan code.
constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
constexpr std::uint8_t kHome = 0x47, kEnd = 0x4F, kPgUp = 0x49, kPgDn = 0x51;
constexpr std::uint8_t kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlLeft = 0x73, kCtrlRight = 0x74;

// A movement key (character 0, this scan code): Unhighlight, then the move
// (none for a key that is no movement). The caller ends its key loop.
void MovementKey(EditorState& state, std::uint8_t scanCode);
