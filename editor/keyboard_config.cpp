#include "editor/keyboard_config.h"

#include <string_view>

#include <fmt/format.h>

#include "editor/matrix_screen.h"
#include "platform/io_error.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"

namespace {

constexpr std::string_view kLettersToTeach = "CRX";
constexpr std::string_view kTitle = " Configuring keyboard ";
constexpr std::string_view kPleasePress = "Please press letter {}";
constexpr std::string_view kIsThatCorrect = "Is that correct? (Y/N)";
constexpr std::string_view kCannotSave = "Cannot write FENKED.CFG: this run only";
constexpr double kCannotSaveMs = 2000;
// The file, and its size or why it cannot be read; each ends ": the US
// keys are in use" (kUsKeysInUse).
constexpr std::string_view kNotATable = "{} is not a key table ({} bytes, not {})";
constexpr std::string_view kIsADirectory = "{} is a directory";
constexpr std::string_view kCannotBeRead = "{} cannot be read ({})";
constexpr std::string_view kNoFile = "not a file";
constexpr std::string_view kWindowFor = "configuring the keyboard";
constexpr std::string_view kUsKeysInUse = ": the US keys are in use";

constexpr std::string_view kBlock = "\xE2\x96\xA0";  // the block FEh of code page 437
constexpr int kPictureColumn = 14;
constexpr int kPromptRow = 11;
constexpr int kCannotSaveRow = 13;

// One row of keys of the keyboard: its scan codes, the characters of the
// standard table, and where its first key stands in the picture.
struct KeyRow {
  int firstScan;
  std::string_view characters;
  int screenRow;
  int screenColumn;
};

// A key's column is screenColumn plus two per key: scan code 19 is offset 3 in the second row, so
// it is R and stands at column 15 + 2 * 3 = 21.
constexpr KeyRow kKeyRows[] = {
    {2, "1234567890-=", 6, 14},
    {16, "QWERTYUIOP[]", 7, 15},
    {30, "ASDFGHJKL;\"", 8, 16},
    {44, "ZXCVBNM,./", 9, 17},
};

// Row 6 shows the digit row's legends and one block, rows 7 to 9 a block on
// every key, each key two columns from the next.
void DrawKeyboard(TextScreen& screen) {
  const std::string block(kBlock);
  std::string digits = "1 2 3 4 5 6 7 8 9 0 - = " + block;
  WriteAt(screen, 6, kPictureColumn, kKeepAttr, digits);
  // The indents and key counts must agree with kKeyRows: picture column 14 plus indent 1 is that
  // row's screen column 15, and 12 is the length of its characters.
  const struct {
    int row;
    int indent;
    int keys;
  } rows[] = {{7, 1, 12}, {8, 2, 11}, {9, 3, 10}};
  for (const auto& r : rows) {
    std::string line(static_cast<std::size_t>(r.indent), ' ');
    for (int k = 0; k < r.keys; ++k) line += (k == 0 ? "" : " ") + block;
    WriteAt(screen, r.row, kPictureColumn, kKeepAttr, line);
  }
}

// One round of the dialogue on a copy of the table; answers whether the user
// confirmed it.
bool TeachLetters(TextScreen& screen, KeyTable& working) {
  DrawKeyboard(screen);
  FillBox(screen, kPromptRow, kPictureColumn, 1, static_cast<int>(kIsThatCorrect.size()), kKeepAttr,
          ' ');
  for (char letter : kLettersToTeach) {
    WriteAt(screen, kPromptRow, kPictureColumn, kKeepAttr, fmt::format(kPleasePress, letter));
    const Key key = GetKey(screen);
    for (const KeyRow& row : kKeyRows) {
      const int offset = key.scanCode - row.firstScan;
      if (offset < 0 || offset >= static_cast<int>(row.characters.size())) continue;
      working[key.scanCode] = static_cast<std::uint8_t>(letter);
      PutCell(screen, row.screenRow, row.screenColumn + 2 * offset, kKeepAttr,
              UpperCaseAscii(key.character));
    }
  }
  WriteAt(screen, kPromptRow, kPictureColumn, kKeepAttr, kIsThatCorrect);
  while (true) {
    const std::uint8_t answer = UpperCaseAscii(GetKey(screen).character);
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

}  // namespace

KeyTable StandardKeyTable() {
  KeyTable table{};
  for (const KeyRow& row : kKeyRows) {
    for (std::size_t k = 0; k < row.characters.size(); ++k) {
      table[static_cast<std::size_t>(row.firstScan) + k] =
          static_cast<std::uint8_t>(row.characters[k]);
    }
  }
  return table;
}

void LoadKeyConfig(KeyConfig& keys) {
  KeyTable record{};
  const RecordReading reading = ReadFirstRecord(keys.fileName, record);
  switch (reading.result) {
    case RecordRead::kExact:
      keys.table = record;
      return;
    case RecordRead::kMissing:
      return;
    case RecordRead::kShorter:
    case RecordRead::kLonger:
      keys.problem = fmt::format(kNotATable, keys.fileName, reading.size, kKeyTableSize);
      break;
    case RecordRead::kDirectory:
      keys.problem = fmt::format(kIsADirectory, keys.fileName);
      break;
    case RecordRead::kUnreadable:
      keys.problem = fmt::format(
          kCannotBeRead, keys.fileName,
          reading.systemError == 0
              ? std::string(kNoFile)
              : FailureReason(IoFailure{kDiskReadError, keys.fileName, reading.systemError}));
      break;
  }
  keys.problem += kUsKeysInUse;
}

std::uint8_t AltLetter(const KeyConfig& keys, std::uint8_t scanCode) {
  static const KeyTable standard = StandardKeyTable();
  const std::uint8_t us = standard[scanCode];
  // The standard letter is tested first: scan code 2Dh taught as R still answers X, while 10h, a Q
  // there, answers what was taught.
  if (us == 'C' || us == 'R' || us == 'X') return us;
  return keys.table[scanCode];
}

void ConfigureKeyboard(EditorState& state) {
  TextScreen& screen = state.screen;
  int cursorRow = 1;
  int cursorColumn = 1;
  WhereRC(screen, cursorRow, cursorColumn);
  Window window;
  InitWindow(window, 5, 8, 10, 40, screen.boxAttr, kDoubleFrame, ' ');
  if (!RoomForWindow(state, window, kWindowFor)) return;
  SetCursorShape(screen, screen.cursorHidden);
  {
    DeferDrawing oneFrame(screen);
    OpenWindow(screen, window);
    WriteAt(screen, 4, 15, kKeepAttr, kTitle);
  }
  // "No" asks for the three keys again, on a fresh copy of the table.
  KeyTable working = state.keys.table;
  while (!TeachLetters(screen, working)) working = state.keys.table;
  state.keys.table = working;
  if (!WriteRecordFile(state.outputs, state.keys.fileName, state.keys.table)) {
    // The program's directory is not writable: the table holds for this run.
    WriteAt(screen, kCannotSaveRow, window.textColumn, kKeepAttr, kCannotSave);
    WaitMs(screen, kCannotSaveMs);
  }
  CloseWindow(screen, window);
  SetCursorShape(screen, screen.cursorHidden);
  GotoRC(screen, cursorRow, cursorColumn);
}
