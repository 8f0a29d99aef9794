/*
 * Runs whole editor sessions on scripted keys and compares what they leave behind with fixture
 * matrices, whose languages are L1, L2 and so on unless names are given. An EditorSession takes
 * the command line and a string of keys; the tests then read its screen, status line, cursor,
 * beeps and console, or the matrix file on the disk. A script without Alt-x stops with the editor
 * still up, so its screen can be read, while one ending in Alt-x shows through keysRanOut whether
 * a question was still open. Sessions of one test share its scratch directory, so a file saved by
 * one is what the next one loads, and loops whose cases save write the fixture anew each time.
 */
#include "editor/key_loop.h"

#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "editor/matrix_screen.h"
#include "platform/plain_text.h"
#include "tests/support/scratch_dir.h"

namespace {

// Lists original language numbers, both ends included, as FixtureRows takes them: Order(3, 8) is
// 3, 4, 5, 6, 7, 8. With last below first the list is empty.
std::vector<int> Order(int first, int last) {
  std::vector<int> order;
  for (int i = first; i <= last; ++i) order.push_back(i);
  return order;
}

// The first list comes in by value because it is extended and returned; the caller's own list
// stays as it was. Join({1, 2, 0}, Order(3, 8)) is the order after a new language, written 0, went
// in at position 3.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Spells out the status line for a value the test has typed, as in "L2 (2), L1 (1): 42%". Cells
// that still hold their fixture value are compared with FixtureStatus instead.
std::string Status(const std::string& row, int r, const std::string& column, int c, int value) {
  return row + " (" + std::to_string(r) + "), " + column + " (" + std::to_string(c) +
         "): " + std::to_string(value) + "%";
}

}  // namespace

// Each case runs twice from the same file, once leaving to learn whether the matrix counts as
// changed and once staying to read the cell. No case saves, so one fixture serves them all and the
// old value is there again each time.
TEST(ValueEntry, DigitsBackspaceAndEnter) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 5);
  const int old = FixtureValue(2, 1);
  struct Case {
    const char* keys;  // typed at (2, 1); Enter goes on to (3, 1), Up comes back
    int stored;
    bool changed;
  };
  // A digit that would take the number over 100 is dropped and the digits before it stand: in 2 0
  // 0 the second 0 would make 200, so Enter stores 20. Erasing all digits leaves no entry at all,
  // so Enter then only moves on.
  const Case cases[] = {
      {"4 2 Enter", 42, true},
      {"1 0 0 Enter", 100, true},
      {"1 0 0 7 Enter", 100, true},  // a fourth digit is ignored
      {"1 0 1 Enter", 10, true},     // 101 is over 100: the 1 is ignored
      {"2 0 0 Enter", 20, true},
      {"0 5 Enter", 0, true},  // nothing follows a leading 0
      {"0 Enter", 0, true},
      {"4 Backspace 7 Enter", 7, true},
      {"4 Backspace Backspace Enter", old, false},
      {"4 2 Down", old, false},  // a movement drops the digits
      {"Enter", old, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"m"}, std::string(c.keys) + " Up Alt-x");
    // Leaving after a change asks "Save changes?", and the keys run out there.
    EXPECT_EQ(run.keysRanOut, c.changed);
    // Digits that are ignored are ignored silently; a beep belongs to refused commands.
    EXPECT_EQ(run.Beeps(), 0);
    // Without Alt-x the matrix stays on the screen. Language r stands on screen row r + 3 and each
    // column is four cells wide, so cell (2, 1) is row 5, columns 1 to 4.
    EditorSession view({"m"}, std::string(c.keys) + " Up");
    EXPECT_EQ(view.Status(), Status("L2", 2, "L1", 1, c.stored));
    EXPECT_EQ(view.Text(5, 1, 4), RightAligned(c.stored, 4));
  }
}

TEST(ValueEntry, TheTypedDigitsStandHighlightedInTheCell) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 5);
  struct Case {
    const char* keys;
    const char* cell;
  };
  // During entry the digits start at the second cell and grow to the right, so 4 shows as " 4  ",
  // whereas a stored 4 is right-aligned as "   4". Only three digits look the same both ways.
  const Case cases[] = {
      {"4", " 4  "}, {"4 2", " 42 "}, {"1 0 0", " 100"}, {"4 2 Backspace", " 4  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"m"}, std::string("Down Right ") + c.keys);  // at (3, 2), screen row 6
    EXPECT_EQ(run.Text(6, 5, 4), c.cell);
    // The highlight has to cover the whole cell, blanks included, not just the digits.
    for (int column = 5; column <= 8; ++column) EXPECT_EQ(run.Attr(6, column), 0x2F);
  }
}

TEST(ValueEntry, EnterFillsARowLeftToRightThenTheNext) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 5);
  // The matrix is a lower triangle: row r has columns 1 to r - 1. These keys go from (2, 1) to (4,
  // 2), so the first Enter reaches (4, 3), the end of row 4, and a second one has to wrap to (5,
  // 1).
  EditorSession run({"m"}, "Down Down Right Enter");
  EXPECT_EQ(run.Status(), FixtureStatus(4, 3));
  EditorSession next({"m"}, "Down Down Right Enter Enter");
  EXPECT_EQ(next.Status(), FixtureStatus(5, 1));
  // From the last cell back to the first; the value stays.
  EditorSession last({"m"}, "PgDn End 3 3 Enter");
  EXPECT_EQ(last.Status(), FixtureStatus(2, 1));
  // The selection is back on (2, 1), so the typed value is read from its place on the screen: row
  // 5 of the matrix is screen row 8, and column 4 begins at 4 * 3 + 1 = 13.
  EXPECT_EQ(last.Text(8, 13, 4), "  33");
  // Only the typed cell changes: the saved file shows it.
  EditorSession saved({"m"}, "PgDn End 3 3 Enter F2 Alt-x");
  std::vector<std::string> expected = FixtureRows(Order(1, 5));
  // Index 4 is the fifth language. Its first three values are still the fixture's, and only the
  // fourth gives way to 33.
  expected[4] = "L5: " + std::to_string(FixtureValue(5, 1)) + " " +
                std::to_string(FixtureValue(5, 2)) + " " + std::to_string(FixtureValue(5, 3)) +
                " 33";
  EXPECT_EQ(MatrixRows("M.PC"), expected);
}

TEST(KeyLoop, KeysWithoutACommand) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 5);
  const int old = FixtureValue(2, 1);
  struct Case {
    const char* keys;  // at (2, 1), then Enter and Up
    int stored;
  };
  // The 4 typed first is the probe. If the key does nothing, the digit survives and Enter stores
  // 4; if the key counts as a movement, the digit is dropped and Enter leaves the old value.
  const Case cases[] = {
      {"4 z", 4},       // another character: nothing
      {"4 Alt-q", 4},   // another Alt letter: nothing
      {"4 Space", 4},
      {"4 F3", old},    // another extended key: a movement that does not move
      {"4 F11", old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"m"}, std::string(c.keys) + " Enter Up");
    EXPECT_EQ(run.Status(), Status("L2", 2, "L1", 1, c.stored));
    EXPECT_EQ(run.Beeps(), 0);
  }
  // The key table's letter comes before the scan code: a configuration that
  // names the F2 key C makes F2 rename the column's language.
  KeyTable table{};
  table[0x3C] = 'C';
  // The configuration lies in the scratch directory, so both sessions below start with it present.
  WriteBytes("FENKED.CFG", std::string(table.begin(), table.end()));
  EditorSession renaming({"m"}, "F2");
  EXPECT_EQ(renaming.Status(), "Rename L1 (1) to:");
  // With US on the command line the table's C does not take over the key: F2 Alt-x runs through to
  // the end of the session instead of stopping at the question for a name.
  EditorSession saving({"m", "US"}, "F2 Alt-x");
  EXPECT_FALSE(saving.keysRanOut);
}

TEST(KeyLoop, AViewOnlyMatrixRefusesEveryEditingKey) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.TPC", 5, {}, "^% Theoretical cognate percentages");
  // The screen of a session without keys is the baseline. A refused key must leave it identical,
  // so no question, highlighted digit or moved selection may appear.
  const EditorSession before({"m.tpc"}, "");
  // One key per session, so that the single beep can be put down to that key. Saving with F2 is
  // refused here along with the edits.
  for (const char* key : {"5", "Del", "Ins", "Ctrl-Ins", "I", "i", "P", "A", "Tab", "Ctrl-p",
                          "Ctrl-a", "F2", "Alt-r", "Alt-c", "Alt-1", "Ctrl-r"}) {
    SCOPED_TRACE(key);
    EditorSession run({"m.tpc"}, key);
    EXPECT_EQ(run.Beeps(), 1);
    EXPECT_TRUE(run.terminal.Shown() == before.terminal.Shown());
  }
  // Enter only moves on; Alt-X leaves without a question.
  EditorSession enter({"m.tpc"}, "Enter");
  EXPECT_EQ(enter.Status(), FixtureStatus(3, 1));
  EXPECT_EQ(enter.Beeps(), 0);
  // The 5 is refused and Enter stores nothing, so there is no change to ask about and no closing
  // line on the console.
  EditorSession leave({"m.tpc"}, "5 Enter Alt-x");
  EXPECT_FALSE(leave.keysRanOut);
  EXPECT_EQ(leave.terminal.console, "");
}

TEST(LanguageCommands, InsertPrependAppendAndDelete) {
  ScratchDir scratch;
  // The order names the original languages by number, with 0 for a new one. Since FixtureRows
  // gives each number its own name and values, a language that moved without its values would show
  // up as a difference.
  struct Case {
    const char* keys;  // then F2 and Alt-X
    std::vector<int> order;
  };
  const std::vector<int> all = Order(1, 8);
  // Sessions start at (2, 1), so three Downs select L5. After its deletion the selection is still
  // on row 5, now L6, and PgUp goes to row 2, which is why Ctrl-Ins then gives 1, 5, 2. With two
  // deletions the slot holds only the later one: L5 and then L6 go, and Ctrl-r brings back L6
  // alone.
  const Case cases[] = {
      {"Down Ins", Join({1, 2, 0}, Order(3, 8))},
      {"Down i", Join({1, 2, 0}, Order(3, 8))},
      {"PgDn p", Join({0}, all)},
      {"A", Join(all, {0})},
      {"Down Down Down Del y Pause", {1, 2, 3, 4, 6, 7, 8}},
      {"Del y Pause", Join({1}, Order(3, 8))},
      {"Del n Pause y Pause", Order(2, 8)},  // row 2 answered no offers language 1
      {"Del n Pause n Pause", all},
      {"PgDn Del y Pause", Order(1, 7)},
      // The kept language goes back anywhere, with all its values.
      {"Down Down Down Del y Pause Ctrl-r", all},
      {"Down Down Down Del y Pause Ctrl-a", {1, 2, 3, 4, 6, 7, 8, 5}},
      {"Down Down Down Del y Pause Ctrl-p", {5, 1, 2, 3, 4, 6, 7, 8}},
      {"Down Down Down Del y Pause PgUp Ctrl-Ins", {1, 5, 2, 3, 4, 6, 7, 8}},
      {"Down Down Down Del y Pause PgUp Tab", {1, 5, 2, 3, 4, 6, 7, 8}},
      {"Down Down Down Del y Pause Del y Pause Ctrl-r", {1, 2, 3, 4, 6, 7, 8}},
      // A new language empties the slot.
      {"Down Down Down Del y Pause A Ctrl-r", {1, 2, 3, 4, 6, 7, 8, 0}},
      {"Down Down Down Del y Pause Ins Ctrl-r", {1, 2, 3, 4, 0, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each session saves over M.PC, so every case needs the full eight languages again.
    WriteFixtureMatrix("M.PC", 8);
    EditorSession run({"m"}, std::string(c.keys) + " F2 Alt-x");
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(MatrixRows("M.PC"), FixtureRows(c.order));
  }
}

TEST(LanguageCommands, TheSelectedCellAfterwards) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 8);
  struct Case {
    const char* keys;
    const char* status;
  };
  // A selected column must stay below its row. Deleting L8 at (8, 7) moves the row to 7, so the
  // column has to go to 6. Deleting language 1 moves the others up one, and the cell (2, 1) then
  // belongs to L3 and L2.
  const Case cases[] = {
      // Insertion keeps the row and column numbers.
      {"Down Down Right Ins", "Unnamed (4), L2 (2): 0%"},
      // Append goes to the bottom of the column.
      {"Down Right A", "Unnamed (9), L2 (2): 0%"},
      // The last language deleted: the last row, and a column left of it.
      {"PgDn End Del y Pause", "L7 (7), L6 (6): "},
      {"Del n Pause y Pause", "L3 (2), L2 (1): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"m"}, c.keys);
    // Only the beginning is compared, because the last two cases leave out the value, which comes
    // from the fixture.
    EXPECT_EQ(run.Status().substr(0, std::string(c.status).size()), c.status);
  }
}

TEST(LanguageCommands, LimitsOfTheNumberOfLanguages) {
  ScratchDir scratch;
  // 180 and 181 languages were full; now a language goes in, the table
  // growing beyond its first room, and is saved.
  for (const int n : {180, 181}) {
    SCOPED_TRACE(n);
    WriteFixtureMatrix("MORE.PC", n);
    EditorSession more({"more"}, "Ins F2 Alt-x");
    EXPECT_EQ(more.Beeps(), 0);
    // The count is read from the saved file, so this also shows that the enlarged matrix was
    // written and not just displayed.
    EXPECT_EQ(DeclaredLanguages("MORE.PC"), n + 1);
  }
  WriteFixtureMatrix("FULL.PC", kMaxLanguages);
  for (const char* key : {"Ins", "Ctrl-p"}) {
    SCOPED_TRACE(key);
    EditorSession run({"full"}, std::string(key) + " Alt-x");
    EXPECT_EQ(run.Beeps(), 1);
    EXPECT_FALSE(run.keysRanOut);  // nothing changed: no question
  }
  // Two languages are the minimum. Del is refused before anything is asked, so row 3, where the
  // question would stand, remains empty.
  WriteFixtureMatrix("TWO.PC", 2);
  EditorSession two({"two"}, "Del");
  EXPECT_EQ(two.Beeps(), 1);
  EXPECT_EQ(two.Row(3), "");
  WriteFixtureMatrix("THREE.PC", 3);
  EditorSession three({"three"}, "Down Del y Pause F2 Alt-x");
  EXPECT_EQ(MatrixRows("THREE.PC"), FixtureRows({1, 2}));
  // Restoring from an empty slot beeps.
  EditorSession empty({"three"}, "Ctrl-r");
  // The previous session deleted L3 and saved, but the slot lives only as long as its session:
  // this one opens the file with an empty slot and has nothing to restore.
  EXPECT_EQ(empty.Beeps(), 1);
}

TEST(LanguageCommands, TheDeleteQuestionAndTheKeptName) {
  ScratchDir scratch;
  // The names given go to the first four languages and the rest keep theirs, so L5 is the one that
  // moves up to row 4 when Kenya is deleted.
  WriteFixtureMatrix("M.PC", 8, {"Ana", "Bora", "Cuna", "Kenya"});
  EditorSession asking({"m"}, "Down Down Del");
  EXPECT_EQ(asking.Row(3), "Delete Kenya (4)?");
  EXPECT_EQ(asking.Attr(3, 1), 0x4F);
  EXPECT_EQ(asking.terminal.ShownCursor().column, 19);  // on the second blank after "?"
  EXPECT_EQ(asking.terminal.ShownCursor().shape, 0x76);
  // Row 2 answered no offers the first language.
  EditorSession first({"m"}, "Del n Pause");
  EXPECT_EQ(first.Row(3), "Delete Ana (1)?");
  // The kept language's name ends in the last column of the status line.
  EditorSession kept({"m"}, "Down Down Del y Pause");
  EXPECT_EQ(kept.Row(3), "");
  EXPECT_EQ(kept.Text(2, 74, 7), "[Kenya]");
  // The line fills the 80 columns exactly: 17 characters up to the value, two digits, the percent
  // sign, 53 blanks and the 7 of "[Kenya]". The value is looked up under row 5, the number L5 had
  // before the deletion.
  EXPECT_EQ(kept.Row(2), "L5 (4), Ana (1): " + std::to_string(FixtureValue(5, 1)) + "%" +
                             std::string(53, ' ') + "[Kenya]");
  // Keys typed ahead of the answer do not answer anything.
  EditorSession typedAhead({"m"}, "Down Down Del y F2 Alt-x");
  // The same keys with a Pause after the y would save and leave. Without it F2 and Alt-x do not
  // get through and the session is left waiting, which is why the other scripts put a Pause after
  // each answer to this question.
  EXPECT_TRUE(typedAhead.keysRanOut);
}

TEST(Rename, RowColumnAndFirstLanguage) {
  ScratchDir scratch;
  struct Case {
    const char* keys;  // at (4, 2)
    int renamed;       // 0: nothing changes
    const char* name;
  };
  // Text in quotes is typed character by character. A name holds 20 characters, so of the alphabet
  // a to t remain. Enter on an empty entry keeps the old name and, like typing the same name
  // again, does not count as a change.
  const Case cases[] = {
      {"Alt-r \"Bantu\" Enter", 4, "Bantu"},
      {"Alt-c \"Bantu\" Enter", 2, "Bantu"},
      {"Alt-1 \"Bantu\" Enter", 1, "Bantu"},
      {"Alt-r \"Abcdefghijklmnopqrstuvwxyz\" Enter", 4, "Abcdefghijklmnopqrst"},
      {"Alt-r \"Bantu\" Backspace \"i\" Enter", 4, "Banti"},
      {"Alt-r Enter", 0, ""},
      {"Alt-r \"L4\" Enter", 0, ""},  // the same name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteFixtureMatrix("M.PC", 6);
    // The closing y answers the save question, so a renamed matrix reaches the disk without F2 and
    // can be compared below.
    EditorSession run({"m"}, std::string("Down Down Right ") + c.keys + " Alt-x y");
    // Without a change there is no question, and the y is left over.
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.terminal.KeysLeft(), c.renamed == 0 ? 1u : 0u);
    std::vector<std::string> expected = FixtureRows(Order(1, 6));
    if (c.renamed > 0) {
      std::string& row = expected[static_cast<std::size_t>(c.renamed - 1)];
      // Only the part before the colon is exchanged: a rename must leave the values of that
      // language alone.
      row = c.name + row.substr(row.find(':'));
    }
    EXPECT_EQ(MatrixRows("M.PC"), expected);
  }
  WriteFixtureMatrix("M.PC", 6);
  EditorSession asking({"m"}, "Down Down Right Alt-r \"Ban\"");
  EXPECT_EQ(asking.Row(2), "Rename L4 (4) to: Ban");
  EXPECT_EQ(asking.terminal.ShownCursor().shape, 0x76);
  EditorSession renamed({"m"}, "Down Down Right Alt-c \"Bantu\" Enter");
  EXPECT_EQ(renamed.Status(), "L4 (4), Bantu (2): " + std::to_string(FixtureValue(4, 2)) + "%");
  // Screen row 6 is language 3, which the rename of language 2 must leave as it was.
  EXPECT_EQ(renamed.Row(6),
            RightAligned(FixtureValue(3, 1), 4) + RightAligned(FixtureValue(3, 2), 4) + "  L3");
  // Once the name is entered, the cursor changes back from the shape it has during a question,
  // 0x76, to the one it has on the matrix.
  EXPECT_EQ(renamed.terminal.ShownCursor().shape, 0x01);
}

TEST(ShowHelp, TheWindowGivesBackWhatItCovered) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 30);
  WriteFixtureMatrix("M.DPC", 30, {},
                     "D% Differences between observed and theoretical percentages");
  struct Case {
    const char* file;
    int footerRow;
  };
  // The two files bring up windows of different height, so both amounts of covered screen have to
  // be put back.
  for (const Case& c : {Case{"m.pc", 25}, Case{"m.dpc", 18}}) {
    const char* file = c.file;
    SCOPED_TRACE(file);
    // The moves and the typed 4 give the help window something particular to restore: in the
    // editable matrix, a selected cell with an unfinished entry in it.
    const EditorSession before({file}, "Down Right 4");
    for (const char* key : {"F1", "h", "H", "?"}) {
      SCOPED_TRACE(key);
      // Other keys, a movement and F1 itself included, neither close the window nor reach the
      // matrix underneath. Only Esc does, as the next session shows.
      EditorSession shown({file}, std::string("Down Right 4 ") + key + " x Down F1");
      EXPECT_NE(shown.Row(c.footerRow).find(" Press  Esc  to continue "), std::string::npos);
      EditorSession closed({file}, std::string("Down Right 4 ") + key + " x Down Esc");
      EXPECT_TRUE(closed.terminal.Shown() == before.terminal.Shown());
      EXPECT_EQ(closed.terminal.ShownCursor(), before.terminal.ShownCursor());
    }
  }
}

TEST(ShowHelp, TheLinesOfAnEditableAndOfAViewOnlyMatrix) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 30);
  WriteFixtureMatrix("M.LPP", 30, {}, "Lexicophonological percentages");
  EditorSession edit({"m"}, "F1");
  // The editing window takes all 25 rows: 23 lines and two frame rows. Its 55 columns are 53 of
  // text between the borders, and in the last row 13 + 25 + 15 also make 53.
  EXPECT_EQ(edit.Text(1, 7, 55), "\xC9" + std::string(53, '\xCD') + "\xBB");
  EXPECT_EQ(edit.Text(2, 7, 55), "\xBA Type new value, then press Return or Enter          \xBA");
  EXPECT_EQ(edit.Text(10, 8, 53), "             Ins  Insert new language in current row ");
  EXPECT_EQ(edit.Text(24, 8, 53), "           Alt-X  eXit to DOS                        ");
  EXPECT_EQ(edit.Text(25, 7, 55), "\xC8" + std::string(13, '\xCD') + " Press  Esc  to continue " +
                                      std::string(15, '\xCD') + "\xBC");
  EditorSession view({"m.lpp"}, "F1");
  EXPECT_EQ(view.Text(6, 7, 47), "\xC9" + std::string(45, '\xCD') + "\xBB");
  EXPECT_EQ(view.Text(7, 8, 45), "      Arrow keys  move one position          ");
  EXPECT_EQ(view.Text(13, 8, 45), "               F  Format for printing        ");
  EXPECT_EQ(view.Text(15, 8, 45), "           Alt-X  eXit to DOS                ");
  // The viewing window has room for 11 lines but only nine commands, so its last two rows must be
  // blank inside the frame rather than show the matrix.
  EXPECT_EQ(view.Text(16, 8, 45), std::string(45, ' '));
  EXPECT_EQ(view.Text(18, 7, 47), "\xC8" + std::string(9, '\xCD') + " Press  Esc  to continue " +
                                      std::string(11, '\xCD') + "\xBC");
}

TEST(ShowHelp, EveryLineInTheOrderOfTheCommands) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 30);
  WriteFixtureMatrix("M.TPC", 30, {}, "^% Theoretical cognate percentages");
  const std::vector<std::string> editing = {
      "Type new value, then press Return or Enter",
      "           (use backspace for corrections)",
      "     Arrow keys  move one position",
      "Ctrl-Arrow keys  move 10 positions",
      "           PgUp  go to top of column",
      "           PgDn  go to bottom of column",
      "           Home  go to first column of row",
      "            End  go to end column of row",
      "            Ins  Insert new language in current row",
      "              P  Prepend new language to list",
      "              A  Append new language to list",
      "          Alt-R  Rename language in current Row",
      "          Alt-C  rename language in current Column",
      "          Alt-1  rename 1st language",
      "            Del  delete language in current row",
      "         Ctrl-R  Restore language just deleted",
      "       Ctrl-Ins  Insert it in current row",
      "         Ctrl-P  Prepend it to list",
      "         Ctrl-A  Append it to list",
      "              F  Format for printing",
      "         F2 / S  save to file / under another name",
      "             F9  configure keyboard",
      "          Alt-X  eXit to DOS",
  };
  // Value entry, language commands and saving are absent here. The two empty strings stand for the
  // blank rows at the bottom.
  const std::vector<std::string> viewing = {
      "     Arrow keys  move one position",
      "Ctrl-Arrow keys  move 10 positions",
      "           PgUp  go to top of column",
      "           PgDn  go to bottom of column",
      "           Home  go to first column of row",
      "            End  go to end column of row",
      "              F  Format for printing",
      "             F9  configure keyboard",
      "          Alt-X  eXit to DOS",
      "",
      "",
  };
  // The lines are held by reference, so both lists have to outlive the loop.
  struct Case {
    const char* file;
    int top, width;
    const std::vector<std::string>& lines;
  };
  // The top row plus the number of lines gives the row of the bottom frame: 2 + 23 = 25 and 7 + 11
  // = 18. A line added to only one side therefore fails at the corner too.
  for (const Case& c : {Case{"m", 2, 53, editing}, Case{"m.tpc", 7, 45, viewing}}) {
    SCOPED_TRACE(c.file);
    EditorSession run({c.file}, "F1");
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      SCOPED_TRACE(k);
      // One blank separates the text from the border, and the rest is padded to the inner width.
      // An expected line must not be longer than that width, since the unsigned subtraction below
      // would wrap around.
      const std::string line = " " + c.lines[k];
      EXPECT_EQ(run.Text(c.top + static_cast<int>(k), 8, c.width),
                line + std::string(static_cast<std::size_t>(c.width) - line.size(), ' '));
    }
    // The frame follows the last line.
    EXPECT_EQ(run.Text(c.top + static_cast<int>(c.lines.size()), 7, 1), "\xC8");
  }
}

TEST(Leaving, TheSaveQuestionAndTheClosingLines) {
  ScratchDir scratch;
  struct Case {
    const char* keys;
    const char* console;
    bool fileChanged;
  };
  // The save question waits for y or n in either case and passes over x and Esc. The closing lines
  // name only files that received new data, so F2 without an edit writes the file but prints
  // nothing, and formatting alone leaves M.PC untouched.
  const Case cases[] = {
      {"Alt-x", "", false},
      {"5 Enter Alt-x n", "", false},
      {"5 Enter Alt-x N", "", false},
      {"5 Enter Alt-x x Esc y", "New data is in M.PC\n", true},
      {"5 Enter Alt-x Y", "New data is in M.PC\n", true},
      {"5 Enter F2 Alt-x", "New data is in M.PC\n", true},
      {"F2 Alt-x", "", true},  // written, but nothing changed
      {"F Enter Enter Alt-x", "Formatted data is in M.PPC\n", false},
      {"5 Enter F2 F Enter Enter Alt-x", "New data is in M.PC\nFormatted data is in M.PPC\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteFixtureMatrix("M.PC", 4, {}, "% Simulated cognate percentages");
    const std::string before = ReadBytes("M.PC");
    // The last argument sets up the terminal as it was before the editor started; its 0x0E is the
    // cursor shape that must be back at the end.
    EditorSession run({"m"}, c.keys, {3, 25, 80, 0x0E});
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.terminal.console, c.console);
    // Bytes are compared, not values, so that a save without any edit is noticed as well.
    EXPECT_EQ(ReadBytes("M.PC") != before, c.fileChanged);
    // The cursor shape and the text attribute of the start.
    EXPECT_EQ(run.terminal.ShownCursor().shape, 0x0E);
    EXPECT_EQ(run.Attr(1, 1), 0x07);
    EXPECT_EQ(run.Attr(12, 40), 0x07);
  }
  WriteFixtureMatrix("M.PC", 4);
  EditorSession asking({"m"}, "5 Enter Alt-x");
  EXPECT_EQ(asking.Text(11, 26, 26), "\xBA Save changes?  (y/n)   \xBA");
}

TEST(Rename, WhatWasTypedGoesIntoTheMatrixInItsEncoding) {
  ScratchDir scratch;
  struct Case {
    const char* what;
    std::string file;   // the matrix as it is on the disk
    const char* keys;   // renaming language 2
    std::string saved;  // the second name line as saved
    int beeps;
  };
  const std::string head = "3 lists\r\n% (cognates per hundred)\r\n";
  const std::string rest = "\r\n  50\r\n3 C\r\n  40  30\r\n";
  // Some literals are broken in two, as in "\xB3" "d", because a hex escape takes in every hex
  // digit that follows and would swallow the d. In the second file the single byte 0x87 is not
  // valid UTF-8, so the names are code page 437: é has a byte there, 0x82, while the other two
  // characters each cost a beep.
  const Case cases[] = {
      {"UTF-8: é, Ł and a combining mark as typed", head + "\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n2 B" + rest,
       "\"\xC3\xA9\xC5\x81" "a\xCC\x83\" Enter", "2 \xC3\xA9\xC5\x81" "a\xCC\x83", 0},
      {"code page 437: Ł and the mark refused with a beep, é its byte", head + "Fran\x87" "ais\r\n2 B" + rest,
       "\"\xC3\xA9\xC5\x81" "a\xCC\x83\" Enter", "2 \x82" "a", 2},
      {"ASCII: written in UTF-8 as soon as it holds more", head + "A\r\n2 B" + rest,
       "\"\xC5\x81\xC3\xB3" "d\xC5\xBA\" Enter", "2 \xC5\x81\xC3\xB3" "d\xC5\xBA", 0},
      {"twenty characters, a mark on the last one kept", head + "A\r\n2 B" + rest,
       "\"" "abcdefghijklmnopqrs\xC3\xA9\xCC\xA3" "xyz\" Enter", "2 abcdefghijklmnopqrs\xC3\xA9\xCC\xA3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("M.PC", c.file);
    EditorSession run({"m"}, std::string("Alt-r ") + c.keys + " F2 Alt-x");
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.Beeps(), c.beeps);
    const std::string saved = ReadBytes("M.PC");
    // The first name line carries no number, so the second is the first line to begin with "2 ".
    // Adding 2 steps over the line break and leaves the position on the digit.
    const std::size_t second = saved.find("\r\n2 ") + 2;
    EXPECT_EQ(saved.substr(second, saved.find("\r\n", second) - second), c.saved);
  }
}

TEST(Rename, ANewMatrixIsWrittenInUtf8OnceItHoldsALetterBeyondAscii) {
  ScratchDir scratch;
  EditorSession run({"new"}, "Alt-1 \"\xC3\x86r\xC3\xB6\" Enter F2 Alt-x");
  EXPECT_FALSE(run.keysRanOut);
  // The length is in bytes: 10 for the first line, 26 for the second, then 5 for a name of three
  // characters, since two of them take two bytes each, and 2 for the line break, 43 in all.
  EXPECT_EQ(ReadBytes("NEW.PC").substr(0, 43), "10 lists\r\n% (cognates per hundred)\r\n\xC3\x86r\xC3\xB6\r\n");
}

TEST(MatrixScreen, NamesInUtf8ShowAsTheyAreWritten) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4, {"L\xC9\x94\xCC\x83g\xC9\x94", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Fran\xC3\xA7" "ais", "D"});
  EditorSession run({"m"}, "Down Down");
  // The names count characters: a letter and its mark take one cell.
  EXPECT_EQ(run.Row(4), " L\xC9\x94\xCC\x83g\xC9\x94");
  EXPECT_EQ(run.Status(), "D (4), L\xC9\x94\xCC\x83g\xC9\x94 (1): " + std::to_string(FixtureValue(4, 1)) + "%");
  EXPECT_EQ(run.Row(5), RightAligned(FixtureValue(2, 1), 4) + " \xC5\x81\xC3\xB3" "d\xC5\xBA");
  // A name follows its row's values in a cell of the same width: D is right-aligned to four cells,
  // while a longer name begins after one blank and runs on to the right.
  EXPECT_EQ(run.Row(7), RightAligned(FixtureValue(4, 1), 4) + RightAligned(FixtureValue(4, 2), 4) +
                            RightAligned(FixtureValue(4, 3), 4) + "   D");
  // A heading of columns shows the first three characters of each name.
  LanguageNames names;
  names[1] = "L\xC9\x94\xCC\x83g\xC9\x94";
  names[2] = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  names[3] = "ab";
  // Widths count characters, not bytes: the blank, L, the marked vowel and g fill four cells but
  // take seven bytes. Cutting by bytes would split a letter or lose its mark.
  EXPECT_EQ(ColumnHeading(names, 1, 2, 4, 4), " L\xC9\x94\xCC\x83g \xC5\x81\xC3\xB3" "d");
  EXPECT_EQ(ColumnHeading(names, 1, 3, 3, 4), " L\xC9\x94\xCC\x83g \xC5\x81\xC3\xB3" "d\xC5\xBA");
}
