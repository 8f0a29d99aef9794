#include "editor/key_loop.h"

#include <array>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "editor/keyboard_config.h"
#include "editor/language_edits.h"
#include "editor/matrix_files.h"
#include "editor/matrix_screen.h"
#include "editor/printing.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/io_error.h"
#include "platform/text_file.h"
#include "platform/plain_text.h"

namespace {

constexpr std::string_view kPressEsc = " Press  Esc  to continue ";
// The language's name and number: "Rename English (3) to: ".
constexpr std::string_view kRename = "Rename {} ({}) to: ";
// The language's name and number, the cursor left on the answer's place.
constexpr std::string_view kDelete = "Delete {} ({})?  \b";
constexpr std::string_view kSaveChanges = "Save changes? ";
constexpr std::string_view kSavedTo = "Saved to {}";
constexpr std::string_view kEditsKept =
    "The edits are kept: F2 tries again, S saves under another name";
constexpr std::string_view kSaveAs = "Save as: ";
// The file a save would replace.
constexpr std::string_view kReplace = "Replace {}? ";
constexpr std::string_view kWrongExtension = " not written: the extension must be .PC or none";
constexpr std::string_view kEditableExtension = ".PC";
constexpr std::string_view kHelpWindow = "the help";

// The help window: its place, and the lines of an editable matrix fill it.
constexpr int kEditingHelpTop = 2, kEditingHelpHeight = 23, kEditingHelpWidth = 53;
constexpr int kViewingHelpTop = 7, kViewingHelpHeight = 11, kViewingHelpWidth = 45;
constexpr int kHelpLeft = 8;

constexpr std::uint8_t kExtendedBlock = 0xE0;
constexpr std::uint8_t kEsc = 0x1B;
// Extended keys, by scan code (the movement keys are the matrix screen's).
constexpr std::uint8_t kAlt1 = 0x78, kF1 = 0x3B, kF2 = 0x3C, kF9 = 0x43;
constexpr std::uint8_t kDel = 0x53, kIns = 0x52, kCtrlIns = 0x92;
// Ordinary keys, by their character.
constexpr std::uint8_t kCtrlA = 0x01, kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D;
constexpr std::uint8_t kCtrlP = 0x10, kCtrlR = 0x12;

void MarkChanged(EditorState& state) {
  state.unsaved = true;
  state.changed = true;
}

// A save that worked says so on the status line; one that failed beeps and
// says why, and the line below tells what can be done: the edits are kept.
void ShowSaved(EditorState& state) {
  state.unsaved = false;
  ShowMessage(state, kStatusRow, fmt::format(kSavedTo, MatrixFileName(state.baseName)));
  ShowMessage(state, kPromptRow, "");
}

void ShowNotSaved(EditorState& state, const IoFailure& failure) {
  ShowNotWritten(state, failure);
  ShowMessage(state, kPromptRow, kEditsKept);
}

void SaveCommand(EditorState& state) {
  IoFailure failure;
  if (SaveMatrix(state, failure)) {
    ShowSaved(state);
  } else {
    ShowNotSaved(state, failure);
  }
}

// The name is asked for on the status line, as a file name of the command
// line: a directory part may come before it, the extension is .PC or none.
// A file of that name is replaced only on "y". Once it is written, the
// editor goes on with the matrix under its new name.
void SaveAs(EditorState& state) {
  TextScreen& screen = state.screen;
  screen.textAttr = screen.normalAttr;
  SetCursorShape(screen, screen.cursorLine);
  GotoRC(screen, kStatusRow, 1);
  ClearToEndOfLine(screen);
  WriteText(screen, kSaveAs);
  const std::string typed = ReadLine(screen);
  SetCursorShape(screen, screen.cursorHidden);
  Redisplay(state);  // a long name may have run over the lines below
  if (typed.empty()) return;
  const DosName name = SplitDosName(typed);
  if (!name.extension.empty() && name.extension != kEditableExtension) {
    Beep(screen);
    ShowMessage(state, kStatusRow, BaseName(name) + name.extension + std::string(kWrongExtension));
    return;
  }
  const std::string baseName = BaseName(name);
  const std::string fileName = MatrixFileName(baseName);
  const FileProbe there = ProbeFile(fileName);
  if (baseName != state.baseName && (there == FileProbe::kReadable || there == FileProbe::kUnreadable)) {
    const std::string question =
        fmt::format(kReplace, name.name + std::string(kEditableExtension));
    if (!RoomForQuestion(state, question)) return;
    if (!AskYesNo(screen, question, screen.normalAttr, 'y', 'n')) {
      ShowStatus(state);
      return;
    }
  }
  IoFailure failure;
  if (!SaveMatrixAs(state, baseName, failure)) {
    ShowNotSaved(state, failure);
    return;
  }
  Redisplay(state);  // the title names the new file
  ShowSaved(state);
}

// Unsaved edits are saved on "y" and dropped only on "n"; a save that fails
// keeps the editor running, to save again or under another name.
void Leave(EditorState& state) {
  if (state.editable && state.unsaved) {
    if (!RoomForQuestion(state, kSaveChanges)) return;
    if (AskYesNo(state.screen, kSaveChanges, state.screen.normalAttr, 'y', 'n')) {
      IoFailure failure;
      if (!SaveMatrix(state, failure)) {
        ShowNotSaved(state, failure);
        return;
      }
    }
  }
  state.quit = true;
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
  WriteText(screen, fmt::format(kDelete, state.names[d], d));
  const std::uint8_t answer = ReadKey(screen);
  while (KeyPressed(screen)) ReadKey(screen);
  return answer == 'Y' || answer == 'y';
}

void ClearPromptLine(TextScreen& screen) {
  screen.textAttr = screen.normalAttr;
  GotoRC(screen, kPromptRow, 1);
  ClearToEndOfLine(screen);
}

// What a command needs before it can run; a key whose command lacks it
// beeps and changes nothing. The help window of a view-only matrix shows
// only the commands that need nothing, the ones that work there.
enum class Needs {
  kNothing,
  kEditable,
  kRoomToInsert,      // editable, and fewer than kMaxLanguages languages
  kLanguageToDelete,  // editable, and 3 languages or more
  kKeptLanguage,      // a deleted language in the slot
};

// Key codes of a command, 0 for none (no key is recognised by a code 0).
using KeyCodes = std::array<std::uint8_t, 10>;

// One command: its lines in the help window and the keys that call it. An
// extended key (character 0 or E0h) is recognised by the letter that the key
// table gives its scan code (the Alt letters, whatever key carries them on
// the user's keyboard), or by its scan code when the table has no letter for
// it; any other key by its character, upper-cased.
struct Command {
  std::array<std::string_view, 2> help{};  // an empty line: none
  Needs needs = Needs::kNothing;
  KeyCodes altLetters{};
  KeyCodes scanCodes{};
  KeyCodes characters{};
  bool ends = false;  // the key ends the key loop
  void (*run)(EditorState& state, Key key) = nullptr;
};

void Movement(EditorState& state, Key key) { MovementKey(state, key.scanCode); }

// A new language, or (restore) the kept one, at the end of the list, and the
// selection to the bottom of its column.
void Append(EditorState& state, bool restore) {
  InsertCommand(state, Languages(state) + 1, restore);
  InitView(state);
  MovementKey(state, kPgDn);
}

void DeleteKey(EditorState& state, Key) {
  DeleteCommand(state, state.row);
  // The data counts as changed whatever the answer was.
  Redisplay(state);
  MarkChanged(state);
}

void FormatKey(EditorState& state, Key) {
  if (FormatForPrinting(state, state.baseName + state.formatExtension, kCellWidth)) {
    state.formatted = true;
  }
}

// The order of the table is the order of the help window.
constexpr Command kCommands[] = {
    {.help = {"Type new value, then press Return or Enter",
              "           (use backspace for corrections)"},
     .needs = Needs::kEditable,
     .characters = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'},
     .run = [](EditorState& state, Key key) { TypeDigit(state, key.character - '0'); }},
    {.characters = {kBackspace}, .run = [](EditorState& state, Key) { TakeBackDigit(state); }},
    {.characters = {kEnter},
     .ends = true,
     .run = [](EditorState& state, Key) { StoreAndAdvance(state); }},
    {.help = {"     Arrow keys  move one position"},
     .scanCodes = {kUp, kDown, kLeft, kRight},
     .ends = true,
     .run = Movement},
    {.help = {"Ctrl-Arrow keys  move 10 positions"},
     .scanCodes = {kCtrlUp, kCtrlDown, kCtrlLeft, kCtrlRight},
     .ends = true,
     .run = Movement},
    {.help = {"           PgUp  go to top of column"},
     .scanCodes = {kPgUp},
     .ends = true,
     .run = Movement},
    {.help = {"           PgDn  go to bottom of column"},
     .scanCodes = {kPgDn},
     .ends = true,
     .run = Movement},
    {.help = {"           Home  go to first column of row"},
     .scanCodes = {kHome},
     .ends = true,
     .run = Movement},
    {.help = {"            End  go to end column of row"},
     .scanCodes = {kEnd},
     .ends = true,
     .run = Movement},
    {.help = {"            Ins  Insert new language in current row"},
     .needs = Needs::kRoomToInsert,
     .scanCodes = {kIns},
     .characters = {'I'},
     .run = [](EditorState& state, Key) { InsertCommand(state, state.row, false); }},
    {.help = {"              P  Prepend new language to list"},
     .needs = Needs::kRoomToInsert,
     .characters = {'P'},
     .run = [](EditorState& state, Key) { InsertCommand(state, 1, false); }},
    {.help = {"              A  Append new language to list"},
     .needs = Needs::kRoomToInsert,
     .characters = {'A'},
     .ends = true,
     .run = [](EditorState& state, Key) { Append(state, false); }},
    {.help = {"          Alt-R  Rename language in current Row"},
     .needs = Needs::kEditable,
     .altLetters = {'R'},
     .run = [](EditorState& state, Key) { Rename(state, state.row); }},
    {.help = {"          Alt-C  rename language in current Column"},
     .needs = Needs::kEditable,
     .altLetters = {'C'},
     .run = [](EditorState& state, Key) { Rename(state, state.column); }},
    {.help = {"          Alt-1  rename 1st language"},
     .needs = Needs::kEditable,
     .scanCodes = {kAlt1},
     .run = [](EditorState& state, Key) { Rename(state, 1); }},
    {.help = {"            Del  delete language in current row"},
     .needs = Needs::kLanguageToDelete,
     .scanCodes = {kDel},
     .run = DeleteKey},
    {.help = {"         Ctrl-R  Restore language just deleted"},
     .needs = Needs::kKeptLanguage,
     .characters = {kCtrlR},
     .run = [](EditorState& state, Key) { InsertCommand(state, state.deletedIndex, true); }},
    {.help = {"       Ctrl-Ins  Insert it in current row"},
     .needs = Needs::kRoomToInsert,
     .scanCodes = {kCtrlIns},
     .characters = {kTab},
     .run = [](EditorState& state, Key) { InsertCommand(state, state.row, true); }},
    {.help = {"         Ctrl-P  Prepend it to list"},
     .needs = Needs::kRoomToInsert,
     .characters = {kCtrlP},
     .run = [](EditorState& state, Key) { InsertCommand(state, 1, true); }},
    {.help = {"         Ctrl-A  Append it to list"},
     .needs = Needs::kRoomToInsert,
     .characters = {kCtrlA},
     .ends = true,
     .run = [](EditorState& state, Key) { Append(state, true); }},
    {.help = {"              F  Format for printing"}, .characters = {'F'}, .run = FormatKey},
    {.help = {"         F2 / S  save to file / under another name"},
     .needs = Needs::kEditable,
     .scanCodes = {kF2},
     .characters = {'S'},
     .run = [](EditorState& state, Key key) {
       key.character == 0 ? SaveCommand(state) : SaveAs(state);
     }},
    {.help = {"             F9  configure keyboard"},
     .scanCodes = {kF9},
     .run = [](EditorState& state, Key) { ConfigureKeyboard(state); }},
    // Leaving ends the key loop through `quit`; a save that fails on the way
    // keeps the loop, and what the status line says about it, going.
    {.help = {"          Alt-X  eXit to DOS"},
     .altLetters = {'X'},
     .run = [](EditorState& state, Key) { Leave(state); }},
    {.scanCodes = {kF1},
     .characters = {'H', '?'},
     .run = [](EditorState& state, Key) { ShowHelp(state); }},
};

// An extended key that no command claims: a movement key of the matrix
// screen, which drops typed digits even when it does not move.
constexpr Command kOtherExtendedKey = {.ends = true, .run = Movement};

constexpr bool Holds(const KeyCodes& codes, std::uint8_t code) {
  for (std::uint8_t held : codes) {
    if (held != 0 && held == code) return true;
  }
  return false;
}

const Command* Find(KeyCodes Command::*keys, std::uint8_t code) {
  for (const Command& command : kCommands) {
    if (Holds(command.*keys, code)) return &command;
  }
  return nullptr;
}

// The command of a key; none for a key that does nothing (another Alt
// letter, another character).
const Command* CommandOf(const EditorState& state, Key key) {
  const std::uint8_t c = UpperCaseAscii(key.character);
  if (c != 0 && c != kExtendedBlock) return Find(&Command::characters, c);
  const std::uint8_t letter = AltLetter(state.keys, key.scanCode);
  if (letter != 0) return Find(&Command::altLetters, letter);
  const Command* command = Find(&Command::scanCodes, key.scanCode);
  return command != nullptr ? command : &kOtherExtendedKey;
}

bool Allowed(const EditorState& state, Needs needs) {
  switch (needs) {
    case Needs::kNothing:
      return true;
    case Needs::kEditable:
      return state.editable;
    case Needs::kRoomToInsert:
      return state.editable && Languages(state) < kMaxLanguages;
    case Needs::kLanguageToDelete:
      return state.editable && Languages(state) >= kFewestEditedLanguages + 1;
    case Needs::kKeptLanguage:
      return state.deletedIndex > 0;
  }
  return false;
}

constexpr bool ShownInHelp(const Command& command, bool editable) {
  return editable || command.needs == Needs::kNothing;
}

constexpr int HelpLines(bool editable) {
  int lines = 0;
  for (const Command& command : kCommands) {
    if (!ShownInHelp(command, editable)) continue;
    for (const std::string_view& line : command.help) lines += line.empty() ? 0 : 1;
  }
  return lines;
}
static_assert(HelpLines(true) == kEditingHelpHeight);
static_assert(HelpLines(false) <= kViewingHelpHeight);

// No key is claimed by two commands, which would leave one of them deaf to it.
constexpr bool EveryKeyOnce(KeyCodes Command::*keys) {
  for (std::size_t a = 0; a < std::size(kCommands); ++a) {
    for (std::uint8_t code : kCommands[a].*keys) {
      for (std::size_t b = a + 1; b < std::size(kCommands); ++b) {
        if (Holds(kCommands[b].*keys, code)) return false;
      }
    }
  }
  return true;
}
static_assert(EveryKeyOnce(&Command::altLetters) && EveryKeyOnce(&Command::scanCodes) &&
              EveryKeyOnce(&Command::characters));

}  // namespace

void KeyLoop(EditorState& state) {
  ShowStatus(state);
  bool moved = false;
  while (!moved && !state.quit) {
    Key key;
    if (!GetKeyOrResize(state.screen, key)) {
      Resized(state);
      ShowStatus(state);
      continue;
    }
    const Command* command = CommandOf(state, key);
    if (command == nullptr) continue;
    if (Allowed(state, command->needs)) {
      command->run(state, key);
      moved = command->ends;
    } else {
      Beep(state.screen);
    }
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
    InitWindow(window, kEditingHelpTop, kHelpLeft, kEditingHelpHeight, kEditingHelpWidth,
               screen.boxAttr, kDoubleFrame, ' ');
  } else {
    InitWindow(window, kViewingHelpTop, kHelpLeft, kViewingHelpHeight, kViewingHelpWidth,
               screen.boxAttr, kDoubleFrame, ' ');
  }
  if (!RoomForWindow(state, window, kHelpWindow)) return;
  {
    DeferDrawing oneFrame(screen);
    OpenWindow(screen, window);
    for (const Command& command : kCommands) {
      if (!ShownInHelp(command, state.editable)) continue;
      for (std::string_view line : command.help) {
        if (!line.empty()) WindowLine(screen, window, kKeepAttr, line);
      }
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
  WriteText(screen, fmt::format(kRename, state.names[x], x));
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
    DeleteLanguage(state, d);
    const int n = Languages(state);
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
