/*
 * Writes small header and names files, reads them back through ReadListHeader or ReadNamesFile,
 * and compares the filled ListHeader and the exact text of the error file. Header cases go through
 * one helper that returns both results together; the names file tests call the reader directly,
 * since its return value matters too. Each test sets up its ScratchDir before any file is written,
 * because the readers are given bare file names.
 */
#include "pc/list_header.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pc/pc_fixtures.h"

namespace {

struct HeaderRun {
  ListHeader header;
  ErrorsWritten errors;
};

// The lambda fills run.header by reference while the error file is open. A field whose line was
// rejected keeps its ListHeader default.
HeaderRun ReadHeader(const std::string& fileName, const std::string& bytes, SeriesKind kind) {
  WriteBytes(fileName, bytes);
  HeaderRun run;
  run.errors = WithErrorFile(
      [&](ErrorFile& errors) { ReadListHeader(fileName, kind, run.header, errors); });
  return run;
}

}  // namespace

TEST(ReadListHeader, ErrorRecordsOfBadHeaders) {
  struct Case {
    const char* name;
    SeriesKind kind;
    const char* file;
    std::int16_t errors;
    // The whole error file, so a record too many, a missing one or a changed order fails the case.
    const char* records;
  };
  const Case cases[] = {
      {"not a keyword", SeriesKind::kS, "WORDS\r\n3\r\nA\r\nB\r\nC\r\n", 1,
       "Line 1: WORDS\r\n  should be CHARACTERS or STRINGS\r\n"},
      {"caret under the blank after 12", SeriesKind::kS, "strings\r\n12 lists\r\nA\r\n", 1,
       "Line 2: 12 lists\r\n          ^  number of lists was expected\r\n"},
      {"caret under the first character", SeriesKind::kC, "characters\r\nx\r\n", 1,
       "Line 2: x\r\n        ^  number of lists was expected\r\n"},
      {"empty number line", SeriesKind::kC, "characters\r\n\r\nA\r\n", 1,
       "Line 2: \r\n        ^  number of lists was expected\r\n"},
      {"two lists", SeriesKind::kS, "strings\r\n2\r\nA\r\nB\r\nitem a b\r\n", 1,
       "Line 2: 2\r\n  too few lists (minimum: 3)\r\n"},
      {"10001 lists, then an item line", SeriesKind::kS, "strings\r\n10001\r\nA\r\nitem a\r\n", 2,
       "Line 2: 10001\r\n  too many lists (maximum: 10000)\r\n"
       "Line 4: item a\r\n\r\n   Too few list names (should be 10001)\r\n"},
      {"five lists, four names", SeriesKind::kS,
       "strings\r\n5\r\nA\r\nB\r\nC\r\nD\r\nitem a b c d e\r\n", 1,
       "Line 7: item a b c d e\r\n\r\n   Too few list names (should be 5)\r\n"},
      {"item and a TAB ends the names", SeriesKind::kC, "characters\r\n3\r\nA\r\nitem\tb\r\n", 1,
       "Line 4: item\tb\r\n\r\n   Too few list names (should be 3)\r\n"},
      {"ends after the keyword line", SeriesKind::kS, "characters\r\n", 1,
       "Line 1: unexpected end of file.\r\n"},
      {"empty file", SeriesKind::kS, "", 1, "Line 0: unexpected end of file.\r\n"},
      {"ends among the names", SeriesKind::kS, "strings\r\n3\r\nA\r\nB\r\n", 1,
       "Line 4: unexpected end of file.\r\n"},
      {"two errors in one header", SeriesKind::kS, "WORDS\r\n-4\r\n", 2,
       "Line 1: WORDS\r\n  should be CHARACTERS or STRINGS\r\n"
       "Line 2: -4\r\n  too few lists (minimum: 3)\r\n"},
      {"no number of items", SeriesKind::kG, "characters\r\nten items\r\n3\r\nA\r\nB\r\nC\r\n", 1,
       "Line 2: ten items\r\n  number of items expected\r\n"},
      {"nine items", SeriesKind::kG, "characters\r\n9\r\n3\r\nA\r\nB\r\nC\r\n", 1,
       "Line 2: 9\r\n  too few items (minimum: 10)\r\n"},
      {"10001 items", SeriesKind::kG, "characters\r\n10001 items\r\n3\r\nA\r\nB\r\nC\r\n", 1,
       "Line 2: 10001 items\r\n  too many items (maximum: 10000)\r\n"},
      {"a list line among the names", SeriesKind::kG,
       "characters\r\n10\r\n3\r\nA\r\nB\r\nlist abcde\r\n", 1,
       "Line 6: list abcde\r\n\r\n   Too few list names (should be 3)\r\n"},
      {"ends after the number of items", SeriesKind::kG, "strings\r\n10\r\n", 1,
       "Line 2: unexpected end of file.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    HeaderRun run = ReadHeader("DATA.S00", c.file, c.kind);
    EXPECT_EQ(run.errors.count, c.errors);
    EXPECT_EQ(run.errors.text, c.records);
  }
}

TEST(ReadListHeader, GoodHeadersFillTheNames) {
  ScratchDir scratch;
  HeaderRun items = ReadHeader("DATA.S00",
                               "Strings (one word a mark)\r\n3\r\nEnglish\r\n"
                               "A name longer than twenty characters\r\nDutch\r\nitem a b c\r\n",
                               SeriesKind::kS);
  EXPECT_EQ(items.errors.count, 0);
  EXPECT_EQ(items.header.markKind, MarkKind::kStrings);
  EXPECT_EQ(items.header.listCount, 3);
  // Cut to 20 characters.
  EXPECT_EQ(items.header.names[2], "A name longer than t");
  // The last name may read like an item line only in a list-by-list header.
  HeaderRun lists = ReadHeader("DATA.G00", "CHARACTERS\r\n 2000 items\r\n3\r\nA\r\nB\r\nitem\r\n",
                               SeriesKind::kG);
  EXPECT_EQ(lists.errors.count, 0);
  EXPECT_EQ(lists.header.markKind, MarkKind::kCharacters);
  // Unlike the number of lists, this line may have blanks before the number and words after it.
  EXPECT_EQ(lists.header.itemCount, 2000);
  EXPECT_EQ(lists.header.names[3], "item");
  EXPECT_EQ(lists.errors.text, "");
}

TEST(ReadNamesFile, NamesFromTheNamesFile) {
  ScratchDir scratch;
  ListHeader header;
  ErrorsWritten missing = WithErrorFile([&](ErrorFile& errors) {
    // The refusal is the returned line; nothing is recorded, so the error count stays 0.
    EXPECT_EQ(ReadNamesFile("DATA", header, errors), "File DATA.NAM is missing.");
  });
  EXPECT_EQ(missing.count, 0);

  WriteBytes("DATA.NAM", "English\r\nGerman\r\nDutch\r\n");
  ErrorsWritten found = WithErrorFile(
      [&](ErrorFile& errors) { EXPECT_FALSE(ReadNamesFile("DATA", header, errors)); });
  EXPECT_EQ(header.listCount, 3);
  EXPECT_EQ(header.names[3], "Dutch");
  EXPECT_EQ(found.count, 0);
}

TEST(ReadNamesFile, MoreThan10000NamesAreRefused) {
  ScratchDir scratch;
  std::string names;
  // 20 names over the limit, yet one record is expected: the reader asks for at most 10001 lines
  // and quotes the last of them.
  for (int k = 1; k <= 10020; ++k) names += "Language " + std::to_string(k) + "\r\n";
  WriteBytes("DATA.NAM", names);
  ListHeader header;
  // The optional is empty here as well, so only the error count tells the caller of the surplus.
  ErrorsWritten run = WithErrorFile(
      [&](ErrorFile& errors) { EXPECT_FALSE(ReadNamesFile("DATA", header, errors)); });
  EXPECT_EQ(run.count, 1);
  EXPECT_EQ(run.text, "Line 10001: Language 10001\r\n  too many lists (maximum: 10000)\r\n");
  // The surplus name is dropped before the count is taken, so the header stays within its limit.
  EXPECT_EQ(header.listCount, 10000);
  EXPECT_EQ(header.names[10000], "Language 10000");
}
