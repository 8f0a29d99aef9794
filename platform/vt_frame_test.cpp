/*
 * Checks the exact bytes that DrawFrame and SgrOf produce, without a terminal. A test fills a
 * CellGrid through Write, passes it with the earlier grid and both cursors to DrawFrame, and
 * compares the whole string or counts escapes in it. Whole strings also fix the order: cursor
 * hidden, cells drawn, cursor placed and shown again.
 */
#include "platform/vt_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/characters.h"

namespace {

// The text, UTF-8, a character a cell.
void Write(CellGrid& grid, int row, int column, const std::string& text, std::uint8_t attribute) {
  // Cells are numbered from 0, row after row: with 80 columns, row 3 column 5 is cell 164. Text
  // too long for its row goes on in the next one.
  int number = (row - 1) * kGridColumns + column - 1;
  ForEachCharacter(text, [&](std::string_view character) {
    Cell cell{U' ', attribute};
    SetCharacter(cell, character);
    grid.SetCell(number++, cell);
  });
}

// The search resumes one byte after each match, so overlapping matches count too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The low four bits of the shape are the start line, 6, and the next four the end line, 7. A
// difference of at most 2 makes it an underline.
const Cursor kHome{1, 1, 0x76};

}  // namespace

TEST(DrawFrame, SendsOnlyTheChangedStretchOfEachRow) {
  const CellGrid before;
  CellGrid after;
  Write(after, 3, 5, "X", 0x0E);
  EXPECT_EQ(DrawFrame(before, kHome, after, kHome, {}),
            "\x1b[?25l\x1b[3;5H\x1b[0;93;40mX\x1b[1;1H\x1b[?25h");

  // Two changes on one row: one positioning, the cells between sent again.
  CellGrid two;
  Write(two, 2, 2, "a", 0x07);
  Write(two, 2, 6, "b", 0x07);
  Write(two, 9, 80, "c", 0x07);
  // Columns 2 to 6 go out as one stretch, with the three unchanged blanks. Row 9 needs no new SGR
  // escape because the attribute is still 0x07.
  EXPECT_EQ(DrawFrame(before, kHome, two, kHome, {}),
            "\x1b[?25l\x1b[2;2H\x1b[0;37;40ma   b\x1b[9;80Hc\x1b[1;1H\x1b[?25h");

  // Equal grids and cursors give an empty frame.
  EXPECT_EQ(DrawFrame(after, kHome, after, kHome, {}), "");
}

TEST(DrawFrame, TheCursorMovesHidesAndChangesShape) {
  const CellGrid grid;
  EXPECT_EQ(DrawFrame(grid, kHome, grid, {5, 7, 0x76}, {}), "\x1b[5;7H");
  EXPECT_EQ(DrawFrame(grid, kHome, grid, {1, 1, 0x01}, {}), "\x1b[?25l");
  EXPECT_EQ(DrawFrame(grid, {1, 1, 0x01}, grid, kHome, {}), "\x1b[3 q\x1b[1;1H\x1b[?25h");
  EXPECT_EQ(DrawFrame(grid, kHome, grid, {1, 1, 0x70}, {}), "\x1b[1 q");
  FrameSetup linux;
  linux.linuxConsole = true;
  EXPECT_EQ(DrawFrame(grid, {1, 1, 0x01}, grid, {2, 2, 0xCB}, linux), "\x1b[?2c\x1b[2;2H\x1b[?25h");
  // A cursor outside what the terminal shows is not seen.
  FrameSetup small;
  small.rows = 10;
  small.columns = 40;
  // The shape is a visible one, but column 41 lies beyond the 40 shown.
  EXPECT_EQ(DrawFrame(grid, kHome, grid, {1, 41, 0x76}, small), "\x1b[?25l");
}

TEST(DrawFrame, AttributesBecomeSgrColoursOrMonochrome) {
  struct Case {
    std::uint8_t attribute;
    bool colours;
    const char* sgr;
  };
  // For 0x4F the low bits 7 with the bright bit give 90 + 7 = 97, and the background bits 4 give
  // 40 + 1 = 41. In monochrome 0x0F is neither reverse nor underline, so just the bright bit adds
  // its 1.
  const Case cases[] = {
      {0x0E, true, "\x1b[0;93;40m"},     // yellow on black
      {0x7F, true, "\x1b[0;97;47m"},     // bright white on light grey
      {0x4F, true, "\x1b[0;97;41m"},     // bright white on red: PC red 4 is ANSI 1
      {0x2F, true, "\x1b[0;97;42m"},
      {0x13, true, "\x1b[0;36;44m"},     // cyan on blue: PC 3 and 1 are ANSI 6 and 4
      {0x81, true, "\x1b[0;34;40;5m"},   // blink
      {0x70, false, "\x1b[0;7m"},
      {0x0F, false, "\x1b[0;1m"},
      {0x01, false, "\x1b[0;4m"},
      {0x00, false, "\x1b[0;8m"},
      {0x07, false, "\x1b[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    EXPECT_EQ(SgrOf(c.attribute, c.colours), c.sgr);
  }
}

TEST(DrawFrame, CharactersGoOutAsUtf8AndRunsKeepOneSgr) {
  const CellGrid before;
  CellGrid after;
  Write(after, 1, 1, "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", 0x0E);  // the box lines of code page 437
  Write(after, 1, 4, "\xE2\x96\xA0", 0x0E);
  const std::string frame = DrawFrame(before, kHome, after, kHome, {});
  EXPECT_NE(frame.find("\x1b[1;1H\x1b[0;93;40m\u2554\u2550\u2557\u25A0"), std::string::npos) << frame;
  // The four cells share one attribute, so the SGR escape is sent once, before the first.
  EXPECT_EQ(Count(frame, "\x1b[0;"), 1u);
}

TEST(DrawFrame, EveryCharacterInItsOwnColumn) {
  struct Case {
    const char* what;
    std::string text;
    std::string drawn;  // from the first cell to the last
  };
  // In the last case the terminal would stand at column 3 after the wide character, so the "a" is
  // placed at column 2 by an escape of its own.
  const Case cases[] = {
      {"a letter with its combining mark in one cell", "L\xC9\x94\xCC\x83g", "L\xC9\x94\xCC\x83g"},
      {"a mark that follows nothing, on a blank", "\xCC\x83x", " \xCC\x83x"},
      {"the control characters as the PC draws them", "\x01\x7F", "\u263A\u2302"},
      {"a C1 control is not sent", "\xC2\x85" "a", "\uFFFD" "a"},
      {"after a wide character the next cell is placed", "\xE4\xB8\xAD" "a", "\xE4\xB8\xAD\x1b[1;2Ha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellGrid before;
    CellGrid after;
    Write(after, 1, 1, c.text, 0x07);
    EXPECT_EQ(DrawFrame(before, kHome, after, kHome, {}),
              "\x1b[?25l\x1b[1;1H\x1b[0;37;40m" + c.drawn + "\x1b[1;1H\x1b[?25h");
  }
}

TEST(DrawFrame, AFullFrameClearsAndDrawsEveryRowWithOnePositioningEach) {
  CellGrid grid;
  Write(grid, 25, 1, "last", 0x07);
  FrameSetup full;
  full.full = true;
  // Both grids are the same: without full nothing would be drawn.
  const std::string frame = DrawFrame(grid, kHome, grid, kHome, full);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J", 0), 0u);
  // Counting "H" counts positionings, because no cell of this grid holds a capital H.
  EXPECT_EQ(Count(frame, "H"), 26u);  // 25 rows, then the cursor
  EXPECT_NE(frame.find("\x1b[25;1Hlast"), std::string::npos);

  // Only what the terminal can show is drawn.
  FrameSetup small = full;
  small.rows = 10;
  small.columns = 40;
  const std::string clipped = DrawFrame(grid, kHome, grid, kHome, small);
  EXPECT_EQ(Count(clipped, "H"), 11u);
  // The word stands in row 25, below the 10 rows shown.
  EXPECT_EQ(clipped.find("last"), std::string::npos);
  EXPECT_EQ(Count(clipped, " "), 10u * 40u + 1u);  // the cells, and the space of the cursor's shape escape
}
