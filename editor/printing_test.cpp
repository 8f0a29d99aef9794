#include "editor/printing.h"

#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "editor/matrix_screen.h"
#include "platform/plain_text.h"
#include "tests/support/scratch_dir.h"

namespace {

// The pages of a formatted file, each a list of its lines.
std::vector<std::vector<std::string>> Pages(const std::string& bytes) {
  std::vector<std::vector<std::string>> pages(1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    const std::string line = bytes.substr(start, end - start);
    if (line == "\f") {
      pages.emplace_back();
    } else {
      pages.back().push_back(line);
    }
    start = end + 2;
  }
  return pages;
}

std::string Values(int i, int from, int to) {
  std::string text;
  for (int j = from; j <= to; ++j) text += RightAligned(FixtureValue(i, j), 4);
  return text;
}

// Names of exactly 10 characters: Language01 .. LanguageNN.
std::vector<std::string> TenCharacterNames(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) {
    names.push_back((i < 10 ? "Language0" : "Language") + std::to_string(i));
  }
  return names;
}

}  // namespace

TEST(ReadNumber, DigitsBackspaceAndTheDefault) {
  struct Case {
    const char* keys;
    std::int32_t value;
    const char* echo;  // what the screen shows where the cursor stood
  };
  const Case cases[] = {
      {"Enter", 60, ""},
      {"4 5 Enter", 45, "45"},
      {"1 2 3 4 Enter", 123, "123"},  // at most three digits
      {"0 7 Enter", 0, "0"},          // a leading 0 takes no more
      {"0 Backspace 7 Enter", 7, "7"},
      {"1 Backspace Enter", 60, ""},
      {"Backspace Backspace 9 Enter", 9, "9"},
      {"x Up F1 - 5 Enter", 5, "5"},  // other keys, extended ones too, are ignored
      {"9 9 9 Enter", 999, "999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptedTerminal terminal;
    AddKeys(terminal, c.keys);
    TextScreen screen(terminal);
    InitScreen(screen);
    GotoRC(screen, 3, 40);
    EXPECT_EQ(ReadNumber(screen, 60), c.value);
    EXPECT_EQ(terminal.KeysLeft(), 0u);
    const std::string echo = c.echo;
    EXPECT_EQ(screen.grid.TrimmedRowText(3), echo.empty() ? "" : std::string(39, ' ') + echo);
  }
}

TEST(FormatForPrinting, StripsOfTwelveColumnsOnPagesOfSixtyLines) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 30, TenCharacterNames(30));
  EditorSession run({"m"}, "F Enter Enter Alt-x");
  EXPECT_EQ(run.terminal.console, "Formatted data is in M.PPC\n");
  const auto pages = Pages(ReadBytes("M.PPC"));
  ASSERT_EQ(pages.size(), 3u);
  // Columns 1 to 12 for rows 2 to 30; the heading is the name on the diagonal.
  ASSERT_EQ(pages[0].size(), 30u);
  EXPECT_EQ(pages[0][0], " Language01");
  EXPECT_EQ(pages[0][1], Values(2, 1, 1) + " Language02");
  EXPECT_EQ(pages[0][12], Values(13, 1, 12) + " Language13");
  EXPECT_EQ(pages[0][29], Values(30, 1, 12) + " Language30");
  // Columns 13 to 24 for rows 14 to 30.
  ASSERT_EQ(pages[1].size(), 18u);
  EXPECT_EQ(pages[1][0], " Language13");
  EXPECT_EQ(pages[1][1], Values(14, 13, 13) + " Language14");
  EXPECT_EQ(pages[1][17], Values(30, 13, 24) + " Language30");
  // Columns 25 to 29 for rows 26 to 30.
  ASSERT_EQ(pages[2].size(), 6u);
  EXPECT_EQ(pages[2][0], " Language25");
  EXPECT_EQ(pages[2][5], Values(30, 25, 29) + " Language30");
}

TEST(FormatForPrinting, ShortPagesContinueTheStrip) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 10, {"Ana", "Bo"});
  EditorSession run({"m"}, "F 5 Enter Enter Alt-x");
  const auto pages = Pages(ReadBytes("M.PPC"));
  ASSERT_EQ(pages.size(), 3u);
  const std::vector<std::string> first = {" Ana", Values(2, 1, 1) + "  Bo",
                                          Values(3, 1, 2) + "  L3", Values(4, 1, 3) + "  L4",
                                          Values(5, 1, 4) + "  L5"};
  EXPECT_EQ(pages[0], first);
  // The heading runs to the diagonal of the page's first row: three
  // characters of each name, then the whole name of column 5.
  EXPECT_EQ(pages[1][0], " Ana  Bo  L3  L4  L5");
  EXPECT_EQ(pages[1].size(), 5u);
  EXPECT_EQ(pages[1][4], Values(9, 1, 8) + "  L9");
  EXPECT_EQ(pages[2], (std::vector<std::string>{" Ana  Bo  L3  L4  L5  L6  L7  L8  L9",
                                                Values(10, 1, 9) + " L10"}));
}

TEST(FormatForPrinting, LimitsOfThePageAndTheStrip) {
  ScratchDir scratch;
  struct Case {
    const char* keys;  // the two numbers
    bool written;
    std::size_t pageLines;       // lines of the first page
    std::size_t lastLineLength;  // of the first page
  };
  // The longest name has 10 characters.
  const Case cases[] = {
      {"4 Enter Enter", false, 0, 0},     {"5 Enter Enter", true, 5, 0},
      {"0 7 Enter Enter", false, 0, 0},   {"2 5 5 Enter Enter", true, 30, 0},
      {"2 5 6 Enter Enter", false, 0, 0}, {"Enter 2 0 Enter", true, 30, 19},  // 2 columns a strip
      {"Enter 1 9 Enter", true, 30, 19},  // (19 - 11) div 4 is 2 as well
      {"Enter 1 8 Enter", false, 0, 0},   // 1 column: nothing
      {"Enter 9 9 9 Enter", true, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove("M.PPC");
    WriteFixtureMatrix("M.PC", 30, TenCharacterNames(30));
    EditorSession run({"m"}, std::string("F ") + c.keys + " Alt-x");
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(Exists("M.PPC"), c.written);
    EXPECT_EQ(run.terminal.console, c.written ? "Formatted data is in M.PPC\n" : "");
    if (!c.written) continue;
    const auto pages = Pages(ReadBytes("M.PPC"));
    EXPECT_EQ(pages[0].size(), c.pageLines);
    if (c.lastLineLength > 0) {
      EXPECT_EQ(pages[0].back().size(), c.lastLineLength);
    }
  }
}

TEST(FormatForPrinting, TheWindowAndTheScreenAfterwards) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.TPC", 30, {}, "^% Theoretical cognate percentages");
  EditorSession asking({"m.tpc"}, "PgDn Right F 4");
  EXPECT_EQ(asking.Text(1, 7, 42), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD Format to: M.PTP " +
                                       std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(asking.Attr(1, 16), 0x2F);
  EXPECT_EQ(asking.Text(3, 9, 32), " Lines per page (default: 60): 4");
  EXPECT_EQ(asking.terminal.ShownCursor().column, 41);
  EXPECT_EQ(asking.terminal.ShownCursor().shape, 0x76);
  EditorSession width({"m.tpc"}, "PgDn Right F 4 Enter");
  EXPECT_EQ(width.Text(4, 9, 31), " Width of lines (default: 60): ");
  // The same block and selected cell afterwards, written or not.
  const EditorSession before({"m.tpc"}, "PgDn Right");
  for (const char* numbers : {"Enter Enter", "4 Enter Enter"}) {
    SCOPED_TRACE(numbers);
    EditorSession after({"m.tpc"}, std::string("PgDn Right F ") + numbers);
    EXPECT_TRUE(after.terminal.Shown() == before.terminal.Shown());
    EXPECT_EQ(after.terminal.ShownCursor(), before.terminal.ShownCursor());
  }
  EditorSession done({"m.tpc"}, "F Enter Enter");
  EXPECT_EQ(done.terminal.waits, std::vector<std::int32_t>{1000000});  // "  Done  " for a second
}
