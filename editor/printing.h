// Formatting a matrix for printing: the staircase of the matrix screen cut
// into pages of L lines of at most W characters. The columns are taken in
// vertical strips of B = (W - longest name - 1) div w columns, left to right;
// each strip runs from its first row (one below its first column) down to
// the last row, over as many pages as it needs. A page is a heading line and
// at most L - 1 matrix rows; a line holding only a form feed (0Ch) follows
// every page but the last. Lines end with CR LF.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_state.h"

class TextWriter;

// Asks for the lines per page and the width of lines (default 60 each) in a
// window and writes the file. Answers false, writing nothing, when the page
// would have fewer than 5 or more than 255 lines, or the strips fewer than 2
// or more than 255 columns, or when the file cannot be written (the status
// line then says why, with a beep; an earlier copy stays as it was). The
// block on screen is left as it was.
bool FormatForPrinting(EditorState& state, const std::string& fileName, int cellWidth);

// A number of at most three digits typed with echo; Backspace takes back a
// digit, a leading 0 takes no more, Enter ends it. The default when no digit
// was typed.
std::int32_t ReadNumber(TextScreen& screen, std::int32_t defaultValue);

// One page from the corner (pageRow, pageColumn), strips of stripColumns
// columns, at most lines - 1 rows; moves the corner to the next page, or
// sets done when this page held the matrix's last cell.
void WritePage(const EditorState& state, TextWriter& file, int lines, int stripColumns,
               int cellWidth, int& pageRow, int& pageColumn, bool& done);
