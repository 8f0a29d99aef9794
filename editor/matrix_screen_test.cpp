#include "editor/matrix_screen.h"

#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "platform/plain_text.h"
#include "tests/support/scratch_dir.h"

namespace {

// The key words that lead from (2, 1) to (row, column).
std::string Goto(int row, int column) {
  std::string keys;
  for (int r = 2; r < row; ++r) keys += "Down ";
  for (int c = 1; c < column; ++c) keys += "Right ";
  return keys;
}

std::string Value(int i, int j) { return RightAligned(FixtureValue(i, j), 4); }

std::string Values(int i, int from, int to) {
  std::string text;
  for (int j = from; j <= to; ++j) text += Value(i, j);
  return text;
}

}  // namespace

TEST(MatrixScreen, TheStaircaseWithItsTitleHeadingStatusAndKeyBar) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4, {"Alpha", "Be", "Gamma", "Delta"});
  EditorSession run({"m"}, "");
  ASSERT_TRUE(run.keysRanOut);
  EXPECT_EQ(run.Row(1), "Editing M.PC");
  EXPECT_EQ(run.Status(), "Be (2), Alpha (1): " + std::to_string(FixtureValue(2, 1)) + "%");
  EXPECT_EQ(run.Row(3), "");
  EXPECT_EQ(run.Row(4), " Alpha");
  // A name of 2 characters on the diagonal gets 2 blanks, a longer one 1.
  EXPECT_EQ(run.Row(5), Value(2, 1) + "  Be");
  EXPECT_EQ(run.Row(6), Value(3, 1) + Value(3, 2) + " Gamma");
  EXPECT_EQ(run.Row(7), Value(4, 1) + Value(4, 2) + Value(4, 3) + " Delta");
  EXPECT_EQ(run.Row(8), "");
  EXPECT_EQ(run.Row(25), " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit");
  EXPECT_EQ(run.Attr(25, 1), 0x7F);  // " F1 " in the hot-key attribute
  EXPECT_EQ(run.Attr(25, 5), 0x0E);  // " Help" in the normal one
  for (int column = 1; column <= 4; ++column) EXPECT_EQ(run.Attr(5, column), 0x2F);
  EXPECT_EQ(run.Attr(5, 5), 0x0E);
  EXPECT_EQ(run.terminal.ShownCursor().row, 5);
  EXPECT_EQ(run.terminal.ShownCursor().column, 2);
  EXPECT_EQ(run.terminal.ShownCursor().shape, 0x01);  // hidden
}

TEST(MatrixScreen, AViewOnlyMatrixHasNoSaveKey) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.TPC", 3, {}, "^% Theoretical cognate percentages");
  EditorSession run({"m.tpc"}, "");
  EXPECT_EQ(run.Row(1), "Viewing M.TPC");
  EXPECT_EQ(run.Row(25), " F1  Help   F9  configure keyboard  Alt-X  Exit");
}

TEST(Move, EveryMovementKeyAtTheEdgesOfTheTriangle) {
  ScratchDir scratch;
  for (int n : {2, 10, 12}) WriteFixtureMatrix("N" + std::to_string(n) + ".PC", n);
  struct Case {
    int languages;
    int row, column;  // where the key is pressed
    const char* key;
    int toRow, toColumn;
  };
  const Case cases[] = {
      {12, 10, 4, "PgUp", 5, 4},
      {12, 10, 4, "End", 10, 9},
      {12, 10, 4, "Home", 10, 1},
      {12, 10, 4, "PgDn", 12, 4},
      {12, 5, 4, "Right", 6, 5},      // the last cell of a row: one down and one right
      {12, 12, 11, "Right", 12, 11},  // the matrix's last cell
      {12, 5, 4, "Up", 4, 3},         // the top of a column: one up and one left
      {12, 2, 1, "Up", 2, 1},
      {12, 2, 1, "Left", 2, 1},
      {12, 12, 4, "Down", 12, 4},
      {12, 7, 3, "Left", 7, 2},
      {12, 5, 1, "Ctrl-Right", 12, 11},  // through (5, 4), (6, 5), (7, 6) ...
      {10, 5, 1, "Ctrl-Right", 10, 9},
      {12, 3, 1, "Ctrl-Down", 12, 1},
      {12, 12, 11, "Ctrl-Left", 12, 1},
      {12, 12, 5, "Ctrl-Up", 2, 1},  // up the column, then along the diagonal
      {12, 7, 3, "F5", 7, 3},        // an extended key that is no command
      {2, 2, 1, "Down", 2, 1},
      {2, 2, 1, "Right", 2, 1},
      {2, 2, 1, "PgDn", 2, 1},
      {2, 2, 1, "End", 2, 1},
      {2, 2, 1, "Ctrl-Up", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.languages) + " languages, (" + std::to_string(c.row) + ", " +
                 std::to_string(c.column) + ") " + c.key);
    EditorSession run({"n" + std::to_string(c.languages)}, Goto(c.row, c.column) + c.key);
    ASSERT_TRUE(run.keysRanOut);
    EXPECT_EQ(run.Status(), FixtureStatus(c.toRow, c.toColumn));
  }
}

TEST(ScrollTo, LeavingTheBlockPutsTheCellInItsLastVisibleRowAndColumn) {
  ScratchDir scratch;
  // Names of 3 characters: 19 columns and 18 rows on a 25 x 80 screen.
  WriteFixtureMatrix("M.PC", 40);
  const std::string up17 = "Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up ";
  {
    EditorSession run({"m"}, Goto(19, 1));
    EXPECT_EQ(run.Row(5), Value(2, 1) + "  L2");
    EXPECT_EQ(run.Row(22), Values(19, 1, 18) + " L19");
  }
  {
    // Down from the last row on screen: the new row is the last on screen.
    EditorSession run({"m"}, Goto(19, 1) + "Down");
    EXPECT_EQ(run.Status(), FixtureStatus(20, 1));
    EXPECT_EQ(run.Row(5), Values(3, 1, 2) + "  L3");
    EXPECT_EQ(run.Row(22), Values(20, 1, 19) + " L20");
    EXPECT_EQ(run.Attr(22, 1), 0x2F);
  }
  {
    // Up from the first row on screen: the block moves back by 18 rows.
    EditorSession run({"m"}, "PgDn " + up17 + "Up");
    EXPECT_EQ(run.Status(), FixtureStatus(22, 1));
    EXPECT_EQ(run.Row(5), Values(5, 1, 4) + "  L5");
    // A row whose diagonal lies beyond the block ends with one blank and its name.
    EXPECT_EQ(run.Row(22), Values(22, 1, 19) + " L22");
    EXPECT_EQ(run.Attr(22, 1), 0x2F);
    // Above a block that does not reach the diagonal: names cut to three characters.
    EXPECT_EQ(run.Row(4), "  L1  L2  L3  L4");
  }
  {
    // The end of the last row: columns 21 .. 39 and rows 23 .. 40, so the
    // block starts on the diagonal again.
    EditorSession run({"m"}, "PgDn End");
    EXPECT_EQ(run.Status(), FixtureStatus(40, 39));
    EXPECT_EQ(run.Row(4), " L21 L22");
    EXPECT_EQ(run.Row(5), Values(23, 21, 22) + " L23");
    EXPECT_EQ(run.Row(22), Values(40, 21, 39) + " L40");
    EXPECT_EQ(run.Attr(22, 73), 0x2F);  // column 39 is the 19th on screen
    EXPECT_EQ(run.Attr(22, 72), 0x0E);
  }
}

TEST(InitView, TheLongestNameSetsTheColumnsOnScreen) {
  ScratchDir scratch;
  struct Case {
    std::size_t nameLength;
    TerminalFacts facts;
    int lastColumnShown;  // of row 30, when the block starts at column 1
  };
  const Case cases[] = {
      {20, {3, 25, 80, 0x76}, 14},  // (80 - 20 - 1) div 4
      {10, {3, 25, 80, 0x76}, 17},
      {20, {3, 25, 40, 0x76}, 4},  // a narrow terminal
      {20, {3, 25, 20, 0x76}, 1},  // too narrow for one column: one all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    std::vector<std::string> names(30, "N");
    names[0] = std::string(c.nameLength, 'x');
    WriteFixtureMatrix("M.PC", 30, names);
    EditorSession run({"m"}, Goto(18, 1), c.facts);
    EXPECT_EQ(run.Row(21), Values(18, 1, c.lastColumnShown) + " N");  // matrix row 18
  }
}
