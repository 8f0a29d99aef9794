#include "editor/matrix_screen.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/plain_text.h"

namespace {

constexpr std::string_view kEditingTitle = "Editing ";
constexpr std::string_view kViewingTitle = "Viewing ";
// The tildes take no screen column: they switch between the normal and the hot-key attribute, so "
// F1 " stands out and " Help" does not.
constexpr std::string_view kEditingKeys =
    "~ F1 ~ Help  ~ F2 ~ Save  ~ F9 ~ configure keyboard ~ Alt-X ~ Exit ";
constexpr std::string_view kViewingKeys = "~ F1 ~ Help  ~ F9 ~ configure keyboard ~ Alt-X ~ Exit ";

constexpr int kHeadingRow = 4;
constexpr int kFirstMatrixScreenRow = 5;
// The title, the status line, the prompt line, the heading, and the key bar
// with the two rows above it.
constexpr int kRowsBesideMatrix = 7;
constexpr std::size_t kAbbreviation = 3;
// What does not fit, the rows and the columns it needs.
constexpr std::string_view kTooSmallFor = "The screen is too small for {}: it needs {} rows and {} columns";
constexpr std::string_view kQuestionWindow = "the question";
// The file, why.
constexpr std::string_view kNotWritten = "{} could not be written: {}";

constexpr int kCtrlSteps = 10;

// The first three characters of the name, right-aligned.
std::string Abbreviated(const std::string& name, int width) {
  return RightAligned(FirstCharacters(name, kAbbreviation), width);
}

}  // namespace

int SelectedScreenRow(const EditorState& state) {
  return kFirstMatrixScreenRow + state.row - state.firstRow;
}

int SelectedScreenColumn(const EditorState& state) {
  // With firstColumn 21, column 39 starts at (39 - 21) * 4 + 1 = 73.
  return (state.column - state.firstColumn) * kCellWidth + 1;
}

std::string ColumnHeading(const LanguageNames& names, int first, int last, int firstRow,
                          int width) {
  int end = last;
  // Needs first < firstRow. For columns 1 to 19 over first row 6 the heading stops at column 5:
  // four short names, then the fifth in full, since nothing stands to its right. If last is just
  // firstRow - 1, its name is shortened like the others.
  const bool endsWithName = end >= firstRow;
  if (endsWithName) end = firstRow - 1;
  std::string text;
  for (int j = first; j < end; ++j) text += Abbreviated(names[j], width);
  text += endsWithName ? RowEnd(names[end], true, width) : Abbreviated(names[end], width);
  return text;
}

std::string RowEnd(const std::string& name, bool reachesDiagonal, int width) {
  // Counts characters, not bytes, so that names beyond ASCII line up. In width 4, "Be" gets two
  // blanks and "Gamma" one; max keeps a long name off the value before it.
  const int blanks =
      reachesDiagonal ? std::max(1, width - static_cast<int>(CharacterCount(name))) : 1;
  return std::string(static_cast<std::size_t>(blanks), ' ') + name;
}

void InitView(EditorState& state) {
  TextScreen& screen = state.screen;
  screen.textAttr = screen.normalAttr;
  SetCursorShape(screen, screen.cursorHidden);
  std::size_t longest = 0;
  for (int i = 1; i <= Languages(state); ++i) {
    longest = std::max(longest, CharacterCount(state.names[i]));
  }
  // Every row ends with a whole name, so the longest one and the blank before it are taken off the
  // width first: 80 columns and a name of 20 leave (80 - 20 - 1) / 4 = 14 columns of cells.
  state.maxNameLength = CheckedInt16(static_cast<std::int32_t>(longest));
  // A terminal too small for one row or one column of cells still gets one
  // of each, so that the selected cell always has a place.
  state.visibleColumns =
      CheckedInt16(std::max(1, (screen.screenColumns - state.maxNameLength - 1) / kCellWidth));
  state.visibleRows = CheckedInt16(std::max(1, screen.screenRows - kRowsBesideMatrix));
}

void DrawScreen(EditorState& state, int a, int b) {
  TextScreen& screen = state.screen;
  const int n = Languages(state);
  DeferDrawing oneFrame(screen);
  ClearScreen(screen);
  WriteText(screen, state.editable ? kEditingTitle : kViewingTitle);
  WriteText(screen, state.baseName + state.extension);
  WriteHot(screen, screen.screenRows, 1, screen.normalAttr, screen.hotKeyAttr,
           state.editable ? kEditingKeys : kViewingKeys);

  // The corner must lie below the diagonal, where the cells are. Equal arguments become the cell
  // one row down, and min and max accept the two in either order, as Redisplay and ScrollTo pass
  // them.
  if (a == b) b = a + 1;
  state.firstColumn = CheckedInt16(std::min(a, b));
  state.firstRow = CheckedInt16(std::max(a, b));
  // Row n is the last row and n - 1 the last column of the triangle. If languages were deleted,
  // lastRow can fall below the selected row or even firstRow, which NeedsScroll then notices.
  state.lastRow = CheckedInt16(std::min(state.firstRow + state.visibleRows - 1, n));
  state.lastColumn = CheckedInt16(std::min(state.firstColumn + state.visibleColumns - 1, n - 1));

  GotoRC(screen, kHeadingRow, 1);
  WriteText(screen, ColumnHeading(state.names, state.firstColumn, state.lastColumn, state.firstRow,
                                  kCellWidth));

  for (int i = state.firstRow; i <= state.lastRow; ++i) {
    const int screenRow = kFirstMatrixScreenRow + i - state.firstRow;
    // Not clipped to n - 1 here, as the diagonal does that: row i stops at i - 1 at the latest.
    // With 19 columns from column 1, row 19 stops at 18 and pads its name, while row 22 stops at
    // 19 and puts one blank before it.
    int end = state.firstColumn + state.visibleColumns - 1;
    const bool reachesDiagonal = i - 1 < end;
    if (reachesDiagonal) end = i - 1;
    for (int j = state.firstColumn; j <= end; ++j) {
      WriteAt(screen, screenRow, (j - state.firstColumn) * kCellWidth + 1, kKeepAttr,
              RightAligned(state.matrix.Cell(i, j), kCellWidth));
    }
    CursorToLastPos(screen);
    WriteText(screen, RowEnd(state.names[i], reachesDiagonal, kCellWidth));
  }
}

void ShowStatus(EditorState& state) {
  TextScreen& screen = state.screen;
  DeferDrawing oneFrame(screen);
  GotoRC(screen, kStatusRow, 1);
  WriteText(screen, state.names[state.row] + " (" + std::to_string(state.row) + "), " +
                        state.names[state.column] + " (" + std::to_string(state.column) +
                        "): " + std::to_string(state.matrix.Cell(state.row, state.column)) + "%");
  // Clears what a longer status left behind. It has to come before the deleted name is written, or
  // it would wipe that too.
  ClearToEndOfLine(screen);
  if (state.deletedIndex > 0) {
    // The brackets add two columns to the name: on 80 columns a name of 5 starts at 74, and its 7
    // characters end exactly at the right edge.
    GotoRC(screen, kStatusRow,
           screen.screenColumns - static_cast<int>(CharacterCount(state.deletedName)) - 1);
    WriteText(screen, "[" + state.deletedName + "]");
  }
  // Recolours the cell without rewriting its text, so the block must already be drawn and contain
  // the selected cell.
  SetAttr(screen, SelectedScreenRow(state), SelectedScreenColumn(state), 1, kCellWidth,
          screen.highlightAttr);
  GotoRC(screen, SelectedScreenRow(state), SelectedScreenColumn(state) + 1);
}

void ShowMessage(EditorState& state, int row, std::string_view text) {
  TextScreen& screen = state.screen;
  DeferDrawing oneFrame(screen);
  // Cut by characters: a name beyond ASCII keeps its letters whole.
  const std::string_view shown = FirstCharacters(text, screen.screenColumns);
  FillBox(screen, row, 1, 1, kGridColumns, screen.normalAttr, ' ');
  WriteAt(screen, row, 1, screen.normalAttr, shown);
}

void ShowNotWritten(EditorState& state, const IoFailure& failure) {
  Beep(state.screen);
  ShowMessage(state, kStatusRow,
              fmt::format(kNotWritten, failure.fileName, FailureReason(failure)));
}

namespace {

// On the status line, and on the prompt line below it for what does not fit
// a narrow screen (broken at a blank).
void SayTooSmall(EditorState& state, std::string_view what, int rows, int columns) {
  Beep(state.screen);
  const std::string text = fmt::format(kTooSmallFor, what, rows, columns);
  const std::size_t width = state.screen.screenColumns;
  std::size_t cut = text.size();
  if (cut > width) {
    cut = text.rfind(' ', width);
    if (cut == std::string::npos) cut = width;
  }
  ShowMessage(state, kStatusRow, std::string_view(text).substr(0, cut));
  const std::size_t rest = std::min(text.size(), cut + 1);
  if (rest < text.size()) ShowMessage(state, kPromptRow, std::string_view(text).substr(rest));
}

}  // namespace

bool RoomForWindow(EditorState& state, const Window& window, std::string_view what) {
  if (WindowFits(state.screen, window)) return true;
  // The frame's last row and column.
  SayTooSmall(state, what, window.top + window.height, window.left + window.width);
  return false;
}

bool RoomForQuestion(EditorState& state, std::string_view prompt) {
  if (QuestionFits(state.screen, prompt)) return true;
  // The question's window is centred: from 6 rows on it stands clear of the
  // edges, and it needs the question (the prompt and " (y/n)") with its
  // frame and a margin: 10 columns beside it.
  constexpr int kQuestionRows = 6;
  constexpr int kBesideTheQuestion = 10;
  // The 6 is the length of " (y/n)": a prompt of 24 characters makes a question of 30 and asks for
  // 40 columns.
  const int question = static_cast<int>(CharacterCount(prompt)) + 6;
  SayTooSmall(state, kQuestionWindow, kQuestionRows, question + kBesideTheQuestion);
  return false;
}

void Resized(EditorState& state) {
  state.typedDigits = 0;
  state.typedValue = 0;
  DeferDrawing oneFrame(state.screen);
  InitView(state);
  DrawScreen(state, state.firstColumn, state.firstRow);
  // Tested after DrawScreen, which has just set lastRow and lastColumn for the new size. If the
  // block stays, the status line and highlight are left for a later ShowStatus.
  if (NeedsScroll(state)) ScrollTo(state);
}

void Unhighlight(EditorState& state) {
  state.typedDigits = 0;
  state.typedValue = 0;
  // Writes the stored value over the cell, which also removes digits typed there. The place comes
  // from state.row and state.column, so this must run before they change.
  WriteAt(state.screen, SelectedScreenRow(state), SelectedScreenColumn(state),
          state.screen.normalAttr,
          RightAligned(state.matrix.Cell(state.row, state.column), kCellWidth));
}

void Redisplay(EditorState& state) {
  DeferDrawing oneFrame(state.screen);
  InitView(state);
  DrawScreen(state, state.firstColumn, state.firstRow);
  // A deletion, or a longer name that leaves room for fewer columns, can
  // leave the selected cell outside the block just drawn; then the block
  // follows the cell, so that the highlight and typed digits stay in sight.
  if (NeedsScroll(state)) {
    ScrollTo(state);
  } else {
    ShowStatus(state);
  }
}

void Move(EditorState& state, int rowStep, int columnStep) {
  const int n = Languages(state);
  int row = state.row + rowStep;
  int column = state.column + columnStep;
  // First each index is held to its own range, 2 to n and 1 to n - 1; only then is the pair put
  // below the diagonal. That order keeps column + 1 and row - 1 further down within range.
  if (row > n) {
    row = n;
  } else if (row < 2) {
    row = 2;
  }
  if (column > n - 1) {
    column = n - 1;
  } else if (column < 1) {
    column = 1;
  }
  // A step across the diagonal lands on the mirrored cell, which joins the same two languages: (5,
  // 6) becomes (6, 5).
  if (row < column) {
    std::swap(row, column);
  } else if (row == column) {
    // A step right onto the diagonal goes one row further down, a step up
    // onto it one column further left.
    if (columnStep > 0) {
      row = column + 1;
    } else if (rowStep < 0) {
      column = row - 1;
    }
  }
  state.row = CheckedInt16(row);
  state.column = CheckedInt16(column);
}

bool NeedsScroll(const EditorState& state) {
  return state.row < state.firstRow || state.row > state.lastRow ||
         state.column < state.firstColumn || state.column > state.lastColumn;
}

void ScrollTo(EditorState& state) {
  DeferDrawing oneFrame(state.screen);
  // Puts the cell in the last visible row and column: for (40, 39) with 18 rows and 19 columns the
  // block starts at row 23, column 21.
  const int firstColumn = std::max(1, state.column - state.visibleColumns + 1);
  int firstRow = state.row - state.visibleRows + 1;
  // Near the top the row would start on or above the diagonal: for (5, 4) with 18 rows it comes to
  // -12 and is raised to 2. The cell stays in sight, as its row is at least firstColumn + 1.
  if (firstRow <= firstColumn) firstRow = firstColumn + 1;
  DrawScreen(state, firstRow, firstColumn);
  ShowStatus(state);
}

void MovementKey(EditorState& state, std::uint8_t scanCode) {
  // Comes before the switch because the old position is needed. A key that is no movement drops
  // the typed digits too.
  Unhighlight(state);
  const int n = Languages(state);
  switch (scanCode) {
    case kUp:
      Move(state, -1, 0);
      break;
    case kDown:
      Move(state, +1, 0);
      break;
    case kLeft:
      Move(state, 0, -1);
      break;
    case kRight:
      Move(state, 0, +1);
      break;
    case kHome:
      Move(state, 0, 1 - state.column);
      break;
    case kEnd:
      // Leads to column row - 1, the last cell of the row; PgUp likewise leads to row column + 1,
      // the top of the column.
      Move(state, 0, state.row - state.column - 1);
      break;
    case kPgUp:
      Move(state, state.column - state.row + 1, 0);
      break;
    case kPgDn:
      Move(state, n - state.row, 0);
      break;
    case kCtrlUp:
      // Single steps let the cell turn at the diagonal: from (12, 5) ten steps up pass (6, 5) and
      // (5, 4) and end at (2, 1). One step of -10 would give (2, 5), swapped to (5, 2).
      for (int i = 0; i < kCtrlSteps; ++i) Move(state, -1, 0);
      break;
    case kCtrlDown:
      for (int i = 0; i < kCtrlSteps; ++i) Move(state, +1, 0);
      break;
    case kCtrlLeft:
      for (int i = 0; i < kCtrlSteps; ++i) Move(state, 0, -1);
      break;
    case kCtrlRight:
      for (int i = 0; i < kCtrlSteps; ++i) Move(state, 0, +1);
      break;
    default:
      break;
  }
}
