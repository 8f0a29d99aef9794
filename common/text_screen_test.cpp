/*
 * Drives the text screen against a scripted terminal that supplies the keys and records what
 * reaches it: frames, console text, tones and waits. Most tests put a screen up through one
 * fixture, perform operations, then compare cells, attributes and lastPos in the grid, or what the
 * terminal has been shown. The grid is the screen's own state and the shown frame the terminal's
 * copy, so a few tests check both and count the frames between them. Keys must be queued before
 * the call that reads them, because a read past the end of the script throws ScriptExhausted.
 * Where no screen may come up, or where the console runs without one, the test builds the terminal
 * and the screen by hand.
 */
#include "common/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/io_error.h"
#include "platform/scripted_terminal.h"

namespace {

// A screen up on a scripted 80 x 25 colour terminal.
struct ScreenFixture {
  // The facts are the video mode, rows, columns and starting cursor shape. InitScreen runs here,
  // so a mode it rejects would throw out of the constructor; the test of the wrong mode therefore
  // does without this fixture.
  explicit ScreenFixture(TerminalFacts facts = {3, 25, 80, 0x76}) : terminal(facts), screen(terminal) {
    InitScreen(screen);
  }
  // Declared before the screen, which keeps a reference to it: members are destroyed in reverse
  // order, so the screen can still give the terminal back while the terminal exists.
  ScriptedTerminal terminal;
  TextScreen screen;
};

std::uint8_t AttrAt(const TextScreen& screen, int row, int column) {
  return screen.grid.At(row, column).attribute;
}

// The attributes of a stretch of a row, as hex pairs.
std::string Attrs(const TextScreen& screen, int row, int column, int count) {
  std::string text;
  // Two hex digits, a blank and the terminating null fill the four bytes exactly. The blank stays
  // in the result, which is why each expected string ends in one.
  char pair[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X ", AttrAt(screen, row, column + i));
    text += pair;
  }
  return text;
}

// The characters of a stretch of a row in code page 437, as the frames are
// spelled out below: they look as they always did.
std::string Text(const TextScreen& screen, int row, int column, int count) {
  // The code page has one byte a character, so positions and lengths in the result count cells; in
  // UTF-8 a frame character would take several bytes.
  return EncodedText(screen.grid.Text(row, column, count), TextEncoding::kCp437);
}

// Some text in several attributes all over the screen, so that a restore
// that misses a cell shows.
void Scribble(TextScreen& screen) {
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    // Neighbours in a row differ by one letter and each row is shifted by seven: row 1 starts with
    // I (8), row 2 with P (15). A restore that is off by a row or a column therefore shows.
    for (int column = 1; column <= 80; ++column) line.push_back(static_cast<char>('A' + (row * 7 + column) % 26));
    // The attribute runs from 10h to 1Fh with the row: row 15 gets 1Fh, row 16 gets 10h again and
    // row 25 gets 19h. The 80 letters fill the row exactly, so nothing runs over into the next
    // one.
    WriteAt(screen, row, 1, static_cast<std::int16_t>(row % 16 + 0x10), line);
  }
}

}  // namespace

TEST(InitScreen, AttributesAndCursorShapesOfEachMode) {
  struct Case {
    std::uint8_t mode;
    std::uint8_t alert, highlight, hotKey;
    std::uint16_t line, atStart;
  };
  const Case cases[] = {
      {3, 0x4F, 0x2F, 0x7F, 0x76, 0x76},
      {7, 0x0F, 0x70, 0x70, 0xCB, 0xCB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The starting cursor shape is handed in through the facts, so cursorAtStart shows what the
    // terminal reported, while cursorLine follows from the mode.
    ScreenFixture f({c.mode, 25, 80, c.atStart});
    EXPECT_EQ(f.screen.videoMode, c.mode);
    EXPECT_EQ(f.screen.normalAttr, 0x0E);
    EXPECT_EQ(f.screen.boxAttr, 0x0E);
    EXPECT_EQ(f.screen.alertAttr, c.alert);
    EXPECT_EQ(f.screen.highlightAttr, c.highlight);
    EXPECT_EQ(f.screen.hotKeyAttr, c.hotKey);
    EXPECT_EQ(f.screen.cursorHidden, 0x01);
    EXPECT_EQ(f.screen.cursorLine, c.line);
    EXPECT_EQ(f.screen.cursorAtStart, c.atStart);
    EXPECT_TRUE(f.terminal.opened);
  }
}

TEST(InitScreen, TheTerminalsSizeWithAtMost80Columns) {
  // Only the columns are cut to the grid's 80; the 50 rows are kept, and a terminal smaller than
  // 25 by 80 keeps its own size.
  ScreenFixture wide({3, 50, 132, 0x76});
  EXPECT_EQ(wide.screen.screenRows, 50);
  EXPECT_EQ(wide.screen.screenColumns, 80);
  EXPECT_EQ(wide.screen.grid.Rows(), 50);
  ScreenFixture narrow({3, 24, 60, 0x76});
  EXPECT_EQ(narrow.screen.screenRows, 24);
  EXPECT_EQ(narrow.screen.screenColumns, 60);
}

TEST(InitScreen, AWrongVideoModeHaltsWithExitCode1AndTouchesNothing) {
  ScriptedTerminal terminal({0, 25, 80, 0x76});
  TextScreen screen(terminal);
  try {
    InitScreen(screen);
    // Reached only if InitScreen returns; without it a missing halt would skip the check of the
    // exit code unnoticed.
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, 1);
  }
  EXPECT_EQ(terminal.console, "Wrong video mode !  Halting...\n");
  EXPECT_FALSE(terminal.opened);
  EXPECT_EQ(terminal.frames, 0);
}

TEST(WriteAt, AttrMinusOneKeepsTheCellsAttributes) {
  ScreenFixture f;
  SetAttr(f.screen, 5, 9, 1, 4, f.screen.highlightAttr);
  WriteAt(f.screen, 5, 9, kKeepAttr, "  64");
  EXPECT_EQ(Text(f.screen, 5, 9, 4), "  64");
  // The stretch starts one cell before the text and ends one after it, so the 07 at both ends
  // shows that SetAttr stayed within columns 9 to 12.
  EXPECT_EQ(Attrs(f.screen, 5, 8, 6), "07 2F 2F 2F 2F 07 ");
  WriteAt(f.screen, 5, 9, 0x0E, "12");
  EXPECT_EQ(Attrs(f.screen, 5, 9, 4), "0E 0E 2F 2F ");
  // Row 5, column 9 is cell 328, and two characters make 330. The earlier, longer text has no part
  // in it, as each write sets lastPos afresh.
  EXPECT_EQ(f.screen.lastPos, 4 * 80 + 8 + 2);
}

TEST(WriteAt, TextPastColumn80GoesOnInTheNextRow) {
  ScreenFixture f;
  WriteAt(f.screen, 3, 78, 0x0E, "abcde");
  EXPECT_EQ(Text(f.screen, 3, 78, 3), "abc");
  EXPECT_EQ(Text(f.screen, 4, 1, 3), "de ");
  // The text starts at cell 237 and its five characters end before 242. That is 3 * 80 + 2, hence
  // row 4, column 3 for the cursor below.
  EXPECT_EQ(f.screen.lastPos, 2 * 80 + 77 + 5);
  CursorToLastPos(f.screen);
  EXPECT_EQ(f.screen.cursor.row, 4);
  EXPECT_EQ(f.screen.cursor.column, 3);
}

TEST(WriteAt, NothingOutsideTheGridIsWritten) {
  ScreenFixture f;
  const CellGrid before = f.screen.grid;
  // The cell number is -80 - 101 = -181, before the grid. The next write aims at cell 2000, the
  // first one after the 25 rows, whose cells are 0 to 1999.
  WriteAt(f.screen, 0, -100, 0x4F, "x");
  WriteAt(f.screen, 26, 1, 0x4F, "x");
  WriteAt(f.screen, 255, 255, 0x4F, std::string(300, 'x'));
  // The row alone contributes about -160000000000, far beyond 32 bits, so the cell number must be
  // worked out in a wider type or the write could wrap round into the grid.
  WriteAt(f.screen, -2000000000, 2000000000, 0x4F, "x");
  PutCell(f.screen, 30, 1, 0x4F, 'x');
  FillBox(f.screen, 26, 1, 100000, 100000, 0x4F, 'x');
  SetAttr(f.screen, -10, -10, 5, 5, 0x4F);
  DrawBox(f.screen, 40, 10, 3, 3, 0x4F, kDoubleFrame, ' ');
  EXPECT_TRUE(f.screen.grid == before);
  // What runs past the last cell is cut there.
  WriteAt(f.screen, 25, 79, 0x4F, "abcdef");
  // Only a and b have cells, 1998 and 1999; the blank at column 78 shows that the cut text did not
  // slide back.
  EXPECT_EQ(Text(f.screen, 25, 78, 3), " ab");
  std::vector<Cell> saved;
  SaveRect(f.screen, 24, 79, 3, 4, saved);
  // The rectangle reaches past column 80 and below row 25, yet the buffer has all 3 x 4 cells.
  // Each cell thus keeps its place in the buffer when the rectangle is restored.
  EXPECT_EQ(saved.size(), 12u);
  RestoreRect(f.screen, 24, 79, 3, 4, saved);
  RestoreRect(f.screen, 1, 1, 5, 5, {Cell{'q', 0x07}});  // a short buffer: only its cells
  EXPECT_EQ(Text(f.screen, 1, 1, 2), "q ");
}

TEST(WriteHot, TildesSwitchTheAttributeAndTakeNoCell) {
  ScreenFixture f;
  WriteHot(f.screen, 25, 1, 0x0E, 0x7F, "~ F1 ~ Help");
  EXPECT_EQ(Text(f.screen, 25, 1, 10), " F1  Help ");
  EXPECT_EQ(Attrs(f.screen, 25, 1, 10), "7F 7F 7F 7F 0E 0E 0E 0E 0E 07 ");
  // Two tildes and nine visible characters make 11, so lastPos lies two cells beyond the end of
  // what is seen.
  EXPECT_EQ(f.screen.lastPos, 24 * 80 + 11);  // the tildes count

  // The first tilde is followed by another and is written as a character in attr1; the second is
  // followed by b and switches to attr2; the last one switches back before c.
  WriteHot(f.screen, 1, 1, 0x0E, 0x7F, "a~~b~c");
  EXPECT_EQ(Text(f.screen, 1, 1, 4), "a~bc");
  EXPECT_EQ(Attrs(f.screen, 1, 1, 4), "0E 0E 7F 0E ");

  WriteHot(f.screen, 2, 1, f.screen.normalAttr, f.screen.hotKeyAttr,
           "~ F1 ~ Help  ~ F2 ~ Save  ~ F9 ~ configure keyboard ~ Alt-X ~ Exit ");
  EXPECT_EQ(f.screen.grid.TrimmedRowText(2), " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit");
  // The first six stretches take 4, 7, 4, 7, 4 and 20 cells, so the label before this key ends at
  // column 46 and the key's seven cells are 47 to 53.
  EXPECT_EQ(Attrs(f.screen, 2, 46, 9), "0E 7F 7F 7F 7F 7F 7F 7F 0E ");  // " Alt-X "
}

TEST(FillBoxAndSetAttr, ARectangleAndNothingForAZeroSide) {
  ScreenFixture f;
  FillBox(f.screen, 2, 3, 2, 3, 0x1F, '#');
  EXPECT_EQ(Text(f.screen, 2, 2, 5), " ### ");
  EXPECT_EQ(Text(f.screen, 3, 2, 5), " ### ");
  EXPECT_EQ(Text(f.screen, 4, 2, 5), "     ");
  // The characters change from # to - but the attributes written by the first fill stay, which the
  // next check confirms.
  FillBox(f.screen, 2, 3, 1, 3, kKeepAttr, '-');
  EXPECT_EQ(Attrs(f.screen, 2, 3, 3), "1F 1F 1F ");
  SetAttr(f.screen, 3, 4, 1, 1, 0x2F);
  EXPECT_EQ(Text(f.screen, 3, 3, 3), "###");
  EXPECT_EQ(Attrs(f.screen, 3, 3, 3), "1F 2F 1F ");

  const CellGrid before = f.screen.grid;
  const int frames = f.terminal.frames;
  FillBox(f.screen, 1, 1, 0, 10, 0x4F, 'x');
  FillBox(f.screen, 1, 1, 10, 0, 0x4F, 'x');
  SetAttr(f.screen, 1, 1, 0, 10, 0x4F);
  SetAttr(f.screen, 1, 1, 10, 0, 0x4F);
  EXPECT_TRUE(f.screen.grid == before);
  // An empty rectangle must not only leave the cells alone but also cause no frame.
  EXPECT_EQ(f.terminal.frames, frames);
}

TEST(DrawBox, TheFiveStyles) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  const Case cases[] = {
      {kBlankFrame, "    ", " .. ", "    "},
      {kSingleFrame, "\xDA\xC4\xC4\xBF", "\xB3..\xB3", "\xC0\xC4\xC4\xD9"},
      {kDoubleFrame, "\xC9\xCD\xCD\xBB", "\xBA..\xBA", "\xC8\xCD\xCD\xBC"},
      {kDoubleSingleFrame, "\xD5\xCD\xCD\xB8", "\xB3..\xB3", "\xD4\xCD\xCD\xBE"},
      {kSingleDoubleFrame, "\xD6\xC4\xC4\xB7", "\xBA..\xBA", "\xD3\xC4\xC4\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ScreenFixture f;
    // The plus signs reach beyond the box on the right and below. They make the blank frame
    // visible as overwritten cells and would betray a box drawn too large.
    FillBox(f.screen, 1, 1, 5, 6, 0x07, '+');
    // The interior is row 2, columns 2 and 3, so the frame covers rows 1 to 3 and columns 1 to 4.
    DrawBox(f.screen, 2, 2, 1, 2, 0x1E, c.style, '.');
    EXPECT_EQ(Text(f.screen, 1, 1, 4), std::string(c.top));
    EXPECT_EQ(Text(f.screen, 2, 1, 4), std::string(c.middle));
    EXPECT_EQ(Text(f.screen, 3, 1, 4), std::string(c.bottom));
    EXPECT_EQ(Attrs(f.screen, 1, 1, 5), "1E 1E 1E 1E 07 ");
    EXPECT_EQ(Text(f.screen, 4, 1, 5), "+++++");
    EXPECT_EQ(f.screen.lastPos, 2 * 80 + 3 + 1);  // just after the bottom-right corner
  }
}

TEST(DrawBox, HeightZeroDrawsNothingWidthZeroOnlyTheSides) {
  ScreenFixture f;
  const CellGrid before = f.screen.grid;
  DrawBox(f.screen, 5, 5, 0, 10, 0x1E, kDoubleFrame, ' ');
  EXPECT_TRUE(f.screen.grid == before);

  // With no columns between them the sides stand next to each other at columns 4 and 5, on the
  // interior rows 5 and 6 only; rows 4 and 7 get no corners.
  DrawBox(f.screen, 5, 5, 2, 0, 0x1E, kDoubleFrame, '.');
  EXPECT_EQ(Text(f.screen, 4, 3, 5), "     ");
  EXPECT_EQ(Text(f.screen, 5, 3, 5), " \xBA\xBA  ");
  EXPECT_EQ(Text(f.screen, 6, 3, 5), " \xBA\xBA  ");
  EXPECT_EQ(Text(f.screen, 7, 3, 5), "     ");
}

TEST(Window, ClosingPutsBackExactlyWhatWasCoveredAlsoWhenTwoOverlap) {
  ScreenFixture f;
  Scribble(f.screen);
  const CellGrid original = f.screen.grid;

  Window help;
  // The frame takes rows 1 to 25 and columns 7 to 61, which gives the 25 x 55 saved cells checked
  // below.
  InitWindow(help, 2, 8, 23, 53, f.screen.boxAttr, kDoubleFrame, ' ');
  EXPECT_EQ(help.line, 2);
  EXPECT_EQ(help.textColumn, 9);
  EXPECT_FALSE(help.isOpen);
  OpenWindow(f.screen, help);
  EXPECT_EQ(help.saved.size(), 25u * 55u);
  EXPECT_EQ(Text(f.screen, 1, 7, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(Text(f.screen, 25, 61, 1), "\xBC");
  WindowLine(f.screen, help, kKeepAttr, "first");
  WindowLine(f.screen, help, kKeepAttr, "second");
  WindowText(f.screen, help, 0x2F, "third");
  EXPECT_EQ(Text(f.screen, 2, 9, 6), "first ");
  EXPECT_EQ(Text(f.screen, 3, 9, 6), "second");
  EXPECT_EQ(Text(f.screen, 4, 9, 6), "third ");
  EXPECT_EQ(AttrAt(f.screen, 3, 9), 0x0E);
  EXPECT_EQ(AttrAt(f.screen, 4, 9), 0x2F);
  // Two calls of WindowLine moved the line from 2 to 4; WindowText wrote on row 4 and left it
  // there.
  EXPECT_EQ(help.line, 4);

  // Taken with the first window open, since closing the second must bring back the first window's
  // cells, not the scribble beneath both.
  const CellGrid withHelp = f.screen.grid;
  Window keys;
  InitWindow(keys, 5, 40, 10, 30, 0x4F, kSingleFrame, 0);  // fill 0: the interior stays
  OpenWindow(f.screen, keys);
  EXPECT_EQ(Text(f.screen, 6, 40, 3), withHelp.RowText(6).substr(39, 3));
  EXPECT_EQ(Text(f.screen, 4, 39, 1), "\xDA");
  EXPECT_EQ(AttrAt(f.screen, 6, 40), withHelp.At(6, 40).attribute);
  CloseWindow(f.screen, keys);
  EXPECT_TRUE(f.screen.grid == withHelp);
  EXPECT_FALSE(keys.isOpen);
  EXPECT_TRUE(keys.saved.empty());
  CloseWindow(f.screen, help);
  EXPECT_TRUE(f.screen.grid == original);

  // A closed window writes nothing; closing it again changes nothing.
  WindowLine(f.screen, help, kKeepAttr, "late");
  CloseWindow(f.screen, help);
  EXPECT_TRUE(f.screen.grid == original);
  EXPECT_TRUE(f.terminal.Shown() == original);
}

TEST(AskYesNo, ACentredQuestionThatIgnoresEveryOtherKey) {
  ScreenFixture f;
  Scribble(f.screen);
  const CellGrid original = f.screen.grid;
  SetCursorShape(f.screen, f.screen.cursorHidden);

  // While it waits: the window, the question and the line cursor after it.
  f.terminal.AddBytes("x\x1bOP");  // x, then F1
  // Both keys are ignored, so the question asks for a third and the script runs out. The exception
  // leaves the window open, which lets the checks below see the screen as it was during the wait.
  EXPECT_THROW(AskYesNo(f.screen, "Save changes? ", f.screen.normalAttr, 'y', 'n'), ScriptExhausted);
  EXPECT_EQ(Text(f.screen, 10, 26, 26), "\xC9" + std::string(24, '\xCD') + "\xBB");
  EXPECT_EQ(Text(f.screen, 11, 26, 26), "\xBA Save changes?  (y/n)   \xBA");
  EXPECT_EQ(Attrs(f.screen, 11, 27, 1), "0E ");
  // The text starts at column 28; the 14 characters of the prompt and the 6 of the answer part end
  // at column 47, so the cursor waits at 48.
  EXPECT_EQ(f.terminal.ShownCursor(), (Cursor{11, 48, 0x76}));

  struct Case {
    const char* keys;
    bool answer;
  };
  // The function keys in the last two cases have scan codes equal to letter codes, so an answer
  // must be judged by the character, which is 0 for them, and not by the scan code.
  const Case cases[] = {
      {"y", true},
      {"Y", true},
      {"n", false},
      {"\x1b[1;2Q" "q\r\x1b[A" "N", false},  // Shift-F2 is 00h 55h, the code of U; q, Enter, Up
      {"\x1b[17;2~" "n", false},          // Shift-F6 is 00h 59h, the code of Y: still no Y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScreenFixture g;
    Scribble(g.screen);
    const CellGrid before = g.screen.grid;
    SetCursorShape(g.screen, g.screen.cursorHidden);
    g.terminal.AddBytes(c.keys);
    EXPECT_EQ(AskYesNo(g.screen, "Save changes? ", g.screen.normalAttr, 'y', 'n'), c.answer);
    // Each script ends with the answering key, so nothing left over means that the ignored keys
    // were consumed and the question stopped at the right one.
    EXPECT_EQ(g.terminal.KeysLeft(), 0u);
    EXPECT_TRUE(g.screen.grid == before);
    EXPECT_EQ(g.screen.cursor.shape, 0x01);
  }
}

TEST(Tones, BeepsAndWaits) {
  ScreenFixture f;
  Beep(f.screen);
  LowBeep(f.screen);
  EXPECT_EQ(f.terminal.tones, (std::vector<RecordedTone>{{1600, 100}, {400, 100}}));
  WaitMs(f.screen, 2.5);
  WaitMs(f.screen, 0.0005);  // half a microsecond rounds away from zero
  WaitMs(f.screen, -3);
  WaitMs(f.screen, 1e12);
  // 2.5 ms gives 2500 microseconds, a negative time counts as 0, and 1e12 ms would be 1e15
  // microseconds and is held at the largest signed 32-bit value.
  EXPECT_EQ(f.terminal.waits, (std::vector<std::int32_t>{2500, 1, 0, 2147483647}));
}

TEST(GetKey, PairsAndTheConsolesTwoPartCodes) {
  ScreenFixture f;
  f.terminal.AddBytes("\x1b[A" "a\x1b[2;5~");
  EXPECT_EQ(GetKey(f.screen), (Key{0x00, 0x48}));
  EXPECT_TRUE(KeyPressed(f.screen));
  EXPECT_EQ(ReadKey(f.screen), 'a');
  EXPECT_EQ(ReadKey(f.screen), 0x00);  // Ctrl-Ins: 0, then its code
  // The terminal's script is used up by now; what still counts as a waiting key is the scan code
  // owed from the call before.
  EXPECT_TRUE(KeyPressed(f.screen));
  EXPECT_EQ(ReadKey(f.screen), 0x92);
  EXPECT_FALSE(KeyPressed(f.screen));
  EXPECT_THROW(GetKey(f.screen), ScriptExhausted);

  // "Press a key", then every waiting key dropped: the keys typed after a
  // pause are not waiting yet.
  f.terminal.AddBytes("ab");
  f.terminal.AddPause();
  f.terminal.AddBytes("c");
  // Takes a, and the loop after it drops b and stops at the pause; the c behind the pause is left
  // for the next read, which waits for it.
  ReadKey(f.screen);
  while (KeyPressed(f.screen)) ReadKey(f.screen);
  EXPECT_EQ(ReadKey(f.screen), 'c');
}

TEST(Console, WritesAtTheCursorInTheTextAttributeWrapsAndScrolls) {
  ScreenFixture f;
  f.screen.textAttr = 0x0E;
  ClearScreen(f.screen);
  EXPECT_EQ(Attrs(f.screen, 25, 80, 1), "0E ");
  WriteLine(f.screen, "Editing DATA.PC");
  // The backspace only moves the cursor onto b, and c then overwrites it, leaving the cursor at
  // column 3.
  WriteText(f.screen, "ab\bc");
  EXPECT_EQ(f.screen.grid.TrimmedRowText(1), "Editing DATA.PC");
  EXPECT_EQ(f.screen.grid.TrimmedRowText(2), "ac");
  EXPECT_EQ(f.screen.cursor, (Cursor{2, 3, 0x76}));

  f.screen.textAttr = 0x4F;
  GotoRC(f.screen, 2, 78);
  WriteText(f.screen, "xyz!");
  EXPECT_EQ(Text(f.screen, 2, 78, 3), "xyz");
  EXPECT_EQ(Text(f.screen, 3, 1, 2), "! ");
  // Only the cell that was written takes the new attribute; the one beside it keeps 0E from the
  // clearing.
  EXPECT_EQ(Attrs(f.screen, 3, 1, 2), "4F 0E ");

  GotoRC(f.screen, 1, 8);
  ClearToEndOfLine(f.screen);
  EXPECT_EQ(f.screen.grid.TrimmedRowText(1), "Editing");
  EXPECT_EQ(Attrs(f.screen, 1, 7, 3), "0E 4F 4F ");
  EXPECT_EQ(f.screen.cursor.column, 8);

  // Below the last row the screen scrolls up, the new row in textAttr.
  GotoRC(f.screen, 25, 1);
  // The text fits on row 25; it is the line end that scrolls. Row 1 is lost, rows 2 and 3 become 1
  // and 2, and the cursor stays on row 25.
  WriteText(f.screen, "bottom\n");
  EXPECT_EQ(f.screen.grid.TrimmedRowText(24), "bottom");
  EXPECT_EQ(Text(f.screen, 1, 1, 3), "ac ");
  EXPECT_EQ(f.screen.grid.TrimmedRowText(2), "!");
  EXPECT_EQ(Attrs(f.screen, 25, 1, 1), "4F ");
  EXPECT_EQ(f.screen.cursor.row, 25);
}

TEST(Console, ReadLineEchoesAndEdits) {
  struct Case {
    const char* keys;
    std::size_t limit;
    const char* line;
    const char* shown;
  };
  // Some literals are split before a letter such as e or d, because a hex escape takes in every
  // hex digit that follows it. In the limit of 5 the marked d counts once, so the line is full at
  // five letters though it has eight bytes, and e is refused.
  const Case cases[] = {
      {"Kikuyu\r", 20, "Kikuyu", "Kikuyu"},
      {"Kix\x7fkuyu\r", 20, "Kikuyu", "Kikuyu"},
      {"abc\x1b|Embu\r", 20, "Embu", "Embu"},  // Esc takes back the whole line
      {"\x1b[A\x1b[3~Em\x1bOPbu\x01\r", 20, "Embu", "Embu"},  // extended and control keys ignored
      {"\x7f\x7fok\r", 20, "ok", "ok"},
      {"abcdef\r", 4, "abcd", "abcd"},
      {"\xc3\xa4x\r", 20, "\xC3\xA4x", "\xC3\xA4x"},
      // A letter with its combining mark is one character, for the limit and for
      // Backspace; the mark typed after the last letter the limit allows is taken.
      {"\xC5\x81" "abcd\xCC\x83" "e\r", 5, "\xC5\x81" "abcd\xCC\x83", "\xC5\x81" "abcd\xCC\x83"},
      {"at\xCC\xAA\x7f" "d\r", 20, "ad", "ad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScreenFixture f;
    GotoRC(f.screen, 2, 1);
    WriteText(f.screen, "Rename Embu (3) to: ");
    // "|" parts what a person types with pauses: an Esc before it stands alone.
    const std::string keys = c.keys;
    for (std::size_t from = 0; from <= keys.size();) {
      std::size_t to = keys.find('|', from);
      // Without this the last part would set from to npos + 1, which is 0, and the loop would
      // start over for ever. With it, from ends one past the length and the loop stops.
      if (to == std::string::npos) to = keys.size();
      f.terminal.AddBytes(keys.substr(from, to - from));
      from = to + 1;
    }
    EXPECT_EQ(ReadLine(f.screen, c.limit), c.line);
    // The echo must match the returned line: characters taken back or refused may leave no trace
    // after the prompt.
    EXPECT_EQ(f.screen.grid.TrimmedRowText(2), std::string("Rename Embu (3) to: ") + c.shown);
    EXPECT_EQ(f.screen.cursor.row, 3);
    EXPECT_EQ(f.screen.cursor.column, 1);
  }
}

TEST(Console, ReadLineForCodePage437TakesOnlyItsCharacters) {
  ScreenFixture f;
  f.terminal.AddBytes("\xC5\x81\xC3\xA9t\xCC\x81\xC3\xA9\r");  // Ł é t and a combining acute, é
  // The result is UTF-8 even for this encoding, which only decides what may be typed. The t stays
  // although the mark typed after it is refused.
  EXPECT_EQ(ReadLine(f.screen, 20, TextEncoding::kCp437), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(f.terminal.tones.size(), 2u);  // a beep for Ł and one for the mark
  EXPECT_EQ(f.screen.grid.TrimmedRowText(1), "\xC3\xA9t\xC3\xA9");
}

TEST(Console, LineByLineWhileNoScreenIsUp) {
  ScriptedTerminal terminal;
  {
    TextScreen screen(terminal);
    WriteText(screen, "Reading DATA.LST...");
    WriteLine(screen);
    // With no screen up this adds nothing to the console text and draws no frame, as the two
    // checks after the key show.
    ClearScreen(screen);
    terminal.AddBytes("y");
    EXPECT_EQ(ReadKey(screen), 'y');
    EXPECT_EQ(terminal.console, "Reading DATA.LST...\n");
    EXPECT_EQ(terminal.frames, 0);

    InitScreen(screen);
    WriteText(screen, "\n\nX.TPC not found.\n");
  }
  // Given back: what the console left on the screen stays.
  EXPECT_TRUE(terminal.closed);
  // The first line end belongs to the text written before the screen came up; the two after it are
  // the blank rows above the message, kept when the inner block ends and the screen is destroyed.
  EXPECT_EQ(terminal.console, "Reading DATA.LST...\n\n\nX.TPC not found.\n");
}

TEST(Drawing, EachOperationShowsAtOnceAndDeferDrawingMakesOneFrame) {
  ScreenFixture f;
  int frames = f.terminal.frames;
  WriteAt(f.screen, 1, 1, 0x0E, "a");
  EXPECT_EQ(f.terminal.frames, frames + 1);
  EXPECT_EQ(f.terminal.ShownRow(1)[0], 'a');
  WriteAt(f.screen, 1, 1, 0x0E, "a");  // no change, no frame
  // WriteAt does not move the hardware cursor, which is still at row 1, column 1, so this changes
  // nothing either.
  GotoRC(f.screen, 1, 1);
  EXPECT_EQ(f.terminal.frames, frames + 1);

  frames = f.terminal.frames;
  {
    DeferDrawing redraw(f.screen);
    ClearScreen(f.screen);
    Scribble(f.screen);
    Window window;
    InitWindow(window, 5, 5, 5, 20, 0x1E, kDoubleFrame, ' ');
    OpenWindow(f.screen, window);
    WriteHot(f.screen, 25, 1, 0x0E, 0x7F, "~ F1 ~ Help");
    // Checked inside the block, before the destructor of redraw shows the one frame counted below.
    EXPECT_EQ(f.terminal.frames, frames);
  }
  EXPECT_EQ(f.terminal.frames, frames + 1);
  EXPECT_TRUE(f.terminal.Shown() == f.screen.grid);

  // A wait inside a deferred block still shows first what is to be seen.
  {
    DeferDrawing redraw(f.screen);
    WriteAt(f.screen, 12, 1, 0x0E, "waiting");
    f.terminal.AddBytes("k");
    GetKey(f.screen);
    // The block is still open here, so it must have been GetKey that showed the text.
    EXPECT_EQ(f.terminal.ShownRow(12).substr(0, 7), "waiting");
  }
}
