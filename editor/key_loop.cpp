#include "editor/key_loop.h"

#include <string_view>

#include "common/arithmetic.h"
#include "editor/keyboard_config.h"
#include "editor/matrix_files.h"
#include "editor/matrix_screen.h"
#include "editor/printing.h"

namespace {

// The help window's lines; a view-only matrix shows only those of the keys
// that work there.
struct HelpLine {
  bool editableOnly;
  std::string_view text;
};
constexpr HelpLine kHelpLines[] = {
    {true, "Type new value, then press Return or Enter"},
    {true, "           (use backspace for corrections)"},
    {false, "     Arrow keys  move one position"},
    {false, "Ctrl-Arrow keys  move 10 positions"},
    {false, "           PgUp  go to top of column"},
    {false, "           PgDn  go to bottom of column"},
    {false, "           Home  go to first column of row"},
    {false, "            End  go to end column of row"},
    {true, "            Ins  Insert new language in current row"},
    {true, "              P  Prepend new language to list"},
    {true, "              A  Append new language to list"},
    {true, "          Alt-R  Rename language in current Row"},
    {true, "          Alt-C  rename language in current Column"},
    {true, "          Alt-1  rename 1st language"},
    {true, "            Del  delete language in current row"},
    {true, "         Ctrl-R  Restore language just deleted"},
    {true, "       Ctrl-Ins  Insert it in current row"},
    {true, "         Ctrl-P  Prepend it to list"},
    {true, "         Ctrl-A  Append it to list"},
    {false, "              F  Format for printing"},
    {true, "             F2  save to file"},
    {false, "             F9  configure keyboard"},
    {false, "          Alt-X  eXit to DOS"},
};
constexpr std::string_view kPressEsc = " Press  Esc  to continue ";
constexpr std::string_view kRename = "Rename ";
constexpr std::string_view kRenameTo = ") to: ";
constexpr std::string_view kDelete = "Delete ";
constexpr std::string_view kDeleteQuestion = ")?  \b";
constexpr std::string_view kSaveChanges = "Save changes? ";

constexpr int kStatusRow = 2;
constexpr int kPromptRow = 3;

constexpr std::uint8_t kExtendedBlock = 0xE0;
constexpr std::uint8_t kEsc = 0x1B;
// Extended keys, by scan code.
constexpr std::uint8_t kAlt1 = 0x78, kF1 = 0x3B, kF2 = 0x3C, kF9 = 0x43;
constexpr std::uint8_t kDel = 0x53, kIns = 0x52, kCtrlIns = 0x92, kPgDn = 0x51;
// Ordinary keys, by their character.
constexpr std::uint8_t kCtrlA = 0x01, kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D;
constexpr std::uint8_t kCtrlP = 0x10, kCtrlR = 0x12;

void MarkChanged(EditorState& state) {
  state.unsaved = true;
  state.changed = true;
}

bool CanInsert(const EditorState& state) {
  return state.editable && Languages(state) < kMaxLanguages;
}

void SaveCommand(EditorState& state) {
  SaveMatrix(state);
  state.unsaved = false;
}

void Leave(EditorState& state) {
  state.quit = true;
  if (state.editable && state.unsaved &&
      AskYesNo(state.screen, kSaveChanges, state.screen.normalAttr, 'y', 'n')) {
    SaveMatrix(state);
  }
}

void TypeDigit(EditorState& state, int digit) {
  const std::int32_t typed = state.typedValue * 10 + digit;
  if (typed > 100) return;
  if (state.typedDigits > 0 && state.typedValue == 0) return;  // nothing follows a leading 0
  TextScreen& screen = state.screen;
  DeferDrawing oneFrame(screen);
  if (state.typedDigits == 0) {
    FillBox(screen, SelectedScreenRow(state), SelectedScreenColumn(state), 1, kCellWidth,
            screen.highlightAttr, ' ');
    GotoRC(screen, SelectedScreenRow(state), SelectedScreenColumn(state) + 1);
  }
  screen.textAttr = screen.highlightAttr;
  WriteText(screen, std::string(1, static_cast<char>('0' + digit)));
  state.typedValue = typed;
  ++state.typedDigits;
}

void TakeBackDigit(EditorState& state) {
  if (state.typedDigits == 0) return;
  --state.typedDigits;
  state.typedValue /= 10;
  WriteText(state.screen, "\b \b");
}

// Stores the typed value and goes on to the next cell: along the row, then
// to the first cell of the next row, and from the last cell back to (2, 1).
void StoreAndAdvance(EditorState& state) {
  DeferDrawing oneFrame(state.screen);
  if (state.typedDigits > 0) {
    state.matrix.Cell(state.row, state.column) = CheckedInt16(state.typedValue);
    MarkChanged(state);
  }
  Unhighlight(state);
  if (state.column < state.row - 1) {
    Move(state, 0, +1);
  } else if (state.row < Languages(state)) {
    Move(state, +1, 1 - state.column);
  } else {
    Move(state, 0, 1 - state.column);
    Move(state, 2 - state.row, 0);
  }
}

// Asks on the prompt line whether language d goes; Y or y is yes. Keys typed
// ahead are dropped, so that they cannot answer a second question.
bool AskDelete(EditorState& state, int d) {
  TextScreen& screen = state.screen;
  GotoRC(screen, kPromptRow, 1);
  screen.textAttr = screen.alertAttr;
  WriteText(screen, std::string(kDelete) + state.names[d] + " (" + std::to_string(d) +
                        std::string(kDeleteQuestion));
  const std::uint8_t answer = ReadKey(screen);
  while (KeyPressed(screen)) ReadKey(screen);
  return answer == 'Y' || answer == 'y';
}

void ClearPromptLine(TextScreen& screen) {
  screen.textAttr = screen.normalAttr;
  GotoRC(screen, kPromptRow, 1);
  ClearToEndOfLine(screen);
}

// Keys with character 0 (or E0h): the Alt letters through the key table,
// the others by scan code. Answers whether the key ends the loop.
bool ExtendedKey(EditorState& state, std::uint8_t letter, std::uint8_t scanCode) {
  const int n = Languages(state);
  if (letter != 0) {
    switch (letter) {
      case 'C':
        state.editable ? Rename(state, state.column) : Beep(state.screen);
        return false;
      case 'R':
        state.editable ? Rename(state, state.row) : Beep(state.screen);
        return false;
      case 'X':
        Leave(state);
        return true;
      default:
        return false;  // another Alt letter: nothing
    }
  }
  switch (scanCode) {
    case kAlt1:
      state.editable ? Rename(state, 1) : Beep(state.screen);
      return false;
    case kF1:
      ShowHelp(state);
      return false;
    case kF2:
      state.editable ? SaveCommand(state) : Beep(state.screen);
      return false;
    case kF9:
      ConfigureKeyboard(state);
      return false;
    case kDel:
      if (state.editable && n >= kFewestLanguages + 1) {
        DeleteCommand(state, state.row);
        // The data counts as changed whatever the answer was.
        Redisplay(state);
        MarkChanged(state);
      } else {
        Beep(state.screen);
      }
      return false;
    case kIns:
    case kCtrlIns:
      CanInsert(state) ? InsertCommand(state, state.row, scanCode == kCtrlIns) : Beep(state.screen);
      return false;
    default:
      MovementKey(state, scanCode);
      return true;
  }
}

// Keys with a character, matched upper-cased. Answers whether the key ends
// the loop.
bool OrdinaryKey(EditorState& state, std::uint8_t character) {
  const std::uint8_t c = UpperCaseKey(character);
  switch (c) {
    case 'H':
    case '?':
      ShowHelp(state);
      return false;
    case kCtrlR:
      state.deletedIndex > 0 ? InsertCommand(state, state.deletedIndex, true) : Beep(state.screen);
      return false;
    case 'I':
    case kTab:
      CanInsert(state) ? InsertCommand(state, state.row, character == kTab) : Beep(state.screen);
      return false;
    case 'P':
    case kCtrlP:
      CanInsert(state) ? InsertCommand(state, 1, character == kCtrlP) : Beep(state.screen);
      return false;
    case 'A':
    case kCtrlA:
      if (!CanInsert(state)) {
        Beep(state.screen);
        return false;
      }
      InsertCommand(state, Languages(state) + 1, character == kCtrlA);
      InitView(state);
      MovementKey(state, kPgDn);
      return true;
    case 'F':
      if (FormatForPrinting(state, state.baseName + state.formatExtension, kCellWidth)) {
        state.formatted = true;
      }
      return false;
    case kBackspace:
      TakeBackDigit(state);
      return false;
    case kEnter:
      StoreAndAdvance(state);
      return true;
    default:
      if (c >= '0' && c <= '9') {
        state.editable ? TypeDigit(state, c - '0') : Beep(state.screen);
      }
      return false;
  }
}

}  // namespace

void KeyLoop(EditorState& state) {
  ShowStatus(state);
  bool moved = false;
  while (!moved && !state.quit) {
    const Key key = GetKey(state.screen);
    const std::uint8_t letter = state.keys.table[key.scanCode];
    const std::uint8_t c = UpperCaseKey(key.character);
    moved = (c == 0 || c == kExtendedBlock) ? ExtendedKey(state, letter, key.scanCode)
                                            : OrdinaryKey(state, key.character);
  }
  state.screen.textAttr = state.screen.normalAttr;
}

void ShowHelp(EditorState& state) {
  TextScreen& screen = state.screen;
  int cursorRow = 1;
  int cursorColumn = 1;
  WhereRC(screen, cursorRow, cursorColumn);
  Window window;
  if (state.editable) {
    InitWindow(window, 2, 8, 23, 53, screen.boxAttr, kDoubleFrame, ' ');
  } else {
    InitWindow(window, 7, 8, 11, 45, screen.boxAttr, kDoubleFrame, ' ');
  }
  {
    DeferDrawing oneFrame(screen);
    OpenWindow(screen, window);
    for (const HelpLine& line : kHelpLines) {
      if (state.editable || !line.editableOnly) WindowLine(screen, window, kKeepAttr, line.text);
    }
    // On the window's bottom frame line.
    if (state.editable) {
      GotoRC(screen, 25, 21);
    } else {
      GotoRC(screen, 18, 17);
    }
    const std::uint8_t textAttr = screen.textAttr;
    screen.textAttr = screen.boxAttr;
    WriteText(screen, kPressEsc);
    screen.textAttr = textAttr;
  }
  while (true) {
    const std::uint8_t c = ReadKey(screen);
    if (c == kEsc) break;
    if (c == 0) ReadKey(screen);  // the second code of an extended key
  }
  CloseWindow(screen, window);
  GotoRC(screen, cursorRow, cursorColumn);
}

void Rename(EditorState& state, int x) {
  TextScreen& screen = state.screen;
  screen.textAttr = screen.normalAttr;
  SetCursorShape(screen, screen.cursorLine);
  GotoRC(screen, kStatusRow, 1);
  ClearToEndOfLine(screen);
  WriteText(screen, std::string(kRename) + state.names[x] + " (" + std::to_string(x) +
                        std::string(kRenameTo));
  // A matrix in code page 437 takes only the code page's characters; any
  // other takes what was typed, and a new one is written in UTF-8 as soon as
  // it holds a character beyond ASCII.
  const std::string line = ReadLine(screen, kNameLength, state.names.encoding);
  if (!line.empty() && line != state.names[x]) {
    state.names[x] = line;
    MarkChanged(state);
    Redisplay(state);
  }
  DeferDrawing oneFrame(screen);
  GotoRC(screen, kStatusRow, 1);
  ClearToEndOfLine(screen);
  ShowStatus(state);
  SetCursorShape(screen, screen.cursorHidden);
}

void DeleteCommand(EditorState& state, int d) {
  TextScreen& screen = state.screen;
  SetCursorShape(screen, screen.cursorLine);
  bool yes = AskDelete(state, d);
  // The first language has no row of its own: it is offered after the second.
  if (d == 2 && !yes) {
    ClearPromptLine(screen);
    d = 1;
    yes = AskDelete(state, d);
  }
  ClearPromptLine(screen);
  SetCursorShape(screen, screen.cursorHidden);
  if (yes) {
    KeepDeleted(state, d);
    const int n = Languages(state) - 1;
    state.matrix.rows = CheckedInt16(n);
    state.matrix.columns = state.matrix.rows;
    for (int i = d; i <= n; ++i) state.names[i] = state.names[i + 1];
    for (int i = d; i <= n; ++i) {
      for (int j = 1; j < d; ++j) state.matrix.Cell(i, j) = state.matrix.Cell(i + 1, j);
      for (int j = d; j <= n; ++j) state.matrix.Cell(i, j) = state.matrix.Cell(i + 1, j + 1);
    }
    if (d == 1) {
      state.row = 2;
      state.column = 1;
    } else if (d > n) {
      state.row = CheckedInt16(n);
      if (state.column == n) state.column = CheckedInt16(n - 1);
    }
  }
  Redisplay(state);
}

void KeepDeleted(EditorState& state, int d) {
  const int n = Languages(state);
  state.deletedIndex = CheckedInt16(d);
  state.deletedName = state.names[d];
  for (int k = 1; k < d; ++k) {
    state.deletedValues.at(static_cast<std::size_t>(k)) = state.matrix.Cell(d, k);
  }
  for (int k = d + 1; k <= n; ++k) {
    state.deletedValues.at(static_cast<std::size_t>(k - 1)) = state.matrix.Cell(k, d);
  }
}

void InsertCommand(EditorState& state, int p, bool restore) {
  if (!restore) {
    InsertLanguage(state, p);
  } else if (state.deletedIndex != 0) {
    InsertLanguage(state, p);
    RestoreDeleted(state, p);
  } else {
    Beep(state.screen);
  }
  // In every case: the slot is emptied and the data counts as changed.
  state.deletedIndex = 0;
  Redisplay(state);
  MarkChanged(state);
}

void InsertLanguage(EditorState& state, int p) {
  const int n = Languages(state) + 1;
  state.matrix.rows = CheckedInt16(n);
  state.matrix.columns = state.matrix.rows;
  for (int i = n; i > p; --i) state.names[i] = state.names[i - 1];
  state.names[p] = kUnnamed;
  for (int i = n; i > p; --i) {
    for (int j = 1; j < p; ++j) state.matrix.Cell(i, j) = state.matrix.Cell(i - 1, j);
    for (int j = n; j > p; --j) state.matrix.Cell(i, j) = state.matrix.Cell(i - 1, j - 1);
  }
  for (int k = 1; k <= n; ++k) {
    state.matrix.Cell(p, k) = 0;
    state.matrix.Cell(k, p) = 0;
  }
}

void RestoreDeleted(EditorState& state, int p) {
  const int n = Languages(state);
  state.names[p] = state.deletedName;
  for (int k = 1; k < p; ++k) {
    state.matrix.Cell(p, k) = state.deletedValues.at(static_cast<std::size_t>(k));
  }
  for (int k = p + 1; k <= n; ++k) {
    state.matrix.Cell(k, p) = state.deletedValues.at(static_cast<std::size_t>(k - 1));
  }
}
