#include "editor/keyboard_config.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/editor_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace {

// A run that renames with Alt and the key q (scan code 10h, which the US
// table calls Q) answers whether the rename prompt came up.
bool AltQRenames(const std::vector<std::string>& arguments) {
  EditorSession run(arguments, "Alt-q");
  return run.Status().rfind("Rename ", 0) == 0;
}

}  // namespace

TEST(StandardKeyTable, TheFourRowsOfAUsKeyboard) {
  const KeyTable table = StandardKeyTable();
  struct Case {
    int scanCode;
    char character;
  };
  const Case cases[] = {
      {0x00, 0},   {0x01, 0},   {0x02, '1'}, {0x0D, '='}, {0x0E, 0},   {0x0F, 0},   {0x10, 'Q'},
      {0x13, 'R'}, {0x1B, ']'}, {0x1C, 0},   {0x1D, 0},   {0x1E, 'A'}, {0x27, ';'}, {0x28, '"'},
      {0x29, 0},   {0x2B, 0},   {0x2C, 'Z'}, {0x2D, 'X'}, {0x2E, 'C'}, {0x35, '/'}, {0x36, 0},
      {0x3B, 0},   {0x48, 0},   {0x78, 0},   {0xFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanCode);
    EXPECT_EQ(table[static_cast<std::size_t>(c.scanCode)], static_cast<std::uint8_t>(c.character));
  }
  int known = 0;
  for (std::uint8_t entry : table) known += entry != 0 ? 1 : 0;
  EXPECT_EQ(known, 12 + 12 + 11 + 10);
}

TEST(ConfigureKeyboard, TeachingWritesTheWholeTableAndTheNextRunUsesIt) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  EXPECT_FALSE(AltQRenames({"m"}));
  // C on the q key; R and X where they are.
  EditorSession teach({"m"}, "F9 q r x Y Alt-x");
  EXPECT_FALSE(teach.keysRanOut);
  const std::string file = ReadBytes("FENKED.CFG");
  ASSERT_EQ(file.size(), 256u);
  KeyTable expected = StandardKeyTable();
  expected[0x10] = 'C';
  EXPECT_EQ(file, std::string(expected.begin(), expected.end()));
  // Teaching adds: the C key of the US keyboard still gives Alt-C.
  EXPECT_EQ(file[0x2E], 'C');

  EXPECT_TRUE(AltQRenames({"m"}));
  EXPECT_TRUE(AltQRenames({"m", "us"}));  // only "US" keeps the standard table
  EXPECT_FALSE(AltQRenames({"m", "US"}));
  // Alt with the q key renames the column's language.
  EditorSession rename({"m"}, "Down Right Alt-q \"Bantu\" Enter");
  EXPECT_EQ(rename.Status(), "L3 (3), Bantu (2): " + std::to_string(FixtureValue(3, 2)) + "%");
  // In a view-only matrix too, F9 teaches and the taught key is Alt-C (a beep there).
  WriteFixtureMatrix("M.TPC", 4, {}, "^% Theoretical cognate percentages");
  EditorSession view({"m.tpc"}, "Alt-q");
  EXPECT_EQ(view.Beeps(), 1);
}

TEST(ConfigureKeyboard, TheDialogueOnItsPicture) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 20);
  const EditorSession before({"m"}, "Down Right");
  EditorSession asking({"m"}, "Down Right F9");
  EXPECT_EQ(asking.Text(4, 7, 42), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD Configuring keyboard " +
                                       std::string(11, '\xCD') + "\xBB");
  const std::string block = "\xFE";
  EXPECT_EQ(asking.Text(6, 14, 25), "1 2 3 4 5 6 7 8 9 0 - = " + block);
  std::string row7 = " ";
  for (int k = 0; k < 12; ++k) row7 += (k == 0 ? "" : " ") + block;
  EXPECT_EQ(asking.Text(7, 14, 24), row7);
  EXPECT_EQ(asking.Text(11, 14, 21), "Please press letter C");
  EXPECT_EQ(asking.terminal.ShownCursor().shape, 0x01);

  // Each key pressed shows its own character where it lies; a function key
  // teaches nothing and the dialogue goes on with the next letter.
  EditorSession taught({"m"}, "Down Right F9 q F1 z");
  EXPECT_EQ(taught.Text(7, 15, 1), "Q");
  EXPECT_EQ(taught.Text(9, 17, 1), "Z");
  EXPECT_EQ(taught.Text(11, 14, 22), "Is that correct? (Y/N)");
  // Answered no, it asks again on a fresh picture.
  EditorSession again({"m"}, "Down Right F9 q F1 z a b N");
  EXPECT_EQ(again.Text(7, 15, 1), block);
  EXPECT_EQ(again.Text(11, 14, 22), "Please press letter C ");
  // Closed, it gives back the screen and the cursor.
  EditorSession closed({"m"}, "Down Right F9 q F1 z n F1 F1 F1 y");
  EXPECT_TRUE(closed.terminal.Shown() == before.terminal.Shown());
  EXPECT_EQ(closed.terminal.ShownCursor(), before.terminal.ShownCursor());
  const std::string file = ReadBytes("FENKED.CFG");
  EXPECT_EQ(file, [] {
    const KeyTable table = StandardKeyTable();
    return std::string(table.begin(), table.end());
  }());
}

TEST(LoadKeyConfig, AFileThatIsNoTableIsPassedOverWithALine) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  // A file of exactly 256 bytes is the table, whatever it holds.
  WriteBytes("FENKED.CFG", std::string(256, 'C'));
  EXPECT_TRUE(AltQRenames({"m"}));
  EXPECT_EQ(EditorSession({"m"}, "").Row(3), "");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* line;
  };
  const Case cases[] = {
      {"longer", [] { WriteBytes("FENKED.CFG", std::string(300, 'C')); },
       "FENKED.CFG is not a key table (300 bytes, not 256): the US keys are in use"},
      {"shorter", [] { WriteBytes("FENKED.CFG", std::string(255, 'C')); },
       "FENKED.CFG is not a key table (255 bytes, not 256): the US keys are in use"},
      {"empty, as F9 left it on a full disk", [] { WriteBytes("FENKED.CFG", ""); },
       "FENKED.CFG is not a key table (0 bytes, not 256): the US keys are in use"},
      {"a directory",
       [] {
         std::filesystem::remove("FENKED.CFG");
         std::filesystem::create_directory("FENKED.CFG");
       },
       "FENKED.CFG is a directory: the US keys are in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EditorSession run({"m"}, "Alt-q");
    EXPECT_TRUE(run.keysRanOut);  // the editor goes on, on the standard table
    EXPECT_EQ(run.Row(3), c.line);
    EXPECT_EQ(run.Status(), FixtureStatus(2, 1));
    EditorSession standard({"m", "US"}, "");  // "US" does not read the file at all
    EXPECT_EQ(standard.Row(3), "");
  }
  std::filesystem::remove("FENKED.CFG");
  WriteBytes("FENKED.CFG", std::string(256, 'C'));
  std::filesystem::permissions("FENKED.CFG", std::filesystem::perms::none);
  WithoutRootsOverride asAUser;
  EXPECT_EQ(EditorSession({"m"}, "").Row(3),
            "FENKED.CFG cannot be read (access denied): the US keys are in use");
}

TEST(AltLetter, TheUsKeysOfCRAndXKeepTheirLetters) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  // R taught on the X key (and X on the q key): the X key still leaves, in
  // this run and the next; the taught keys work beside the US ones.
  EditorSession teach({"m"}, "F9 c x q Y Alt-x");
  EXPECT_FALSE(teach.keysRanOut);
  EXPECT_EQ(teach.exitCode, 0);
  EXPECT_EQ(ReadBytes("FENKED.CFG")[0x2D], 'R');
  EditorSession next({"m"}, "Alt-x");
  EXPECT_FALSE(next.keysRanOut);
  EditorSession taught({"m"}, "Alt-q");
  EXPECT_FALSE(taught.keysRanOut);  // the q key leaves too
  EditorSession rename({"m"}, "Alt-r");
  EXPECT_EQ(rename.Status().rfind("Rename ", 0), 0u);
  KeyConfig keys;
  keys.table = StandardKeyTable();
  keys.table[0x2E] = 'X';
  keys.table[0x10] = 'C';
  EXPECT_EQ(AltLetter(keys, 0x2E), 'C');
  EXPECT_EQ(AltLetter(keys, 0x10), 'C');
  EXPECT_EQ(AltLetter(keys, 0x1E), 'A');
}

TEST(ConfigureKeyboard, AProgramDirectoryThatCannotBeWrittenKeepsTheTableForTheRun) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  EditorSession run({"m"}, "F9 q r x Y Alt-q \"Bantu\" Enter", {3, 25, 80, 0x76},
                    "no/such/directory/");
  EXPECT_TRUE(run.keysRanOut);
  EXPECT_EQ(run.Status(), "L2 (2), Bantu (1): " + std::to_string(FixtureValue(2, 1)) + "%");
  EXPECT_EQ(run.terminal.waits, std::vector<std::int32_t>{2000000});
  EXPECT_FALSE(Exists("FENKED.CFG"));
}

TEST(ConfigureKeyboard, AFullDiskKeepsTheEarlierFileAndTheTableForTheRun) {
  SmallDisk disk(64);
  SKIP_UNLESS_MOUNTED(disk);
  WriteFixtureMatrix("M.PC", 4);
  const KeyTable standard = StandardKeyTable();
  const std::string earlier(standard.begin(), standard.end());
  WriteBytes("FENKED.CFG", earlier);
  disk.LeaveFree(0);
  EditorSession run({"m"}, "F9 q r x Y Alt-q \"Bantu\" Enter");
  EXPECT_TRUE(run.keysRanOut);
  EXPECT_EQ(run.Status(), "L2 (2), Bantu (1): " + std::to_string(FixtureValue(2, 1)) + "%");
  EXPECT_EQ(ReadBytes("FENKED.CFG"), earlier);
}
