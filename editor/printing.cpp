/*
 * Writes the matrix's triangle to a text file cut into pages. FormatForPrinting asks in a window
 * for lines and width through ReadNumber, turns the width into a number of matrix columns, then
 * calls WritePage until it reports the end. The page's row and column belong to the caller and
 * carry the position from one page to the next.
 */
#include "editor/printing.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "editor/matrix_screen.h"
#include "platform/io_error.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

constexpr std::int32_t kDefaultSize = 60;
constexpr std::string_view kFormatTo = " Format to: {} ";
constexpr std::string_view kLinesPerPage = " Lines per page (default: 60): ";
constexpr std::string_view kWidthOfLines = " Width of lines (default: 60): ";
constexpr std::string_view kDone = "  Done  ";
constexpr double kDoneMs = 1000;
constexpr std::string_view kFormFeed = "\f";
constexpr std::string_view kWindowFor = "formatting";

// These limits also keep the page loop moving: with 1 line or 0 columns WritePage would leave its
// position unchanged and never finish. The column limits count matrix columns, not characters.
constexpr int kFewestLines = 5;
constexpr int kMostLines = 255;
constexpr int kFewestColumns = 2;
constexpr int kMostColumns = 255;
constexpr int kMostDigits = 3;

constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kBackspace = 0x08;

}  // namespace

// Enter alone gives the default, but a typed 0 counts as a digit and is returned as 0. Range
// checks are left to the caller.
std::int32_t ReadNumber(TextScreen& screen, std::int32_t defaultValue) {
  int digits = 0;
  std::int32_t value = 0;
  while (true) {
    const std::uint8_t c = ReadKey(screen);
    if (c == kEnter) break;
    if (c == 0) {
      // The scan code must be consumed here, or the next pass could take it for a digit or Enter.
      ReadKey(screen);  // an extended key is one key, and no digit
    } else if (c == kBackspace) {
      if (digits > 0) {
        value /= 10;
        --digits;
        WriteText(screen, "\b \b");
      }
    } else if (IsDigit(static_cast<char>(c))) {
      // After a leading 0 further digits are ignored until Backspace removes it.
      if (digits == 0 || (digits < kMostDigits && value > 0)) {
        value = value * 10 + (c - '0');
        ++digits;
        WriteText(screen, std::string(1, static_cast<char>(c)));
      }
    }
  }
  return digits > 0 ? value : defaultValue;
}

// Pages run down one strip of columns, then start the next strip just below its diagonal. With 10
// languages, 5 lines and 4 columns, the strips start at (2, 1), (6, 5) and (10, 9) and take 3, 2
// and 1 pages.
void WritePage(const EditorState& state, TextWriter& file, int lines, int stripColumns,
               int cellWidth, int& pageRow, int& pageColumn, bool& done) {
  const int n = Languages(state);
  file.WriteLine(
      ColumnHeading(state.names, pageColumn, pageColumn + stripColumns - 1, pageRow, cellWidth));
  // The heading uses one of the page's lines, so lines - 1 rows remain.
  const int last = std::min(pageRow + lines - 2, n);
  int end = pageColumn;
  for (int i = pageRow; i <= last; ++i) {
    end = pageColumn + stripColumns - 1;
    const bool reachesDiagonal = i - 1 < end;
    if (reachesDiagonal) end = i - 1;
    std::string line;
    for (int j = pageColumn; j <= end; ++j) {
      line += RightAligned(state.matrix.Cell(i, j), cellWidth);
    }
    line += RowEnd(state.names[i], reachesDiagonal, cellWidth);
    file.WriteLine(line);
  }
  // Only row n can end at column n - 1, so this holds just on the last strip's last page.
  done = end == n - 1;
  if (done) return;
  if (last < n) {
    pageRow = last + 1;
  } else {
    pageColumn = end + 1;
    pageRow = pageColumn + 1;
  }
}

bool FormatForPrinting(EditorState& state, const std::string& fileName, int cellWidth) {
  TextScreen& screen = state.screen;
  int cursorRow = 1;
  int cursorColumn = 1;
  WhereRC(screen, cursorRow, cursorColumn);
  Window window;
  InitWindow(window, 2, 8, 4, 40, screen.boxAttr, kDoubleFrame, ' ');
  if (!RoomForWindow(state, window, kWindowFor)) return false;
  SetCursorShape(screen, screen.cursorLine);
  const std::uint8_t textAttr = screen.textAttr;
  screen.textAttr = screen.boxAttr;  // the echo of the numbers, inside the window
  {
    DeferDrawing oneFrame(screen);
    OpenWindow(screen, window);
    WriteAt(screen, 1, 16, screen.highlightAttr, fmt::format(kFormatTo, fileName));
    WriteAt(screen, 3, 9, kKeepAttr, kLinesPerPage);
    CursorToLastPos(screen);
  }
  const std::int32_t lines = ReadNumber(screen, kDefaultSize);
  WriteAt(screen, 4, 9, kKeepAttr, kWidthOfLines);
  CursorToLastPos(screen);
  const std::int32_t width = ReadNumber(screen, kDefaultSize);
  // Leaves room for a blank and the longest name: width 60, names up to 10 and cells of 4 give 49
  // / 4 = 12 columns.
  const int stripColumns = (width - state.maxNameLength - 1) / cellWidth;

  bool wrote = false;
  std::optional<IoFailure> failure;
  // Sizes out of range create no file and show no message; the window closes and the answer is
  // false.
  if (stripColumns >= kFewestColumns && stripColumns <= kMostColumns && lines >= kFewestLines &&
      lines <= kMostLines) {
    TextWriter file;
    if (file.TryCreate(state.outputs, fileName, state.names.encoding)) {
      int pageRow = 2;
      int pageColumn = 1;
      bool done = false;
      while (!done) {
        WritePage(state, file, lines, stripColumns, cellWidth, pageRow, pageColumn, done);
        if (!done) file.WriteLine(kFormFeed);
      }
      wrote = file.TryClose();
    }
    if (wrote) {
      WriteAt(screen, 6, 24, screen.highlightAttr, kDone);
      WaitMs(screen, kDoneMs);
    } else {
      // Kept beyond the writer's scope, so that it can be reported once the window is closed.
      failure = file.Failure();
    }
  }
  DeferDrawing oneFrame(screen);
  CloseWindow(screen, window);
  screen.textAttr = textAttr;
  SetCursorShape(screen, screen.cursorHidden);
  GotoRC(screen, cursorRow, cursorColumn);
  if (failure) {
    // The matrix is not touched: only the copy could not be written.
    failure->fileName = fileName;
    ShowNotWritten(state, *failure);
  }
  return wrote;
}
