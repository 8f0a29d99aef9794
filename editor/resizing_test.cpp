// The editor at the terminal's size, whenever the window changes.
#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "editor/matrix_screen.h"
#include "platform/plain_text.h"
#include "tests/support/scratch_dir.h"

TEST(Resizing, TheScreenIsDrawnAgainAtTheNewSize) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 40);
  const std::string keyBar = " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit";
  // Down to row 17 of a 25-row screen, then the window shrinks to 15 rows:
  // the key bar moves up, and the block follows the selected cell.
  EditorSession smaller({"m"}, "PgDn PgUp Ctrl-Down Down Down Down Down Down Size=15x80");
  EXPECT_TRUE(smaller.keysRanOut);
  EXPECT_EQ(smaller.terminal.Shown().Rows(), 15);
  EXPECT_EQ(smaller.Row(15), keyBar);
  EXPECT_EQ(smaller.Status(), FixtureStatus(17, 1));
  EXPECT_EQ(smaller.Row(12).substr(0, 4), RightAligned(FixtureValue(17, 1), 4));
  // Grown to 40 rows, the screen shows more rows at once.
  EditorSession larger({"m"}, "Size=40x80");
  EXPECT_EQ(larger.Row(40), keyBar);
  EXPECT_EQ(larger.Row(5 + 32).substr(0, 4), RightAligned(FixtureValue(34, 1), 4));
  // A value being typed is dropped; the cell shows its value again.
  EditorSession typing({"m"}, "7 Size=30x80 Enter");
  EXPECT_EQ(typing.Status(), FixtureStatus(3, 1));
  // A size change while a window is open is taken when it closes.
  EditorSession help({"m"}, "F1 Size=20x80 Esc");
  EXPECT_EQ(help.Row(20), keyBar);
  EXPECT_EQ(help.Status(), FixtureStatus(2, 1));
}

TEST(Resizing, AWindowTooLargeForTheScreenIsSaid) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 10);
  WriteFixtureMatrix("M.TPC", 10, {}, "^% Theoretical cognate percentages");
  WriteFixtureMatrix("\xC3\xA9t\xC3\xA9.PC", 4);  // été.PC
  struct Case {
    std::vector<std::string> arguments;
    const char* keys;
    const char* status;
  };
  const Case cases[] = {
      {{"m"}, "Size=20x80 F1", "The screen is too small for the help: it needs 25 rows and 61 columns"},
      {{"m.tpc"}, "Size=17x80 F1",
       "The screen is too small for the help: it needs 18 rows and 53 columns"},
      {{"m"}, "Size=25x45 F9", "The screen is too small for configuring the"},
      {{"m"}, "Size=5x80 F", "The screen is too small for formatting: it needs 6 rows and 48 columns"},
      {{"m"}, "5 Enter Size=5x80 Alt-x",
       "The screen is too small for the question: it needs 6 rows and 30 columns"},
      // "Replace éTé.PC? " counts 16 characters, however many bytes.
      {{"m"}, "Size=5x80 S \"\xC3\xA9t\xC3\xA9\" Enter",
       "The screen is too small for the question: it needs 6 rows and 32 columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run(c.arguments, c.keys);
    EXPECT_TRUE(run.keysRanOut);  // the editor goes on
    EXPECT_EQ(run.Status(), c.status);
    EXPECT_EQ(run.Beeps(), 1);
  }
  // What a narrow screen cannot hold goes on under the status line.
  EditorSession narrow({"m"}, "Size=25x45 F9");
  EXPECT_EQ(narrow.Row(3), "keyboard: it needs 15 rows and 48 columns");
  // At its full size the help fits again.
  EditorSession fits({"m"}, "Size=20x80 F1 Size=25x80 F1");
  EXPECT_EQ(fits.Text(25, 21, 25), " Press  Esc  to continue ");
}
