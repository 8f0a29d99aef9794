#include "pc/item_reading.h"

#include <gtest/gtest.h>

#include "pc/pc_fixtures.h"

namespace {

constexpr const char* kHeader3 = "characters\r\n3\r\nA\r\nB\r\nC\r\n";  // 5 header lines

struct ItemRun {
  CountMatrix counts;
  ErrorsWritten errors;
};

ItemRun ReadItems(const std::string& bytes, MarkKind markKind, std::int16_t lists = 3,
                  std::int32_t headerLines = 5) {
  WriteBytes("DATA.S00", bytes);
  ItemRun run;
  run.counts = CountMatrix(lists);
  run.errors = WithErrorFile([&](ErrorFile& errors) {
    ReadItemFile("DATA.S00", headerLines, markKind, lists, CountInto(run.counts), errors);
  });
  return run;
}

}  // namespace

TEST(ReadItemFile, ItemsOverSeveralLinesWithComments) {
  ScratchDir scratch;
  ItemRun run = ReadItems(std::string(kHeader3) +
                              "item a (one word) a\r\n"
                              "     b\r\n"
                              "item\r\n"
                              "  a (b\r\n"   // an unclosed comment ends with the line
                              "b b\r\n"
                              "item x y -\r\n",
                          MarkKind::kCharacters);
  EXPECT_EQ(run.errors.count, 0);
  EXPECT_EQ(run.errors.text, "");
  EXPECT_EQ(Compared(run.counts, 2, 1), 3u);
  EXPECT_EQ(Cognate(run.counts, 2, 1), 1u);
  EXPECT_EQ(Cognate(run.counts, 3, 2), 1u);
  EXPECT_EQ(Compared(run.counts, 3, 1), 3u);
}

TEST(ReadItemFile, StringMarks) {
  ScratchDir scratch;
  ItemRun run = ReadItems(
      "strings\r\n4\r\nA\r\nB\r\nC\r\nD\r\nitem hand hand foot *\r\nitem 1-a\t1-a\r\n  1-b 1-a\r\n",
      MarkKind::kStrings, 4, 6);
  EXPECT_EQ(run.errors.count, 0);
  EXPECT_EQ(Cognate(run.counts, 2, 1), 2u);
  EXPECT_EQ(Compared(run.counts, 4, 1), 1u);
  EXPECT_EQ(Cognate(run.counts, 4, 1), 1u);
  EXPECT_EQ(Cognate(run.counts, 3, 1), 0u);
}

TEST(ReadItemFile, MarksShortAndOverReportedOnTheirLines) {
  ScratchDir scratch;
  ItemRun run = ReadItems(std::string(kHeader3) +
                              "item a b\r\n"        // 6: one mark short
                              "item a b c\r\n"      // 7
                              "     d\r\n"          // 8: one too many
                              "(a comment)\r\n"     // 9: still too many
                              "item a a a\r\n"      // 10: counted
                              "item a b c d\r\n"    // 11: too many on the item line itself
                              "item a\r\n",         // 12: short at the end of the file
                          MarkKind::kCharacters);
  EXPECT_EQ(run.errors.text,
            "Line 7: item a b c\r\n  too few cognate groups (2) for previous item.\r\n"
            "Line 8:      d\r\n  too many cognate groups (4) for current item.\r\n"
            "Line 9: (a comment)\r\n  too many cognate groups (4) for current item.\r\n"
            "Line 11: item a b c d\r\n  too many cognate groups (4) for current item.\r\n"
            "Line 12: item a\r\n  too few cognate groups (1) for current item.\r\n");
  EXPECT_EQ(run.errors.count, 5);
  EXPECT_EQ(Compared(run.counts, 2, 1), 1u);  // only line 10's item
  EXPECT_EQ(Cognate(run.counts, 3, 1), 1u);
}

TEST(ReadItemFile, EndOfFileOverAndEmpty) {
  ScratchDir scratch;
  ItemRun over = ReadItems(std::string(kHeader3) + "item a b c\r\n d\r\n", MarkKind::kCharacters);
  EXPECT_EQ(over.errors.text,
            "Line 7:  d\r\n  too many cognate groups (4) for current item.\r\n"
            "Line 7:  d\r\n  too many cognate groups (4) for current item.\r\n");
  // A next file of the series without any item: 0 marks, on line 0.
  ItemRun empty = ReadItems("", MarkKind::kCharacters, 3, 0);
  EXPECT_EQ(empty.errors.text, "Line 0: \r\n  too few cognate groups (0) for current item.\r\n");
  // A first file with a header only: the last header line is the last line.
  ItemRun headerOnly = ReadItems(kHeader3, MarkKind::kCharacters);
  EXPECT_EQ(headerOnly.errors.text, "Line 5: C\r\n  too few cognate groups (0) for current item.\r\n");
}

TEST(ReadItemFile, StopsAtTheFiftiethError) {
  struct Case {
    const char* name;
    int shortItems;          // lines "item a" from line 6 on
    const char* lastLine;    // then this line, when not empty
    const char* lastRecord;  // the 50th, which ends the error file
  };
  const Case cases[] = {
      // The first record is at line 7 (the item of line 6 closes there).
      {"one record a line", 80, "",
       "Line 56: item a\r\n  too few cognate groups (1) for previous item.\r\n"},
      // Line 56 closes a short item and is too long itself: its first
      // record is the 50th, and the second is not written.
      {"two records on the line of the 50th", 50, "item a b c d",
       "Line 56: item a b c d\r\n  too few cognate groups (1) for previous item.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    std::string items = kHeader3;
    for (int k = 0; k < c.shortItems; ++k) items += "item a\r\n";
    if (*c.lastLine != 0) items += std::string(c.lastLine) + "\r\n";
    ItemRun run = ReadItems(items, MarkKind::kCharacters);
    EXPECT_EQ(run.errors.count, 50);
    EXPECT_EQ(run.errors.text.find("Line 7: "), 0u);
    const std::string last = c.lastRecord;
    ASSERT_GE(run.errors.text.size(), last.size());
    EXPECT_EQ(run.errors.text.substr(run.errors.text.size() - last.size()), last);
  }
}

TEST(ReadPlainFile, BlocksOfOnePlusLLines) {
  ScratchDir scratch;
  // Four lists: lines 1, 6, 11 ... are the item lines.
  WriteBytes("DATA.000",
             "item #1\r\na  hand\r\na  hand\r\n  foot\r\n*\r\n"
             "item #2\r\nb  x\r\nb  y\r\n\r\n-  w\r\n");
  CountMatrix counts(4);
  const ErrorsWritten errors = WithErrorFile(
      [&](ErrorFile& file) { ReadPlainFile("DATA.000", 4, CountInto(counts), file); });
  EXPECT_EQ(errors.count, 0u);
  EXPECT_EQ(errors.text, "\r\nProcessing DATA.000\r\n");
  EXPECT_EQ(Cognate(counts, 2, 1), 2u);
  EXPECT_EQ(Compared(counts, 3, 1), 0u);  // two blanks as written: no form
  EXPECT_EQ(Compared(counts, 4, 1), 1u);
  EXPECT_EQ(Cognate(counts, 4, 2), 0u);   // "-" against b
  EXPECT_EQ(Compared(counts, 4, 3), 0u);  // an empty line: no form
}

TEST(ReadPlainFile, AnItemWithALineTooManyOrTooFewIsAnError) {
  const std::string item2 = "item #2\r\nc\r\nc\r\nc\r\nc\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* records;  // after the note of the file
    std::uint32_t counted;  // items handed on (compared for lists 2 and 1)
  };
  const Case cases[] = {
      {"a stray empty line", "item #1\r\na\r\na\r\nb\r\n*\r\n\r\n" + item2,
       "Line 6: \r\n  too many lines for item #1: the next item line expected after its 4 list "
       "lines\r\n",
       1},
      {"a line deleted", "item #1\r\na\r\na\r\nb\r\n" + item2,
       "Line 5: item #2\r\n  too few lines (3) for item #1: one for each of the 4 lists "
       "expected\r\n",
       1},
      {"the last item short", "item #1\r\na\r\na\r\nb\r\n*\r\nitem #2\r\nc\r\nc\r\n",
       "Line 8: c\r\n  too few lines (2) for item #2 at the end of the file: one for each of the "
       "4 lists expected\r\n",
       1},
      {"no item line first", "a\r\nb\r\n" + item2,
       "Line 1: a\r\n  item line expected: the file must begin with the \"item #\" line of its "
       "first item\r\n",
       1},
      {"an empty file", "", "  the file is empty: it holds no item\r\n", 0},
      // An empty line after the last item is a line too many, as anywhere else.
      {"an empty line at the end", item2 + "\r\n",
       "Line 6: \r\n  too many lines for item #2: the next item line expected after its 4 list "
       "lines\r\n",
       0},
      {"empty lines at the end", item2 + "\r\n\r\n",
       "Line 6: \r\n  too many lines for item #2: the next item line expected after its 4 list "
       "lines\r\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBytes("DATA.000", c.bytes);
    CountMatrix counts(4);
    const ErrorsWritten errors = WithErrorFile(
        [&](ErrorFile& file) { ReadPlainFile("DATA.000", 4, CountInto(counts), file); });
    EXPECT_EQ(errors.text, std::string("\r\nProcessing DATA.000\r\n") + c.records);
    EXPECT_EQ(errors.count, std::string(c.records).empty() ? 0u : 1u);
    EXPECT_EQ(Compared(counts, 2, 1), c.counted);
  }
}
