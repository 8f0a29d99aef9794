/*
 * Writes a small list-by-list series into a scratch directory, reads it with ReadListSeries and
 * checks the pair counts, the number of passes and the text of the error file. ReadSeries fills
 * the header by hand instead of reading it from the file, so its arguments must agree with the
 * first lines written to DATA.G00. The free memory passed in decides how many passes a read takes,
 * and reads in many passes must give the counts of a read in one.
 */
#include "pc/list_series.h"

#include <gtest/gtest.h>

#include "pc/pc_fixtures.h"

namespace {

// After 14 bytes a list this still gives each buffer its maximum of 64000 bytes, so the ten or
// twelve items of these tests fit in one pass.
constexpr std::int32_t kPlenty = 1 << 30;

// Three lists of ten items, each list's marks on two lines of five.
constexpr const char* kThreeLists =
    "characters\r\n10\r\n3\r\nA\r\nB\r\nC\r\n"
    "list\r\naaaaa\r\nbbbbb\r\n"
    "list\r\naaaaa\r\nccccc\r\n"
    "list\r\nabcde\r\nbbbbb\r\n";

struct SeriesRun {
  CountMatrix counts;
  int passes = 0;
  ErrorsWritten errors;
};

SeriesRun ReadSeries(MarkKind markKind, std::int16_t lists, std::int16_t items,
                     std::int32_t largestFreeBlock) {
  ListHeader header;
  header.markKind = markKind;
  header.listCount = lists;
  header.itemCount = items;
  SeriesRun run;
  run.counts = CountMatrix(lists);
  run.errors = WithErrorFile([&](ErrorFile& errors) {
    run.passes = ReadListSeries("DATA", ".G00", 3 + lists, header, largestFreeBlock,
                                CountInto(run.counts), errors);
  });
  return run;
}

void ExpectSameCounts(const CountMatrix& a, const CountMatrix& b, int lists) {
  for (int i = 2; i <= lists; ++i) {
    for (int j = 1; j < i; ++j) {
      SCOPED_TRACE(std::to_string(i) + "-" + std::to_string(j));
      EXPECT_EQ(Compared(a, i, j), Compared(b, i, j));
      EXPECT_EQ(Cognate(a, i, j), Cognate(b, i, j));
    }
  }
}

}  // namespace

TEST(ReadListSeries, ThreeListsOfTenItemsInOnePass) {
  ScratchDir scratch;
  WriteBytes("DATA.G00", kThreeLists);
  SeriesRun run = ReadSeries(MarkKind::kCharacters, 3, 10, kPlenty);
  EXPECT_EQ(run.errors.count, 0);
  EXPECT_EQ(run.passes, 1);
  // The lists read aaaaabbbbb, aaaaaccccc and abcdebbbbb. Lists 2 and 1 agree on items 1-5, lists
  // 3 and 1 on item 1 and items 6-10, lists 3 and 2 on item 1 alone.
  EXPECT_EQ(Compared(run.counts, 2, 1), 10u);
  EXPECT_EQ(Cognate(run.counts, 2, 1), 5u);
  EXPECT_EQ(Cognate(run.counts, 3, 1), 6u);
  EXPECT_EQ(Cognate(run.counts, 3, 2), 1u);
  EXPECT_EQ(run.errors.text, "\r\nProcessing DATA.G00\r\n");
}

TEST(ReadListSeries, SmallMemoryReadsInPassesWithTheSameResult) {
  ScratchDir scratch;
  WriteBytes("DATA.G00", kThreeLists);
  SeriesRun whole = ReadSeries(MarkKind::kCharacters, 3, 10, kPlenty);
  // 4 bytes a buffer: items 1-4, 5-8, 9-10.
  SeriesRun parts = ReadSeries(MarkKind::kCharacters, 3, 10, 14 * 3 + 3 * 4);
  // Of the 54 bytes free, 42 go to the three lists and 12 are shared out, 4 to a buffer, so ten
  // marks of one byte need three ranges.
  EXPECT_EQ(parts.passes, 3);
  EXPECT_EQ(parts.errors.count, 0);
  ExpectSameCounts(whole.counts, parts.counts, 3);
  // One byte a buffer: one item a pass.
  SeriesRun single = ReadSeries(MarkKind::kCharacters, 3, 10, 14 * 3 + 3 * 1);
  EXPECT_EQ(single.passes, 10);
  ExpectSameCounts(whole.counts, single.counts, 3);
}

TEST(ReadListSeries, WordsOfUnequalLengthsNeverSplitAnItem) {
  ScratchDir scratch;
  // Words of different lengths in every list: the buffers run full at
  // different items, and each pass ends at the last item all of them hold.
  std::string file = "strings\r\n12\r\n4\r\nA\r\nB\r\nC\r\nD\r\n";
  const char* lists[] = {
      "list a bb ccc a bb ccc\r\n  a bb ccc a (x y) bb ccc\r\n",
      "list longer-word a a * b b c c d d - -\r\n",
      "list a\r\n b\r\n c\r\n d\r\n e\r\n f\r\n a\r\n b\r\n c\r\n d\r\n e\r\n f\r\n",
      "list - - a a bb\tbb ccc ccc a a longer-word x\r\n",
  };
  for (const char* list : lists) file += list;
  // Spread over two files of the series.
  WriteBytes("DATA.G00", file.substr(0, file.find(lists[2])));
  WriteBytes("DATA.G01", file.substr(file.find(lists[2])));
  SeriesRun whole = ReadSeries(MarkKind::kStrings, 4, 12, kPlenty);
  EXPECT_EQ(whole.errors.count, 0);
  EXPECT_EQ(whole.passes, 1);
  EXPECT_EQ(whole.errors.text, "\r\nProcessing DATA.G00\r\n\r\nProcessing DATA.G01\r\n");
  EXPECT_EQ(Compared(whole.counts, 2, 1), 11u);
  EXPECT_EQ(Cognate(whole.counts, 4, 2), 1u);  // item 3 only: item 4 of B is "*"
  // The longest word, longer-word, takes 11 bytes and its 0 byte, so 12 is the least capacity that
  // holds every item; at 12 it fills list 2's buffer and the first pass ends at item 1. List 1
  // needs 36 bytes in all, so even 31 takes more than one pass.
  for (std::int32_t capacity : {12, 13, 14, 20, 31}) {
    SCOPED_TRACE(capacity);
    SeriesRun parts = ReadSeries(MarkKind::kStrings, 4, 12, 14 * 4 + 4 * capacity);
    EXPECT_EQ(parts.errors.count, 0);
    EXPECT_GT(parts.passes, 1);
    ExpectSameCounts(whole.counts, parts.counts, 4);
  }
}

TEST(ReadListSeries, NumbersOfItemsAndListsChecked) {
  struct Case {
    const char* name;
    const char* lists;  // after the header of 3 lists, 10 items
    std::int16_t errors;
    const char* records;
  };
  const Case cases[] = {
      {"nine marks, at the next list line",
       "list aaaa(comment)a\r\n b b b b\r\nlist aaaaabbbbb\r\nlist abcdeabcde\r\n", 1,
       "Line 9: bbbb\r\n  too few items (9) in previous list\r\n"},
      {"nine marks in the last list of the file",
       "list aaaaabbbbb\r\nlist aaaaabbbbb\r\nlist abcde\r\nabcd\r\n", 1,
       "Line 10: abcd\r\n  too few items (9) in current list\r\n"},
      {"a fourth list",
       "list aaaaabbbbb\r\nlist aaaaabbbbb\r\nlist abcdeabcde\r\nlist abcdeabcde\r\nlist x\r\n", 1,
       "Line 10: list abcdeabcde\r\n  too many lists\r\n"},
      {"two lists", "list aaaaabbbbb\r\nlist aaaaabbbbb\r\n", 1,
       "Line 8:   too few lists (\r\n  too few lists (2)\r\n"},
      {"eleven marks, and more",
       "list aaaaabbbbb\r\nlist aaaaabbbbbc\r\n d\r\nlist abcdeabcde\r\n", 2,
       "Line 8: list aaaaabbbbbc\r\n  too many items (11)\r\n"
       "Line 9:  d\r\n  too many items (12)\r\n"},
      {"marks before the first list are not counted",
       "stray marks\r\nlist aaaaabbbbb\r\nlist aaaaabbbbb\r\nlist abcdeabcde\r\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    WriteBytes("DATA.G00", std::string("characters\r\n10\r\n3\r\nA\r\nB\r\nC\r\n") + c.lists);
    SeriesRun run = ReadSeries(MarkKind::kCharacters, 3, 10, kPlenty);
    EXPECT_EQ(run.errors.count, c.errors);
    EXPECT_EQ(run.errors.text, std::string("\r\nProcessing DATA.G00\r\n") + c.records);
    // In these cases an error keeps all the items out of the counts, even where the lists before
    // it are whole.
    if (c.errors > 0) {
      EXPECT_EQ(run.passes, 0);
    }
  }
}

TEST(ReadListSeries, StringsCleanedInTheRecord) {
  ScratchDir scratch;
  WriteBytes("DATA.G00",
             "strings\r\n10\r\n3\r\nA\r\nB\r\nC\r\n"
             "list a a a a a\r\n  b\t\tb (c c)  b b\r\n"
             "list a a a a a b b b b b\r\nlist a a a a a b b b b b\r\n");
  // Five marks and four make nine, as the comment (c c) holds none. In the record the comment is
  // gone and each run of blanks and tabs has become one blank, also at the start of the line.
  SeriesRun run = ReadSeries(MarkKind::kStrings, 3, 10, kPlenty);
  EXPECT_EQ(run.errors.text,
            "\r\nProcessing DATA.G00\r\n"
            "Line 9:  b b b b\r\n  too few items (9) in previous list\r\n");
}

TEST(ReadListSeries, ListsEndWithTheirFile) {
  ScratchDir scratch;
  // A list is checked at the end of its file, and not once more when the
  // next file goes on with a list line.
  WriteBytes("DATA.G00", "characters\r\n10\r\n3\r\nA\r\nB\r\nC\r\nlist aaaaabbbbb\r\nlist aaaaa\r\n");
  WriteBytes("DATA.G01", "list aaaaabbbbb\r\nlist abcdeabcde\r\n");
  SeriesRun run = ReadSeries(MarkKind::kCharacters, 3, 10, kPlenty);
  EXPECT_EQ(run.errors.text,
            "\r\nProcessing DATA.G00\r\n"
            "Line 8: list aaaaa\r\n  too few items (5) in current list\r\n"
            "\r\nProcessing DATA.G01\r\n"
            "Line 2: list abcdeabcde\r\n  too many lists\r\n");
  EXPECT_EQ(run.errors.count, 2);
}

TEST(ReadListSeries, StopsAtTheFiftiethError) {
  struct Case {
    const char* name;
    int longLines;           // lines "x" after a first list of ten marks
    const char* lastLines;   // then these
    const char* lastRecord;  // the 50th, which ends the error file
  };
  const Case cases[] = {
      {"one record a line", 70, "",
       "Line 56: x\r\n  too many items (59)\r\nLine 57: x\r\n  too many items (60)\r\n"},
      // A fourth list line closes a short list (the 50th record) and would be
      // one list too many: that second record is not written.
      {"two records on the line of the 50th", 48, "list a\r\nlist a\r\nlist a\r\n",
       "Line 57: a\r\n  too few items (1) in previous list\r\n"
       "Line 58: a\r\n  too few items (1) in previous list\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    std::string file = "characters\r\n10\r\n3\r\nA\r\nB\r\nC\r\nlist aaaaabbbbb\r\n";
    for (int k = 0; k < c.longLines; ++k) file += "x\r\n";
    WriteBytes("DATA.G00", file + c.lastLines);
    WriteBytes("DATA.G01", "x\r\n");
    SeriesRun run = ReadSeries(MarkKind::kCharacters, 3, 10, kPlenty);
    EXPECT_EQ(run.errors.count, 50);
    const std::string last = c.lastRecord;
    // On a shorter text the subtraction below would wrap round and substr would throw.
    ASSERT_GE(run.errors.text.size(), last.size());
    EXPECT_EQ(run.errors.text.substr(run.errors.text.size() - last.size()), last);
    EXPECT_EQ(run.errors.text.find("DATA.G01"), std::string::npos);
  }
}

TEST(ReadListSeries, MemoryForNotEvenOneItem) {
  ScratchDir scratch;
  WriteBytes("DATA.G00", kThreeLists);
  // Of the 44 bytes, 42 go to the three lists, and 2 bytes shared among 3 buffers leave each of
  // them none.
  SeriesRun run = ReadSeries(MarkKind::kCharacters, 3, 10, 14 * 3 + 2);
  EXPECT_EQ(run.passes, 0);
  EXPECT_EQ(run.errors.count, 1);
  EXPECT_EQ(run.errors.text,
            "\r\nProcessing DATA.G00\r\n"
            "  not enough memory for the marks of item 1 (44 bytes free)\r\n");
}
