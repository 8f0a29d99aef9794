/*
 * Keeps a text screen as a grid of cells in memory and shows it on a terminal when something has
 * changed. Cell writes drop what lies outside the grid and mark the screen dirty; Present then
 * sends grid and cursor to the terminal, unless a DeferDrawing is alive to gather several changes
 * into one showing. Boxes, windows and questions are built from these writes, while console text
 * follows the cursor, wraps and scrolls. InitScreen has to come first: until then nothing is shown
 * and console text goes straight to the terminal. Functions that wait or sound a tone show pending
 * changes beforehand, even during a deferral.
 */
#include "common/text_screen.h"

#include <algorithm>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "platform/io_error.h"
#include "platform/plain_text.h"
#include "platform/program.h"

namespace {

// One row for each frame style, picked by the style number given to DrawBox; the pieces in a row
// stand in the order of FramePart, so the two must be changed together.
constexpr std::uint8_t kFrames[5][6] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3},
};
enum FramePart { kTopLeft, kHorizontal, kTopRight, kVertical, kBottomRight, kBottomLeft };

constexpr int kLargestCount = 255;

// Cell numbers are formed in 64 bits, so that no row or column a caller
// passes can overflow them; the grid drops what lies outside it.
std::int64_t CellNumber(int row, int column) {
  // Rows and columns count from 1, cells from 0: row 2, column 5 is 1 x 80 + 4 = 84. Only the
  // resulting number is checked against the grid, so column 81 of row 1 is the first cell of row
  // 2.
  return (std::int64_t{row} - 1) * kGridColumns + (std::int64_t{column} - 1);
}

// Brings a height or width into 0 to 255: a negative one draws nothing, and 300 becomes 255, which
// bounds the loops over a rectangle.
int Count(int value) { return std::clamp(value, 0, kLargestCount); }

// The casts of a cell number to 32 bits come after this check, so they cannot lose digits.
bool InsideGrid(const TextScreen& screen, std::int64_t number) {
  return number >= 0 && number < screen.grid.CellCount();
}

void Put(TextScreen& screen, std::int64_t number, std::int16_t attr, char32_t character) {
  if (!InsideGrid(screen, number)) return;
  const auto index = static_cast<std::int32_t>(number);
  // kKeepAttr leaves the cell the attribute it has; of any other value the low byte is taken.
  const std::uint8_t attribute = attr != kKeepAttr ? static_cast<std::uint8_t>(attr & 0xFF)
                                                   : screen.grid.CellAt(index).attribute;
  if (screen.grid.SetCell(index, Cell(character, attribute))) screen.dirty = true;
}

// One character of text (a letter with its marks) into one cell.
void PutCharacter(TextScreen& screen, std::int64_t number, std::int16_t attr,
                  std::string_view character) {
  if (!InsideGrid(screen, number)) return;
  const auto index = static_cast<std::int32_t>(number);
  const std::uint8_t attribute = attr != kKeepAttr ? static_cast<std::uint8_t>(attr & 0xFF)
                                                   : screen.grid.CellAt(index).attribute;
  if (screen.grid.SetCell(index, CellOf(character, attribute))) screen.dirty = true;
}

// Combining marks typed after their letter: they go onto the cell before.
void AddMarks(TextScreen& screen, std::int64_t number, std::string_view marks) {
  if (!InsideGrid(screen, number)) return;
  const auto index = static_cast<std::int32_t>(number);
  Cell cell = screen.grid.CellAt(index);
  std::string character(CharacterOf(cell));
  // A cell without a character gets a space first, so that the marks have something to stand on.
  if (character.empty()) character = " ";
  character += marks;
  SetCharacter(cell, character);
  if (screen.grid.SetCell(index, cell)) screen.dirty = true;
}

bool BeginsWithMark(std::string_view character) {
  // Every mark lies at U+0300 or beyond: a lead byte of CCh or more.
  if (character.empty() || static_cast<unsigned char>(character[0]) < 0xCC) return false;
  // The lead byte alone does not decide: Greek letters, for one, begin with CEh or CFh. Only the
  // decoded character tells a mark from a letter.
  std::size_t length = 0;
  return IsCombiningMark(DecodeAt(character, 0, length));
}

void PutWhole(TextScreen& screen, std::int64_t number, Cell cell) {
  if (!InsideGrid(screen, number)) return;
  if (screen.grid.SetCell(static_cast<std::int32_t>(number), cell)) screen.dirty = true;
}

// Keeps the low 16 bits, the width in which lastPos is set: 65,536 becomes 0 and -1 becomes
// 65,535.
std::uint16_t Wrap16(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// Shows what changed, unless a DeferDrawing gathers it.
void Present(TextScreen& screen) {
  // While a deferral holds the drawing back, dirty stays set, and the Present at its end shows all
  // that has gathered.
  if (screen.up && screen.deferDepth == 0 && screen.dirty) {
    screen.terminal.Show(screen.grid, screen.cursor);
    screen.dirty = false;
  }
}

// Before the program waits, the user must see everything.
void PresentNow(TextScreen& screen) {
  // Unlike Present, this does not look at deferDepth: a key awaited during a deferral would
  // otherwise be asked for on a screen the user cannot see yet.
  if (screen.up && screen.dirty) {
    screen.terminal.Show(screen.grid, screen.cursor);
    screen.dirty = false;
  }
}

void MoveCursor(TextScreen& screen, int row, int column) {
  // Only records the place; the caller has to present it. Row and column are not brought into the
  // grid, so later code must be ready for a cursor outside it.
  if (screen.cursor.row == row && screen.cursor.column == column) return;
  screen.cursor.row = row;
  screen.cursor.column = column;
  screen.dirty = true;
}

// The console's line end: column 1 of the next row; below the last row the
// screen scrolls up by one.
void ConsoleLineEnd(TextScreen& screen) {
  int row = screen.cursor.row + 1;
  const int rows = screen.grid.Rows();
  if (row > rows && rows > 0) {
    // With 25 rows, cells 80 to 1999 move to 0 to 1919, and the last row, 1920 to 1999, is filled
    // with blanks in the current text attribute. If the result equals the old grid, as on an empty
    // screen, nothing needs to be drawn.
    CellGrid scrolled(rows);
    for (std::int32_t n = 0; n < (rows - 1) * kGridColumns; ++n) {
      scrolled.SetCell(n, screen.grid.CellAt(n + kGridColumns));
    }
    for (std::int32_t n = (rows - 1) * kGridColumns; n < rows * kGridColumns; ++n) {
      scrolled.SetCell(n, Cell{' ', screen.textAttr});
    }
    if (!(scrolled == screen.grid)) {
      screen.grid = scrolled;
      screen.dirty = true;
    }
    row = rows;
  }
  MoveCursor(screen, row, 1);
}

void ConsoleCharacter(TextScreen& screen, std::string_view character) {
  // Only a character of a single byte can be a control character; a longer one gives 0 here and
  // takes the default way.
  const char c = character.size() == 1 ? character[0] : '\0';
  switch (c) {
    case '\n':
      ConsoleLineEnd(screen);
      return;
    case '\r':
      MoveCursor(screen, screen.cursor.row, 1);
      return;
    case '\b':
      // Moves the cursor without erasing, and never back to the row above. To erase, a caller
      // writes a backspace, a space and another backspace.
      if (screen.cursor.column > 1) MoveCursor(screen, screen.cursor.row, screen.cursor.column - 1);
      return;
    case '\a':
      // The text written before the bell should be in sight when it sounds.
      PresentNow(screen);
      screen.terminal.Tone(800, 0);
      return;
    default:
      break;
  }
  // A letter written together with its marks comes here as one character. A mark written on its
  // own, as ReadLine does with a typed one, joins the cell left of the cursor, and the cursor
  // stays.
  if (BeginsWithMark(character) && screen.cursor.column > 1) {
    AddMarks(screen, CellNumber(screen.cursor.row, screen.cursor.column - 1), character);
    return;
  }
  // GotoRC can leave the cursor beyond column 80; the character then starts the next row.
  if (screen.cursor.column > kGridColumns) ConsoleLineEnd(screen);
  PutCharacter(screen, CellNumber(screen.cursor.row, screen.cursor.column), screen.textAttr,
               character);
  // The line ends as soon as column 80 is filled, not when the next character comes. A text of
  // exactly 80 characters followed by a line end therefore leaves an empty row.
  if (screen.cursor.column >= kGridColumns) {
    ConsoleLineEnd(screen);
  } else {
    MoveCursor(screen, screen.cursor.row, screen.cursor.column + 1);
  }
}

}  // namespace

TextScreen::TextScreen(Terminal& host) : terminal(host) {}

TextScreen::~TextScreen() {
  try {
    CloseScreen(*this);
  } catch (...) {
    // Giving the terminal back must not end the program another way.
  }
}

DeferDrawing::DeferDrawing(TextScreen& screen) : screen_(screen) { ++screen_.deferDepth; }

DeferDrawing::~DeferDrawing() {
  // Deferrals nest: AskYesNo holds one, OpenWindow a second and DrawBox a third. The depth goes
  // down before Present looks at it, so only the end of the outermost one draws.
  --screen_.deferDepth;
  Present(screen_);
}

namespace {

// The video modes of the PC's text screens: 2 and 3 (colour), 7 (monochrome).
bool IsTextMode(std::uint8_t videoMode) { return videoMode == 2 || videoMode == 3 || videoMode == 7; }

void TakeSize(TextScreen& screen, const TerminalFacts& facts) {
  // A terminal has no byte of rows: its own count of rows takes its place.
  screen.screenRows = static_cast<std::uint8_t>(std::clamp(facts.rows, 1, 255));
  // Every accepted mode of the PC has 80 columns, and the grid counts 80
  // cells to a row: a wider terminal still has 80 columns here, a narrower
  // one its own count, so that centred windows stay in sight.
  screen.screenColumns = static_cast<std::uint8_t>(std::clamp(facts.columns, 1, kGridColumns));
}

}  // namespace

bool HasTextScreen(Terminal& terminal) { return IsTextMode(terminal.Probe().videoMode); }

void InitScreen(TextScreen& screen) {
  const TerminalFacts facts = screen.terminal.Probe();
  screen.cursor.shape = facts.cursorShape;
  screen.cursorAtStart = GetCursorShape(screen);
  screen.videoMode = facts.videoMode;
  TakeSize(screen, facts);
  if (!IsTextMode(screen.videoMode)) {
    // On a first call the screen is not up yet, so the message goes out through the terminal's
    // console and not into a grid that is never shown.
    WriteLine(screen, kWrongVideoMode);
    HaltProgram(kExitFailure);
  }
  const bool monochrome = screen.videoMode == 7;
  screen.normalAttr = 0x0E;
  screen.boxAttr = 0x0E;
  screen.alertAttr = monochrome ? 0x0F : 0x4F;
  screen.highlightAttr = monochrome ? 0x70 : 0x2F;
  screen.hotKeyAttr = monochrome ? 0x70 : 0x7F;
  screen.cursorHidden = 0x01;
  screen.cursorLine = monochrome ? 0xCB : 0x76;

  screen.grid = CellGrid(screen.screenRows);
  screen.cursor.row = 1;
  screen.cursor.column = 1;
  // A repeated call starts again with a fresh grid and the cursor in the corner, but must not open
  // the terminal twice.
  if (!screen.up) screen.terminal.Open();
  screen.up = true;
  screen.dirty = true;
  Present(screen);
}

void CloseScreen(TextScreen& screen) {
  if (!screen.up) return;
  // The last changes have to be shown while up is still true, as PresentNow does nothing
  // afterwards. Clearing up before Close means that a later call, such as the destructor's,
  // returns at once.
  PresentNow(screen);
  screen.up = false;
  screen.terminal.Close(screen.grid);
}

void GotoRC(TextScreen& screen, int row, int column) {
  MoveCursor(screen, row, column);
  Present(screen);
}

void WhereRC(const TextScreen& screen, int& row, int& column) {
  row = screen.cursor.row;
  column = screen.cursor.column;
}

std::uint16_t GetCursorShape(const TextScreen& screen) { return screen.cursor.shape; }

void SetCursorShape(TextScreen& screen, std::uint16_t shape) {
  if (screen.cursor.shape == shape) return;
  screen.cursor.shape = shape;
  screen.dirty = true;
  Present(screen);
}

void CursorToLastPos(TextScreen& screen) {
  // The reverse of CellNumber: lastPos 84 gives row 84 / 80 + 1 = 2 and column 84 % 80 + 1 = 5.
  GotoRC(screen, screen.lastPos / kGridColumns + 1, screen.lastPos % kGridColumns + 1);
}

void PutCell(TextScreen& screen, int row, int column, std::int16_t attr, char32_t character) {
  Put(screen, CellNumber(row, column), attr, character);
  Present(screen);
}

void WriteAt(TextScreen& screen, int row, int column, std::int16_t attr, std::string_view text) {
  const std::int64_t start = CellNumber(row, column);
  std::int64_t next = start;
  // Each character takes one cell, however many bytes it has, and a text longer than its row runs
  // on into the next. The cursor does not move; lastPos notes the cell after the text for
  // CursorToLastPos.
  ForEachCharacter(text, [&](std::string_view character) { PutCharacter(screen, next++, attr, character); });
  screen.lastPos = Wrap16(next);
  Present(screen);
}

void WriteHot(TextScreen& screen, int row, int column, std::uint8_t attr1, std::uint8_t attr2,
              std::string_view text) {
  const std::int64_t start = CellNumber(row, column);
  std::int64_t next = start;
  std::int64_t characters = 0;
  bool second = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = CharacterEnd(text, at);
    const std::string_view character = text.substr(at, end - at);
    ++characters;
    // A tilde with another tilde right after it is written like any character. One followed by
    // something else, or by the end of the text, takes no cell and switches between attr1 and
    // attr2.
    const bool doubled = end < text.size() && text[end] == '~';
    at = end;
    if (character == "~" && !doubled) {
      second = !second;
      continue;
    }
    PutCharacter(screen, next++, second ? attr2 : attr1, character);
  }
  // The switching tildes count here though they fill no cell: "~F~ile" fills 4 cells but puts
  // lastPos 6 cells after the start.
  screen.lastPos = Wrap16(start + characters);
  Present(screen);
}

void FillBox(TextScreen& screen, int row, int column, int height, int width, std::int16_t attr,
             char32_t character) {
  const std::int64_t start = CellNumber(row, column);
  for (int r = 0; r < Count(height); ++r) {
    for (int c = 0; c < Count(width); ++c) Put(screen, start + r * kGridColumns + c, attr, character);
  }
  Present(screen);
}

void SetAttr(TextScreen& screen, int row, int column, int height, int width, std::uint8_t attr) {
  const std::int64_t start = CellNumber(row, column);
  for (int r = 0; r < Count(height); ++r) {
    for (int c = 0; c < Count(width); ++c) {
      const std::int64_t number = start + r * kGridColumns + c;
      // The cell is read before it is written back, so the check in PutWhole would come too late
      // for this read.
      if (!InsideGrid(screen, number)) continue;
      Cell cell = screen.grid.CellAt(static_cast<std::int32_t>(number));
      cell.attribute = attr;
      PutWhole(screen, number, cell);
    }
  }
  Present(screen);
}

void SaveRect(const TextScreen& screen, int row, int column, int height, int width,
              std::vector<Cell>& buffer) {
  const std::int64_t start = CellNumber(row, column);
  buffer.clear();
  for (int r = 0; r < Count(height); ++r) {
    for (int c = 0; c < Count(width); ++c) {
      const std::int64_t number = start + r * kGridColumns + c;
      // Cells outside the grid are saved as empty ones, so that the buffer always holds height x
      // width cells row by row and RestoreRect finds each at its place.
      buffer.push_back(InsideGrid(screen, number) ? screen.grid.CellAt(static_cast<std::int32_t>(number))
                                                  : Cell{});
    }
  }
}

void RestoreRect(TextScreen& screen, int row, int column, int height, int width,
                 const std::vector<Cell>& buffer) {
  const std::int64_t start = CellNumber(row, column);
  std::size_t next = 0;
  for (int r = 0; r < Count(height); ++r) {
    // The rectangle must be the one given to SaveRect, or the cells land in other places. A
    // shorter buffer ends the copying early, and cells saved for places outside the grid are
    // dropped again by PutWhole.
    for (int c = 0; c < Count(width) && next < buffer.size(); ++c) {
      PutWhole(screen, start + r * kGridColumns + c, buffer[next++]);
    }
  }
  Present(screen);
}

// Top, left, height and width describe the inside; the frame lies one cell around it. A box at row
// 5, column 10, 1 high and 20 wide has its frame in rows 4 and 6 and in columns 9 and 30. A fill
// of 0 leaves the inside as it is, and a style outside 0 to 4 gets the blank frame.
void DrawBox(TextScreen& screen, int top, int left, int height, int width, std::uint8_t attr,
             int style, char32_t fill) {
  DeferDrawing oneFrame(screen);
  if (fill != 0) FillBox(screen, top, left, height, width, attr, fill);
  const std::uint8_t* frame = kFrames[(style >= 0 && style <= 4) ? style : kBlankFrame];
  // The frame's code page 437 lines, as characters.
  const auto piece = [&](FramePart part) {
    std::string glyph;
    AppendUtf8(Cp437ToUnicode(frame[part]), glyph);
    return glyph;
  };
  height = Count(height);
  width = Count(width);
  // Without height no frame is drawn at all; without width only the two sides are.
  if (height == 0) return;
  for (int row = top; row < top + height; ++row) {
    WriteAt(screen, row, left - 1, attr, piece(kVertical));
    WriteAt(screen, row, left + width, attr, piece(kVertical));
  }
  if (width == 0) return;
  for (int column = left; column < left + width; ++column) {
    WriteAt(screen, top - 1, column, attr, piece(kHorizontal));
    WriteAt(screen, top + height, column, attr, piece(kHorizontal));
  }
  WriteAt(screen, top - 1, left - 1, attr, piece(kTopLeft));
  WriteAt(screen, top - 1, left + width, attr, piece(kTopRight));
  WriteAt(screen, top + height, left - 1, attr, piece(kBottomLeft));
  WriteAt(screen, top + height, left + width, attr, piece(kBottomRight));
}

void InitWindow(Window& window, int top, int left, int height, int width, std::uint8_t attr,
                int style, char32_t fill) {
  window.top = top;
  window.left = left;
  window.height = height;
  window.width = width;
  window.attr = attr;
  window.style = style;
  window.fill = fill;
  window.line = top;
  window.textColumn = left + 1;
  window.isOpen = false;
  // This also forgets what an open window covers, after which CloseWindow could not put it back: a
  // window must be closed before it is set up anew.
  window.saved.clear();
}

void OpenWindow(TextScreen& screen, Window& window) {
  DeferDrawing oneFrame(screen);
  // Only the first opening saves what lies beneath. Opening an open window draws it again; saving
  // then would take the window itself for its background.
  if (!window.isOpen) {
    SaveRect(screen, window.top - 1, window.left - 1, Count(window.height) + 2,
             Count(window.width) + 2, window.saved);
  }
  DrawBox(screen, window.top, window.left, window.height, window.width, window.attr, window.style,
          window.fill);
  window.isOpen = true;
}

void CloseWindow(TextScreen& screen, Window& window) {
  // The rectangle is worked out anew from the window's fields, so they must not change while it is
  // open. Overlapping windows have to be closed in reverse order, since each puts back what it
  // found at its own opening.
  if (!window.saved.empty()) {
    RestoreRect(screen, window.top - 1, window.left - 1, Count(window.height) + 2,
                Count(window.width) + 2, window.saved);
  }
  window.isOpen = false;
  window.saved.clear();
  window.saved.shrink_to_fit();
}

void WindowLine(TextScreen& screen, Window& window, std::int16_t attr, std::string_view text) {
  if (!window.isOpen) return;
  // Nothing is cut to the window: the caller keeps the text within its width and the number of
  // lines within its height.
  WriteAt(screen, window.line, window.textColumn, attr, text);
  ++window.line;
}

void WindowText(TextScreen& screen, const Window& window, std::int16_t attr, std::string_view text) {
  if (!window.isOpen) return;
  // The line does not advance, so the next WindowLine writes over this text.
  WriteAt(screen, window.line, window.textColumn, attr, text);
}

namespace {

std::string Question(std::string_view prompt, char yes, char no) {
  std::string question(prompt);
  question += " (";
  question += yes;
  question += '/';
  question += no;
  question += ')';
  return question;
}

// The centred one-line window of a question.
Window QuestionWindow(const TextScreen& screen, const std::string& question, std::uint8_t attr) {
  // Counted in characters, not bytes, since each takes one cell.
  const int length = static_cast<int>(CharacterCount(question));
  Window window;
  // On 25 rows and 80 columns a question of 20 characters gets top 25 / 2 - 1 = 11, left (80 - 20
  // - 6) / 2 = 27 and width 24. The 6 is made of the 4 spare columns inside and the 2 of the
  // frame.
  InitWindow(window, screen.screenRows / 2 - 1, (screen.screenColumns - length - 6) / 2, 1,
             length + 4, attr, kDoubleFrame, ' ');
  return window;
}

}  // namespace

bool QuestionFits(const TextScreen& screen, std::string_view prompt) {
  // Any two letters would do here, as each takes one character; the attribute plays no part in the
  // size.
  return WindowFits(screen, QuestionWindow(screen, Question(prompt, 'y', 'n'), 0));
}

bool AskYesNo(TextScreen& screen, std::string_view prompt, std::uint8_t attr, char yes, char no) {
  const std::string question = Question(prompt, yes, no);
  const std::uint8_t yesLetter = UpperCaseAscii(static_cast<std::uint8_t>(yes));
  const std::uint8_t noLetter = UpperCaseAscii(static_cast<std::uint8_t>(no));
  Window window = QuestionWindow(screen, question, attr);
  std::uint16_t shape = 0;
  {
    DeferDrawing oneFrame(screen);
    OpenWindow(screen, window);
    // Drawing the frame moves lastPos too, so the question must be written after the window is
    // opened for the cursor to end up behind it.
    WindowText(screen, window, attr, question);
    shape = GetCursorShape(screen);
    SetCursorShape(screen, screen.cursorLine);
    CursorToLastPos(screen);
  }
  // Keys are taken whole: an extended key (character 0) is no letter, even
  // when its scan code happens to be a letter's code (Shift-F6 is 00h 59h).
  std::uint8_t answer = 0;
  // Only the two letters, in upper or lower case, end the wait; any other key is passed over
  // without a sound.
  while (answer != yesLetter && answer != noLetter) {
    const Key key = GetKey(screen);
    answer = key.character == 0 ? 0 : UpperCaseAscii(key.character);
  }
  DeferDrawing oneFrame(screen);
  CloseWindow(screen, window);
  // The cursor gets its shape back but not its place: a caller that needs the place notes it with
  // WhereRC beforehand.
  SetCursorShape(screen, shape);
  return answer == yesLetter;
}

void Beep(TextScreen& screen) {
  PresentNow(screen);
  screen.terminal.Tone(1600, 100);
}

void LowBeep(TextScreen& screen) {
  PresentNow(screen);
  screen.terminal.Tone(400, 100);
}

void WaitMs(TextScreen& screen, double milliseconds) {
  PresentNow(screen);
  // The count is 32 bits: a wait beyond it is cut to the longest one.
  constexpr double kLongest = 2147483647.0;
  // 2.5 ms become 2,500 microseconds, a negative wait becomes 0, and the longest is about 35.8
  // minutes. The cut comes before the rounding, so the rounded value fits the count.
  const double microseconds = std::clamp(milliseconds * 1000.0, 0.0, kLongest);
  screen.terminal.Wait(RoundHalfAway(microseconds));
}

Key GetKey(TextScreen& screen) {
  // A scan code left over from ReadKey belongs to a key already pressed, so it goes out first, as
  // a whole extended key.
  if (screen.scanPending) {
    screen.scanPending = false;
    return {0x00, screen.pendingScan};
  }
  PresentNow(screen);
  return screen.terminal.ReadKey();
}

bool GetKeyOrResize(TextScreen& screen, Key& key) {
  if (screen.scanPending) {
    screen.scanPending = false;
    key = {0x00, screen.pendingScan};
    return true;
  }
  PresentNow(screen);
  if (screen.terminal.ReadKeyOrResize(key)) return true;
  // False means a new size and no key. The fresh grid has lost everything drawn so far, and the
  // caller must draw it all again; nothing is shown here, only marked for the next showing.
  TakeSize(screen, screen.terminal.Probe());
  screen.grid = CellGrid(screen.screenRows);
  screen.dirty = true;
  return false;
}

bool WindowFits(const TextScreen& screen, const Window& window) {
  // The frame must fit as well: it begins at top - 1 and left - 1, hence the 2, and its far sides
  // lie at top + height and left + width.
  return window.top >= 2 && window.left >= 2 && window.top + window.height <= screen.screenRows &&
         window.left + window.width <= screen.screenColumns;
}

void WriteText(TextScreen& screen, std::string_view text) {
  if (!screen.up) {
    screen.terminal.WriteConsole(text);
    return;
  }
  ForEachCharacter(text, [&](std::string_view character) { ConsoleCharacter(screen, character); });
  Present(screen);
}

void WriteLine(TextScreen& screen, std::string_view text) {
  if (!screen.up) {
    std::string line(text);
    line += '\n';
    screen.terminal.WriteConsole(line);
    return;
  }
  ForEachCharacter(text, [&](std::string_view character) { ConsoleCharacter(screen, character); });
  ConsoleLineEnd(screen);
  Present(screen);
}

void ClearScreen(TextScreen& screen) {
  if (!screen.up) return;
  const Cell blank{U' ', screen.textAttr};
  for (std::int32_t n = 0; n < screen.grid.CellCount(); ++n) PutWhole(screen, n, blank);
  MoveCursor(screen, 1, 1);
  Present(screen);
}

void ClearToEndOfLine(TextScreen& screen) {
  if (!screen.up) return;
  // Blanks the cursor's own cell and those to its right; the cursor stays where it is.
  for (int column = screen.cursor.column; column <= kGridColumns; ++column) {
    PutWhole(screen, CellNumber(screen.cursor.row, column), {' ', screen.textAttr});
  }
  Present(screen);
}

bool KeyPressed(TextScreen& screen) {
  // The second half of an extended key counts as a waiting key, so a loop that reads while
  // KeyPressed is true leaves no scan code behind.
  if (screen.scanPending) return true;
  PresentNow(screen);
  return screen.terminal.KeyWaiting();
}

std::uint8_t ReadKey(TextScreen& screen) {
  if (screen.scanPending) {
    screen.scanPending = false;
    return screen.pendingScan;
  }
  PresentNow(screen);
  const Key key = screen.terminal.ReadKey();
  // An extended key takes two calls: the first returns 0 and keeps the scan code, the second
  // returns that code without asking the terminal. F1, for example, gives 0 and then 3Bh.
  if (key.character == 0) {
    screen.scanPending = true;
    screen.pendingScan = key.scanCode;
  }
  return key.character;
}

std::string ReadLine(TextScreen& screen, std::size_t limit, TextEncoding encoding) {
  std::string line;
  std::size_t characters = 0;
  // Where each character of the line begins, for Backspace.
  std::vector<std::size_t> starts;
  while (true) {
    const Key key = GetKey(screen);
    const std::uint8_t c = key.character;
    if (c == 0) {
      continue;  // an extended key
    } else if (c == '\r') {
      WriteLine(screen);
      return line;
    } else if (c == '\b') {
      if (!starts.empty()) {
        // Cuts the line where its last character began, so a letter of several bytes goes whole,
        // together with the marks typed after it.
        line.resize(starts.back());
        starts.pop_back();
        --characters;
        WriteText(screen, "\b \b");
      }
    } else if (c == 0x1B) {
      // Takes back one cell for each counted character; marks share their letter's cell and are
      // not counted.
      for (std::size_t i = 0; i < characters; ++i) WriteText(screen, "\b \b");
      line.clear();
      starts.clear();
      characters = 0;
    } else if (key.typed != 0 || c >= 0x20) {
      std::string typed;
      // A character the terminal gives in typed goes before the byte in c.
      if (key.typed != 0) {
        AppendUtf8(key.typed, typed);
      } else {
        typed.push_back(static_cast<char>(c));
      }
      // A file in code page 437 can hold only the code page's characters.
      if (encoding == TextEncoding::kCp437 && !FitsCp437(typed)) {
        Beep(screen);
        continue;
      }
      // A combining mark belongs to the letter before it, also the last one.
      const bool mark = !line.empty() && BeginsWithMark(typed);
      // The limit counts characters, not bytes. At the limit further letters are ignored in
      // silence, but a mark may still join the last letter, as it adds no character.
      if (!mark && characters >= limit) continue;
      if (!mark) {
        starts.push_back(line.size());
        ++characters;
      }
      line += typed;
      WriteText(screen, typed);
    }
  }
}
