/*
 * Runs the list reader, the budgeted text store and the question against real files and a scripted
 * terminal. Most list tests write vocabularies and STUDY.LST, type one key per expected report,
 * and then compare the table with the text of STUDY.ERR. Keys left over at the end show that fewer
 * reports were made than expected, so the key count is itself a check.
 */
#include "lpp/study_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "lpp/lpp_fixtures.h"
#include "tests/support/small_disk.h"

namespace {

// The declared count and the number of item lines agree here, so a vocabulary built this way is
// refused for its count alone and not for being short.
std::string Vocabulary(int declared) {
  return VocabularyText("Lang", declared, Repeated("word", declared));
}

// Reads the list with one key typed for every error the test expects.
void ReadWithKeys(LppRunFixture& f, int keys) {
  // Every error report waits for a key, so the keys have to be queued before the list is read.
  for (int k = 0; k < keys; ++k) f.Type(' ');
  ASSERT_TRUE(ReadStudyList(f.run));
  EXPECT_EQ(f.terminal.KeysLeft(), 0u);
}

// Languages are numbered from 1, hence the loop's bounds.
std::vector<std::string> Names(SimilarityRun& run) {
  std::vector<std::string> names;
  for (int i = 1; i <= run.LanguageCount(); ++i) names.push_back(run.At(i).fileName);
  return names;
}

}  // namespace

TEST(ReadStudyList, ReportsEveryVocabularyThatCannotTakePart) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> list;
    std::vector<std::string> reports;
    std::vector<std::string> taken;
  };
  // Brings a ten-item vocabulary to exactly 65536 bytes. The dots stand after the ten declared
  // items and leave the header valid, so the size alone decides; one more dot makes 65537.
  const std::string filler(65536 - Vocabulary(10).size(), '.');
  const Case cases[] = {
      {"absent, with a directory",
       {{"A.VOC", Vocabulary(10)}},
       {"data\\hindi", "a"},
       {"HINDI not found"},
       {"A.VOC"}},
      {"65536 bytes read, 65537 too large",
       {{"EXACT.VOC", Vocabulary(10) + filler}, {"BIG.VOC", Vocabulary(10) + filler + "."}},
       {"exact", "big"},
       {"BIG skipped. Too large: 65537 bytes (max: 65536)."},
       {"EXACT.VOC"}},
      {"the count fixed at 200",
       {{"A.VOC", Vocabulary(200)},
        {"B.VOC", Vocabulary(5)},
        {"C.VOC", Vocabulary(150)},
        {"D.VOC", Vocabulary(10001)},
        {"E.VOC", Vocabulary(200)}},
       {"a", "b", "c", "d", "e"},
       {"B skipped. Too few items: 5", "C skipped. Wrong number of items: 150",
        "D skipped. Too many items: 10001"},
       {"A.VOC", "E.VOC"}},
      {"a first file of 0 items fixes nothing",
       {{"EMPTY.VOC", ""}, {"B.VOC", Vocabulary(12)}, {"C.VOC", Vocabulary(12)}},
       {"empty", "b", "c"},
       {"EMPTY skipped. Too few items: 0"},
       {"B.VOC", "C.VOC"}},
      {"a count beyond the range before the count is fixed",
       {{"HUGE.VOC", Vocabulary(10001)}, {"B.VOC", Vocabulary(10000)}},
       {"huge", "b"},
       {"HUGE skipped. Too many items: 10001"},
       {"B.VOC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LppRunFixture f;
    for (const auto& [name, bytes] : c.files) WriteBytes(name, bytes);
    WriteLines("STUDY.LST", c.list);
    ReadWithKeys(f, static_cast<int>(c.reports.size()));
    EXPECT_EQ(Names(f.run), c.taken);
    // Only refused entries count as errors; the ones taken add nothing.
    EXPECT_EQ(f.run.errors, c.reports.size());

    std::string console = "\n";  // the first report ends the reading line
    std::string errorFile;
    for (const std::string& report : c.reports) {
      // The prompt belongs to the screen alone: the error file gets the bare report with a
      // two-byte line end.
      console += report + "   Press a key \n";
      errorFile += report + "\r\n";
    }
    EXPECT_EQ(f.terminal.console, console);
    // Closed first, so that the comparison sees the finished file.
    f.run.errorFile.Close();
    EXPECT_EQ(ReadBytes("STUDY.ERR"), errorFile);
  }
}

TEST(ReadStudyList, EntriesThatHoldNoVocabularyAreSaidAsTheyAre) {
  LppRunFixture f;
  WriteBytes("A.VOC", Vocabulary(10));
  std::filesystem::create_directory("DIR.VOC");
  ASSERT_EQ(::mkfifo("PIPE.VOC", 0600), 0);  // opened, it would wait for ever
  WriteBytes("LOCKED.VOC", Vocabulary(10));
  std::filesystem::permissions("LOCKED.VOC", std::filesystem::perms::none);
  // The good vocabulary stands last, so finding it in the table shows that the loop went on after
  // three refusals.
  WriteLines("STUDY.LST", {"dir", "pipe", "locked", "a"});
  {
    // The superuser reads a file whatever its permission bits; in a run as root LOCKED.VOC would
    // otherwise be taken and the third key left over. The block ends the guard before the results
    // are checked.
    WithoutRootsOverride asAUser;
    ReadWithKeys(f, 3);
  }
  EXPECT_EQ(Names(f.run), std::vector<std::string>{"A.VOC"});
  f.run.errorFile.Close();
  EXPECT_EQ(ReadBytes("STUDY.ERR"),
            "DIR skipped. It is a directory.\r\nPIPE skipped. It is not a file.\r\n"
            "LOCKED skipped. It cannot be read.\r\n");
}

TEST(ReadStudyList, TakesAtMost10000Languages) {
  LppRunFixture f;
  WriteBytes("A.VOC", Vocabulary(10));
  // Repeated names are not merged: each takes a place of its own, so the first 10,000 entries fill
  // the table and the last five are refused.
  WriteLines("STUDY.LST", Repeated("a", 10005));  // one file named again and again
  ReadWithKeys(f, 5);
  EXPECT_EQ(f.run.LanguageCount(), 10000);
  f.run.errorFile.Close();
  std::string five;
  for (int k = 0; k < 5; ++k) five += "A skipped. Too many languages (max: 10000).\r\n";
  EXPECT_EQ(ReadBytes("STUDY.ERR"), five);
}

TEST(ReadStudyList, AnErrorSoundsTheAlarmAndTakesEveryKeyWaiting) {
  LppRunFixture f;
  WriteLines("STUDY.LST", {"x", "y"});
  // Three keys at once for the first report, one for the second.
  f.terminal.AddBytes("abc");
  // The pause keeps d from counting as already waiting when the first report clears the keys. Were
  // only one key taken per report, b would answer the second and two keys would remain.
  f.terminal.AddPause();
  f.Type('d');
  ASSERT_TRUE(ReadStudyList(f.run));
  EXPECT_EQ(f.terminal.KeysLeft(), 0u);
  EXPECT_EQ(f.terminal.console, "\nX not found   Press a key \nY not found   Press a key \n");
  // Three tones for each of the two reports, in the order they sounded.
  const std::vector<RecordedTone> twoAlarms = {{1600, 100}, {400, 100}, {1600, 100},
                                               {1600, 100}, {400, 100}, {1600, 100}};
  EXPECT_EQ(f.terminal.tones, twoAlarms);
}

TEST(ReadStudyList, LargestAndSecondLargestTextSize) {
  // Text sizes 26, 36 and 46: ten items of one, two and three symbols.
  const std::vector<std::string> sizes = {"x", "xx", "xxx"};
  struct Case {
    std::vector<int> order;
  };
  // The orders reach each branch: rising sizes push the largest down twice, 46 first lets 36
  // replace 26 as second, and 26 last changes nothing.
  const Case cases[] = {{{0, 1, 2}}, {{2, 0, 1}}, {{1, 2, 0}}, {{2, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.order));
    LppRunFixture f;
    std::vector<std::string> list;
    for (int which : c.order) {
      const std::string file = "V" + std::to_string(which);
      WriteVocabulary(file + ".VOC", "L", 10, Repeated(sizes[static_cast<std::size_t>(which)], 10));
      list.push_back(file);
    }
    WriteLines("STUDY.LST", list);
    ReadWithKeys(f, 0);
    // For one-symbol items the file has 3 bytes of name line, 4 of count line and 10 x 3 of items,
    // 37 in all; less 1 for the name and 10 for the items, that is 26. Each further symbol adds
    // 10.
    EXPECT_EQ(f.run.At(1).textSize, 26 + 10 * c.order[0]);
    EXPECT_EQ(f.run.largest, 46);
    EXPECT_EQ(f.run.second, 36);
  }
}

TEST(StoreText, TakesLengthPlusOneWhileTheBudgetHoldsIt) {
  LppRunFixture f;
  std::string copy;
  std::int32_t stored = 0;
  // Exactly the five letters and one byte more.
  f.run.memoryBudget = 6;
  EXPECT_TRUE(StoreText(f.run, "Latin", TextEncoding::kAscii, copy, stored));
  EXPECT_EQ(copy, "Latin");
  EXPECT_EQ(f.run.memoryBudget, 0);
  EXPECT_EQ(stored, 6);
  EXPECT_FALSE(f.run.outOfMemory);
  // Even an empty text needs its one extra byte, and a refusal leaves the budget as it was.
  EXPECT_FALSE(StoreText(f.run, "", TextEncoding::kAscii, copy, stored));
  EXPECT_TRUE(f.run.outOfMemory);
  EXPECT_EQ(f.run.memoryBudget, 0);
  // The length is the one of the file the text came from: "Français" takes
  // 9 bytes in code page 437 and 10 in UTF-8.
  f.run.memoryBudget = 20;
  f.run.outOfMemory = false;
  // The literal is split because a hex escape takes in every hex digit that follows, and the a of
  // "ais" is one.
  EXPECT_TRUE(StoreText(f.run, "Fran\xC3\xA7" "ais", TextEncoding::kCp437, copy, stored));
  // 20 - 9 = 11, and the UTF-8 form below then takes 10 of those and leaves 1.
  EXPECT_EQ(f.run.memoryBudget, 11);
  EXPECT_TRUE(StoreText(f.run, "Fran\xC3\xA7" "ais", TextEncoding::kUtf8, copy, stored));
  EXPECT_EQ(f.run.memoryBudget, 1);
}

TEST(ReadStudyList, StopsWhenANameDoesNotFit) {
  LppRunFixture f;
  WriteVocabulary("A.VOC", "Alpha", 10, Repeated("w", 10));
  WriteLines("STUDY.LST", {"a", "a"});
  // The second entry gets its file name stored and fails on "Alpha" with 0 left, so the count
  // below stays at 1 although half of that language had fitted.
  f.run.memoryBudget = 6 + 6 + 6;  // "A.VOC" and "Alpha", then "A.VOC" again
  EXPECT_FALSE(ReadStudyList(f.run));
  EXPECT_TRUE(f.run.outOfMemory);
  EXPECT_EQ(f.run.LanguageCount(), 1);
}

TEST(AskToContinue, WaitsForYOrN) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // each typed after a pause; several bytes come at once
    bool answer;
  };
  const Case cases[] = {
      {"y", {"y"}, true},
      {"N", {"N"}, false},
      {"other keys first", {"x", "\r", "Y"}, true},
      {"a function key", {"\x1bOP", "n"}, false},  // F1, 00h 3Bh: both halves dropped
      {"keys typed ahead", {"ny", "y"}, true},     // n read while y waits: both dropped
      {"an Alt key with a letter's scan code", {"\x1bn", "\x1by", "y"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LppRunFixture f;
    // Set by hand, since no list is read here; 1 selects the singular wording.
    f.run.errors = 1;
    for (const std::string& keys : c.keys) {
      f.terminal.AddBytes(keys);
      // Separates the groups, so that a lone y or n finds no key waiting behind it and counts as
      // an answer.
      f.terminal.AddPause();
    }
    EXPECT_EQ(AskToContinue(f.run), c.answer);
    EXPECT_EQ(f.terminal.KeysLeft(), 0u);
    // The question appears once and no key is echoed, however many were dropped before the answer.
    EXPECT_EQ(f.terminal.console, "1 error encountered. Continue (y/n)? \n");
  }
  LppRunFixture f;
  f.run.errors = 2;
  f.Type('y');
  AskToContinue(f.run);
  EXPECT_EQ(f.terminal.console, "2 errors encountered. Continue (y/n)? \n");
}
