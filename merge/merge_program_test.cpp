/*
 * Exercises the merge mostly from outside. A test writes vocabularies and a list into a scratch
 * directory, runs the merge with a chosen memory figure, then compares the bytes of the merged
 * files, the console text and the exit code. The memory figure decides the number of passes, so
 * the same study can be merged in one pass and in several and the results compared. File names are
 * relative to the current directory, so the scratch directory must exist before the study is
 * written. A few tests call the pass functions directly, to reach limits that a whole run would
 * make costly.
 */
#include "merge/merge_program.h"

#include "common/series.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "common/series.h"
#include "merge/passes.h"
#include "platform/file_queries.h"
#include "platform/text_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"
#include "tests/support/study_files.h"

namespace {

// Enough memory for the studies here to be planned in a single pass, and still within a signed
// 32-bit figure.
constexpr std::int32_t kPlenty = 1 << 30;

// The number must not have more digits than the width: the subtraction is unsigned and would wrap
// round to an impossible length. Padded(7, 3) gives "007".
std::string Padded(int number, std::size_t width) {
  std::string digits = std::to_string(number);
  return std::string(width - digits.size(), '0') + digits;
}

// Answers the console text even when the exit code is not the expected one, so a caller can go on
// to check the messages of a refused run.
std::string Merge(const std::string& argument, std::int32_t largestBlock, int exitCode = 0) {
  TestConsole io;
  EXPECT_EQ(RunMerge({argument}, MachineWith({largestBlock}), io.console), exitCode);
  return io.out.str();
}

// The largest block for which a study of n items is planned at `itemsPerPass`
// items a pass.
std::int32_t BlockFor(const std::vector<std::string>& files, int items, int itemsPerPass) {
  std::int64_t total = 0;
  for (const std::string& file : files) total += FileSizeOf(file);
  std::int64_t languages = static_cast<std::int64_t>(files.size());
  // Like SliceSize, this takes one byte per item off each file's size; the 4 bytes per language
  // are added on top. One file of 1010 bytes with 10 items needs 1010 - 10 + 4 = 1004.
  std::int64_t need = total - items * languages + 4 * languages;
  // Scales the need to one pass and rounds up, so that the division cannot cost the plan an item.
  // For a need of 1004 and 5 of 10 items a pass: (5020 + 9) / 10 = 502.
  std::int64_t available = (need * itemsPerPass + items - 1) / items;
  // The 4000 is a fixed addition, not scaled with the pass: the 502 of the example becomes a block
  // of 4502.
  return static_cast<std::int32_t>(available + 4000);
}

// Every file of the scratch directory with the given stem, by name.
std::map<std::string, std::string> MergedFiles(const std::string& stem) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 matches only at the start of the name. The list is left out because it
    // is input; the names file stays in, so comparing two of these maps compares the names too.
    // The match minds case: "study.003" does not belong to the stem "STUDY".
    if (name.rfind(stem + ".", 0) == 0 && name != stem + ".LST") files[name] = ReadBytes(name);
  }
  return files;
}

// The search resumes one character after each match, so overlapping matches count separately: "aa"
// is found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// A study of `languages` vocabularies of n items whose item lengths vary.
std::vector<std::string> VariedStudy(int languages, int n) {
  std::vector<std::string> files;
  std::string list;
  // The fixed seed makes each call write the same study, which is what lets a test merge it in one
  // directory in one pass and in another in several.
  std::uint32_t seed = 12345;
  for (int i = 1; i <= languages; ++i) {
    std::vector<std::string> items;
    for (int k = 1; k <= n; ++k) {
      seed = seed * 1103515245u + 12345u;
      // Takes the length from the upper half of the seed, since the low bits of such a generator
      // repeat after short cycles. The result runs from 1 to 40.
      std::size_t length = 1 + (seed >> 16) % 40;
      // Items 17, 34 and so on are missing forms in all the languages at once; the other items
      // repeat one letter chosen by language, so a line under the wrong language shows up.
      items.push_back(k % 17 == 0 ? "*" : std::string(length, static_cast<char>('a' + i % 26)));
    }
    std::string file = "V" + std::to_string(i) + ".VOC";
    WriteVocabulary(file, "Language " + std::to_string(i), n, items);
    files.push_back(file);
    list += file + "\r\n";
  }
  WriteBytes("STUDY.LST", list);
  return files;
}

}  // namespace

TEST(NextExtension, CountsThroughDigitsThenLetters) {
  struct Case {
    const char* from;
    const char* to;
  };
  // The cases sit where a digit carries: within the number, from .999 to the first letter, and
  // from one letter to the next. After a letter only two digits follow, so .A99 moves on to .B00.
  const Case cases[] = {{".000", ".001"}, {".008", ".009"}, {".009", ".010"}, {".099", ".100"},
                        {".998", ".999"}, {".999", ".A00"}, {".A09", ".A10"}, {".A99", ".B00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(NextExtension(c.from), c.to);
  }
}

// The limit is 1000 names of digits plus 26 letters of 100 names each, 3600 in all.
TEST(WriteItems, AMergeStopsWhereItsFilesWouldComeRoundToZ00) {
  // With files that close after every item, 3600 items fill .000 to .Z99,
  // the last name of the numbering; a 3601st would come round to .Z00.
  for (int items : {3600, 3601}) {
    SCOPED_TRACE(items);
    ScratchDir scratch;
    std::vector<std::string> words;
    for (int k = 1; k <= items; ++k) words.push_back("w" + std::to_string(k));
    WriteVocabulary("ONE.VOC", "One", items, words);
    WriteBytes("STUDY.LST", "one\r\n");
    for (const char* earlier : {"STUDY.000", "STUDY.Z00", "STUDY.NAM"}) {
      WriteBytes(earlier, "from an earlier run\r\n");
    }
    Outputs outputs;
    const Catalogue catalogue = BuildCatalogue(outputs, "STUDY");
    MergeRun run;
    run.outputs = &outputs;
    run.baseName = "STUDY";
    run.catalogue = &catalogue;
    // Planning as many items as the catalogue holds makes ReadSlices drop its size limit, so one
    // call reads the whole file.
    run.itemsPerPass = catalogue.items;
    // The "item #" line alone counts 12 bytes, so the file is full after each item.
    run.fileBytes = 1;
    // Must come before ReadSlices and WriteItems: it sizes itemLines, which ReadSlices indexes,
    // and creates the first file, to which WriteItems writes.
    StartPasses(run);
    WriteItems(run, 1, ReadSlices(run, 1, PlannedLast(run, 1)));
    if (items == 3600) {
      // The last item of the study never opens another file, so with 3600 items the check for the
      // end of the numbering is not reached and .Z99 closes normally.
      ASSERT_FALSE(run.seriesFull);
      EXPECT_EQ(run.extension, ".Z99");
      outputs.Commit();
      EXPECT_EQ(ReadBytes("STUDY.000"), "item #1\r\n  w1\r\n");
      // Item k lands in the file at place k - 1 of the series. Before .Z00 come 1000 + 25 * 100 =
      // 3500 names, hence item 3501.
      EXPECT_EQ(ReadBytes("STUDY.Z00"), "item #3501\r\n  w3501\r\n");
      EXPECT_EQ(ReadBytes("STUDY.Z99"), "item #3600\r\n  w3600\r\n");
      continue;
    }
    // Here item 3600 fills .Z99 while one item is still to come, so WriteItems sets the flag and
    // stops before writing item 3601.
    ASSERT_TRUE(run.seriesFull);
    EXPECT_EQ(run.extension, ".Z99");
    // WriteItems leaves the output open when the series is full, so the unfinished file is
    // discarded first and the finished ones are dropped after it.
    run.output.Discard();
    outputs.Drop();
    for (const char* earlier : {"STUDY.000", "STUDY.Z00", "STUDY.NAM"}) {
      EXPECT_EQ(ReadBytes(earlier), "from an earlier run\r\n") << earlier;
    }
    // This file was written and closed during the run, yet it must not appear under its name,
    // because the outputs were not committed.
    EXPECT_FALSE(Exists("STUDY.001"));
    EXPECT_FALSE(Exists("STUDY.Z99"));
    EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
  }
}

TEST(SliceSize, AverageItemTimesItemsPerPass) {
  struct Case {
    std::int32_t fileSize;
    std::int16_t items;
    std::int16_t itemsPerPass;
    std::int64_t size;
  };
  // The item count comes off the file size before scaling: (1010 - 10) * 5 / 10 = 500. In the last
  // case 8 - 10 is negative, which gives 0 and not a negative size.
  const Case cases[] = {
      {1010, 10, 5, 500},
      {13, 10, 5, 2},            // 1.5 rounds away from zero
      {1012, 100, 3, 27},        // 912 * 3 / 100 = 27.36
      {200000, 10, 10, 199990},  // beyond 16 bits
      {8, 10, 5, 0},             // a file shorter than its count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileSize);
    EXPECT_EQ(SliceSize(c.fileSize, c.items, c.itemsPerPass), c.size);
  }
}

TEST(RunMerge, ItemLinesAreWrittenIndentedOrAsAStar) {
  ScratchDir scratch;
  std::string line255(255, 'x');
  // Index 252 is the 253rd character. The two blanks of the indent count towards the 255 of a
  // line, so 253 characters of text remain.
  line255[252] = 'L';  // the last character kept
  // The length is given because the text holds a zero byte, at which a string built from the bare
  // literal would end.
  std::string binary("a\0b\xff\t c", 7);
  // Only a lone "*" stands for a missing form. "*?" and "**" are ordinary text and get the indent,
  // and an empty line becomes a line of two blanks.
  std::vector<std::string> items = {
      "*", "*?", line255, std::string(300, 'y'), "", " blank first", binary,
      "hand (remark", "**", "ten"};
  WriteVocabulary("ONE.VOC", "One", 10, items);
  WriteBytes("STUDY.LST", "one\r\n");

  Merge("study", kPlenty);

  std::string expected;
  // The null entries are items 3, 4 and 7, whose lines the loop builds itself; appending a null
  // pointer would be undefined.
  const char* written[] = {"*", "  *?", nullptr, nullptr, "  ", "   blank first", nullptr,
                           "  hand (remark", "  **", "  ten"};
  for (int k = 1; k <= 10; ++k) {
    expected += "item #" + std::to_string(k) + "\r\n";
    if (k == 3) expected += "  " + line255.substr(0, 253);
    else if (k == 4) expected += "  " + std::string(253, 'y');
    else if (k == 7) expected += "  " + binary;
    else expected += written[k - 1];
    expected += "\r\n";
  }
  EXPECT_EQ(ReadBytes("STUDY.000"), expected);
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "One\r\n");
}

TEST(RunMerge, ANewFileBeginsAfterTheItemThatReaches60000Bytes) {
  struct Case {
    int items;
    std::vector<std::size_t> digits;  // of each language's item numbers
    bool utf8;                        // the items begin with letters beyond ASCII
    int lastOfFirstFile;
    std::vector<std::string> files;
  };
  // With items of 12 characters and one of 11, every item counts
  // 12 + 9 * (12 + 4) + (11 + 4) = 171 bytes: item 351 is the first to reach
  // 60000 (350 * 171 = 59850, 351 * 171 = 60021). With items of 10 and 9
  // characters it counts 12 + 8 * 14 + 2 * 13 = 150: item 400 brings the
  // count to exactly 60000, which already closes the file. The count is of
  // characters: items that begin with é (two bytes) or ɔ̃ (open o and a
  // combining tilde, four bytes) end the file at the same item (in UTF-8
  // bytes it would be item 353, in code points item 388).
  const std::vector<std::size_t> longer{11, 11, 11, 11, 11, 11, 11, 11, 11, 10};
  // The letter in front adds one character: 9 and 8 digits make the items of 10 and 9 characters.
  const std::vector<std::size_t> shorter{9, 9, 9, 9, 9, 9, 9, 9, 8, 8};
  // The 351-item case reaches 60000 with its very last item. It must end with one file, not with
  // an empty second one.
  const Case cases[] = {{500, longer, false, 351, {"STUDY.000", "STUDY.001"}},
                        {351, longer, false, 351, {"STUDY.000"}},
                        {500, shorter, false, 400, {"STUDY.000", "STUDY.001"}},
                        {500, shorter, true, 400, {"STUDY.000", "STUDY.001"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    SCOPED_TRACE(c.lastOfFirstFile);
    SCOPED_TRACE(c.utf8 ? "UTF-8" : "ASCII");
    const auto letter = [&c](int i) {
      // Each of the two letters counts as one character but takes two or four bytes, so a count of
      // bytes would close the first file too early.
      if (c.utf8) return std::string(i % 2 == 0 ? "\xC3\xA9" : "\xC9\x94\xCC\x83");
      return std::string(1, static_cast<char>('a' + i));
    };
    ScratchDir scratch;
    std::string list;
    for (int i = 0; i < 10; ++i) {
      std::vector<std::string> items;
      for (int k = 1; k <= c.items; ++k) items.push_back(letter(i) + Padded(k, c.digits[i]));
      std::string file = std::string(1, static_cast<char>('A' + i)) + ".VOC";
      WriteVocabulary(file, file, c.items, items);
      list += file + "\r\n";
    }
    WriteBytes("STUDY.LST", list);

    std::string printed = Merge("study", kPlenty);

    std::map<std::string, std::string> files = MergedFiles("STUDY");
    files.erase("STUDY.NAM");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    EXPECT_EQ(names, c.files);
    const std::string& first = files["STUDY.000"];
    std::string lastItem = "item #" + std::to_string(c.lastOfFirstFile) + "\r\n";
    for (int i = 0; i < 10; ++i) {
      lastItem += "  " + letter(i) + Padded(c.lastOfFirstFile, c.digits[i]) + "\r\n";
    }
    EXPECT_EQ(first.substr(first.size() - lastItem.size()), lastItem);
    if (c.files.size() == 2) {
      // Eleven bytes cover the whole line for a three-digit item: 6 for "item #", 3 digits and 2
      // for the line end.
      EXPECT_EQ(files["STUDY.001"].substr(0, 11), "item #" + std::to_string(c.lastOfFirstFile + 1) + "\r\n");
      EXPECT_NE(printed.find("Merged lists are in files STUDY.000 to .001\n"), std::string::npos);
    } else {
      EXPECT_NE(printed.find("Merged lists are in file STUDY.000\n"), std::string::npos);
    }
  }
}

TEST(RunMerge, StaleFilesAreRemovedUpToTheFirstGap) {
  ScratchDir scratch;
  VariedStudy(3, 10);
  // Ten items in three languages stay far below 60000 bytes, so the new merge writes only .000 and
  // the names after it are all stale. The lower-case name checks that the removal finds files
  // whatever their case.
  for (const char* stale : {"STUDY.001", "STUDY.002", "study.003", "STUDY.004", "STUDY.006"}) {
    WriteBytes(stale, "from an earlier run\r\n");
  }
  Merge("study", kPlenty);
  EXPECT_TRUE(Exists("STUDY.000"));
  for (const char* gone : {"STUDY.001", "STUDY.002", "study.003", "STUDY.004"}) {
    EXPECT_FALSE(Exists(gone)) << gone;
  }
  EXPECT_TRUE(Exists("STUDY.006"));  // behind the missing .005
}

TEST(RunMerge, AThreePassMergeWritesWhatAOnePassMergeWrites) {
  std::map<std::string, std::string> onePass;
  {
    ScratchDir scratch;
    VariedStudy(12, 300);
    std::string printed = Merge("study", kPlenty);
    EXPECT_EQ(Count(printed, "Reading items #"), 1);
    onePass = MergedFiles("STUDY");
  }
  ScratchDir scratch;
  std::vector<std::string> files = VariedStudy(12, 300);
  // 300 items at 120 a pass need at least three passes. There may be more, since a slice is sized
  // by average item length and a run of long items can end a pass before its planned last item.
  std::string printed = Merge("study", BlockFor(files, 300, 120));
  EXPECT_EQ(printed.substr(0, 36), "\n\nReading items #1 to 120...  Done.\n");
  EXPECT_GE(Count(printed, "Reading items #"), 3);
  EXPECT_GE(onePass.size(), 3u);  // the names file and at least two merged lists
  // Equal files show that the byte count and the open file carry over from pass to pass: the end
  // of a pass must leave no trace in the lists.
  EXPECT_EQ(MergedFiles("STUDY"), onePass);
}

TEST(RunMerge, ShortVocabulariesArePaddedWithStarsInEveryPlan) {
  std::vector<std::string> full, partial;
  std::string expected;
  for (int k = 1; k <= 20; ++k) {
    std::string number = std::to_string(k);
    full.push_back("full" + number);
    if (k <= 7) partial.push_back("part" + number);
    std::string part = k <= 7 ? "  part" + number + "\r\n" : "*\r\n";
    // full, part, the empty vocabulary, part again
    expected += "item #" + number + "\r\n  full" + number + "\r\n" + part + "*\r\n" + part;
  }
  // PART.VOC is named twice. Each entry is merged as a language of its own, but the closing
  // messages name the short file once.
  const std::vector<std::string> files = {"FULL.VOC", "PART.VOC", "NONE.VOC", "PART.VOC"};
  for (int itemsPerPass : {20, 5}) {
    SCOPED_TRACE(itemsPerPass);
    ScratchDir scratch;
    WriteVocabulary("FULL.VOC", "Full", 20, full);
    WriteVocabulary("PART.VOC", "Part", 20, partial);
    WriteVocabulary("NONE.VOC", "None", 20, {});
    WriteBytes("STUDY.LST", "full\r\npart\r\nnone\r\npart\r\n");
    std::string printed =
        Merge("study", itemsPerPass == 20 ? kPlenty : BlockFor(files, 20, itemsPerPass));
    EXPECT_EQ(ReadBytes("STUDY.000"), expected);
    // The short file's slices are sized from its declared count, so they hold
    // only one of its items a pass until it runs out.
    EXPECT_EQ(Count(printed, "Reading items #"), itemsPerPass == 20 ? 1 : 9);
    const std::string tail =
        "  FENKPC STUDY\n"
        "\n"
        "PART.VOC has only 7 item lines: items 8 to 20 were merged as \"*\".\n"
        "NONE.VOC has only 0 item lines: items 1 to 20 were merged as \"*\".\n";
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
  }
}

TEST(RunMerge, ALongItemAmongShortOnesNeverStallsThePasses) {
  std::vector<std::string> plain, withLong;
  for (int k = 1; k <= 100; ++k) {
    plain.push_back("p");
    withLong.push_back(k == 50 ? std::string(255, 'L') : "s");
  }
  std::map<std::string, std::string> onePass;
  // The large figure comes first because its files are what the small one is compared with.
  for (bool small : {false, true}) {
    ScratchDir scratch;
    WriteVocabulary("PLAIN.VOC", "Plain", 100, plain);
    WriteVocabulary("LONG.VOC", "Long", 100, withLong);
    WriteBytes("STUDY.LST", "plain\r\nlong\r\n");
    std::string printed =
        Merge("study", small ? BlockFor({"PLAIN.VOC", "LONG.VOC"}, 100, 5) : kPlenty);
    if (!small) {
      onePass = MergedFiles("STUDY");
      continue;
    }
    // The long item counts 256 bytes, far more than a slice sized for 5 average items. It is taken
    // because it is the first of its pass, and then nothing more fits, so a pass planned to item
    // 54 writes item 50 alone.
    EXPECT_NE(printed.find("Reading items #50 to 54...  Done.\nWriting items #50 to 50...  Done.\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(MergedFiles("STUDY"), onePass);
  }
}

TEST(RunMerge, NothingToMergeAndTooLittleMemoryLeaveTheEarlierFiles) {
  ScratchDir scratch;
  WriteVocabulary("TINY.VOC", "Tiny", 5, {"a", "b", "c", "d", "e"});
  WriteBytes("STUDY.LST", "tiny\r\nabsent\r\n");
  WriteBytes("STUDY.NAM", "an earlier names file\r\n");
  EXPECT_EQ(Merge("study", kPlenty, 1),
            "\n"
            "No vocabulary named in STUDY.LST can be merged: none of them exists\n"
            "and declares from 10 to 10000 items.\n"
            "TINY.VOC left out: declares 5 items, outside 10 to 10000.\n"
            "ABSENT.VOC left out: not found.\n");
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "an earlier names file\r\n");
  EXPECT_FALSE(Exists("STUDY.000"));

  // Replaces STUDY.LST with a study that can be merged, so that memory is now the only ground for
  // refusal. A plan of 4 items a pass is refused, while the tests above run with 5.
  VariedStudy(3, 200);
  std::string printed = Merge("study", BlockFor({"V1.VOC", "V2.VOC", "V3.VOC"}, 200, 4), 1);
  EXPECT_EQ(printed.substr(0, 14), "\nI sense only ");
  EXPECT_EQ(Count(printed, "\n"), 10);
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "an earlier names file\r\n");
  EXPECT_FALSE(Exists("STUDY.000"));
}

TEST(RunMerge, AListNamingTwentyThousandFilesMergesTheFirst10000) {
  ScratchDir scratch;
  std::vector<std::string> items;
  for (int k = 1; k <= 10; ++k) items.push_back("w" + std::to_string(k));
  WriteVocabulary("SAME.VOC", "Same", 10, items);
  std::string list;
  // Even places name the real file and odd places an absent one, 10005 of each, so 5 real entries
  // lie beyond the limit of 10000.
  for (int i = 0; i < 20010; ++i) {
    list += i % 2 == 0 ? "same\r\n" : "absent" + std::to_string(i) + "\r\n";
  }
  WriteBytes("STUDY.LST", list);

  std::string printed = Merge("study", kPlenty);

  const std::string tail =
      "ABSENT20.VOC left out: not found.\n"  // absent20009, its name part cut to 8
      "Only the first 10000 vocabularies were merged; 5 more were left out.\n";
  EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
  EXPECT_EQ(Count(printed, "SAME.VOC left out: beyond the 10000th.\n"), 5);
  EXPECT_EQ(Count(printed, " left out: not found.\n"), 10005);
  EXPECT_EQ(Count(ReadBytes("STUDY.NAM"), "Same\r\n"), 10000);
  // 10,000 lines an item: a file of about 60,000 bytes is full after one.
  std::string merged;
  std::string extension = ".000";
  // Each item counts at least 12 + 10000 * 6 = 60012 bytes and so fills a file, which gives .000
  // to .009. The extension left after the loop is the eleventh, which must not exist.
  for (int k = 1; k <= 10; ++k, extension = NextSeriesExtension(extension, SeriesKind::kPlain)) {
    merged += ReadBytes("STUDY" + extension);
  }
  EXPECT_FALSE(Exists("STUDY" + extension));
  EXPECT_EQ(Count(merged, "  w10\r\n"), 10000);
  // "  w1" .. "  w9" take 6 bytes a line, "  w10" 7; "item #1" .. "item #9" 9 bytes, "item #10" 10.
  EXPECT_EQ(merged.size(), std::size_t{10000 * (9 * 6 + 7) + 9 * 9 + 10});
}

TEST(RunMerge, SlicesOfLargeFilesAreNotLimitedTo16Bits) {
  // Files of about 200 KB: one pass needs slices of that size, two passes
  // slices of about 120 KB.
  auto study = [] {
    std::vector<std::string> files;
    std::string list;
    for (int i = 1; i <= 3; ++i) {
      std::vector<std::string> items;
      for (int k = 1; k <= 1000; ++k) {
        // The letter changes with item and language, and the number follows it, so a slice cut or
        // placed wrongly shows in the comparison.
        items.push_back(std::string(200, static_cast<char>('a' + (k + i) % 26)) + std::to_string(k));
      }
      files.push_back("BIG" + std::to_string(i) + ".VOC");
      WriteVocabulary(files.back(), "Big " + std::to_string(i), 1000, items);
      list += files.back() + "\r\n";
    }
    WriteBytes("STUDY.LST", list);
    return files;
  };
  std::map<std::string, std::string> onePass;
  {
    ScratchDir scratch;
    study();
    Merge("study", kPlenty);
    onePass = MergedFiles("STUDY");
  }
  ScratchDir scratch;
  std::vector<std::string> files = study();
  // Makes sure the study is large enough for its purpose: with slices that fit in 16 bits the rest
  // of the test would prove nothing.
  EXPECT_GT(SliceSize(static_cast<std::int32_t>(FileSizeOf(files[0])), 1000, 600), 65535);
  std::string printed = Merge("study", BlockFor(files, 1000, 600));
  EXPECT_EQ(Count(printed, "Reading items #"), 2);
  EXPECT_EQ(MergedFiles("STUDY"), onePass);
  EXPECT_GE(onePass.size(), 11u);  // 600 KB of merged lists and the names file
}

TEST(RunMerge, ListsMarkedByHandAreNeverReplaced) {
  const std::vector<std::string> words = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"};
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> series;  // the earlier files
    const char* refusal;  // nullptr: merged over
  };
  // A mark is text in front of the indent, as in "a b1" or "-  b2". A "*" line, an empty line or
  // one that begins with a tab is not a mark, so the last series may be merged over.
  const Case cases[] = {
      {"a mark in the first file", {{"STUDY.000", "item #1\r\n  a1\r\na b1\r\n"}},
       "\nSTUDY.000 holds cognate marks, which a new merge would replace.\n"
       "To merge again, remove STUDY.000 first, or copy STUDY.LST to a list of another name and "
       "merge that.\n"},
      {"a mark in a later file",
       {{"STUDY.000", "item #1\r\n  a1\r\n  b1\r\n"}, {"STUDY.001", "item #2\r\n  a2\r\n-  b2\r\n"}},
       "\nSTUDY.001 holds cognate marks, which a new merge would replace.\n"
       "To merge again, remove STUDY.000 to .001 first, or copy STUDY.LST to a list of another "
       "name and merge that.\n"},
      {"unmarked lists as FENKMRG wrote them",
       {{"STUDY.000", "item #1\r\n  a1\r\n*\r\n\t b1\r\n\r\n"}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteVocabulary("A.VOC", "A", 10, words);
    WriteVocabulary("B.VOC", "B", 10, words);
    WriteBytes("STUDY.LST", "a\r\nb\r\n");
    WriteBytes("STUDY.NAM", "the earlier names\r\n");
    for (const auto& [file, bytes] : c.series) WriteBytes(file, bytes);
    TestConsole io;
    const int code = RunMerge({"study"}, MachineWith({kPlenty}), io.console);
    if (c.refusal == nullptr) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(ReadBytes("STUDY.NAM"), "A\r\nB\r\n");
      continue;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(io.out.str(), c.refusal);
    EXPECT_EQ(ReadBytes("STUDY.NAM"), "the earlier names\r\n");
    // A refusal covers the whole series: the files without marks must stay as they were too.
    for (const auto& [file, bytes] : c.series) EXPECT_EQ(ReadBytes(file), bytes);
  }
}

TEST(RunMerge, EntriesThatHoldNoVocabularyAreLeftOutWithoutWaiting) {
  ScratchDir scratch;
  WriteVocabulary("A.VOC", "A", 10, Repeated("w", 10));
  ASSERT_EQ(::mkfifo("PIPE.VOC", 0600), 0);  // opened, it would wait for ever
  std::filesystem::create_directory("DIR.VOC");
  WriteVocabulary("LOCKED.VOC", "Locked", 10, Repeated("w", 10));
  std::filesystem::permissions("LOCKED.VOC", std::filesystem::perms::none);
  WriteBytes("STUDY.LST", "a\r\npipe\r\ndir\r\nlocked\r\n/dev/null\r\na\r\n");
  // Root may read a file whatever its permission bits, so without this LOCKED.VOC would be merged
  // when the tests run as root.
  WithoutRootsOverride asAUser;
  const std::string printed = Merge("study", kPlenty);
  const std::string tail =
      "PIPE.VOC left out: is not a file.\n"
      "DIR.VOC left out: is a directory.\n"
      "LOCKED.VOC left out: cannot be read.\n"
      "/dev/NULL.VOC left out: not found.\n";
  EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
  // The repeated entry is merged twice, and the entries left out leave no gap in the names.
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "A\r\nA\r\n");
}

TEST(RunMerge, AFullDiskOrAFailureLeavesTheEarlierFiles) {
  SmallDisk disk(256);
  SKIP_UNLESS_MOUNTED(disk);
  VariedStudy(6, 300);
  Merge("study", kPlenty);
  // The earlier merge's series, and one more file of an earlier, longer one
  // that a merge would remove.
  WriteBytes("STUDY.009", "item #999\r\n");
  // Taken after STUDY.009 is added, so the comparison also shows that a failed merge removes no
  // stale file.
  const std::map<std::string, std::string> earlier = MergedFiles("STUDY");
  ASSERT_GT(earlier.size(), 2u);
  // Far less than the merged list needs: 1800 language lines of some 24 bytes come to about 43,000
  // bytes.
  disk.LeaveFree(16 * 1024);
  TestConsole io;
  // Run through RunProgram because a failed write does not come back as one of RunMerge's own
  // codes, 0 and 1; the program ends with 101.
  EXPECT_EQ(RunProgram([&] { return RunMerge({"study"}, MachineWith({kPlenty}), io.console); }),
            101);
  EXPECT_EQ(MergedFiles("STUDY"), earlier);
  EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
}

TEST(RunMerge, ADeepFolderIsTakenWhole) {
  ScratchDir scratch;
  const std::string deep =
      "a-folder-with-a-long-name/another-folder-with-a-long-name/and-a-third-one-deeper-down/";
  ASSERT_GT(deep.size(), 67u);
  std::filesystem::create_directories(deep);
  WriteVocabulary(deep + "A.VOC", "A", 10, Repeated("w", 10));
  WriteVocabulary(deep + "B.VOC", "B", 10, Repeated("v", 10));
  // The entries carry the folder too. Only the name part is turned to capitals and given .VOC; the
  // folder keeps its small letters.
  WriteBytes(deep + "STUDY.LST", deep + "a\r\n" + deep + "b\r\n");
  Merge(deep + "study", kPlenty);
  EXPECT_EQ(ReadBytes(deep + "STUDY.NAM"), "A\r\nB\r\n");
  EXPECT_TRUE(Exists(deep + "STUDY.000"));
}

TEST(RunMerge, VocabulariesOfBothEncodingsMergeInUtf8) {
  ScratchDir scratch;
  // One in code page 437, one in UTF-8, one in ASCII.
  WriteVocabulary("ONE.VOC", "Fran\x87" "ais", 10, Repeated("caf\x82", 10));
  // The literals are split before "d" because it is also a hexadecimal digit and would be read as
  // part of the escape.
  WriteVocabulary("TWO.VOC", "\xC5\x81\xC3\xB3" "d\xC5\xBA", 10, Repeated("\xC5\x82\xC3\xB3" "d\xC5\xBA", 10));
  WriteVocabulary("THREE.VOC", "Three", 10, Repeated("ten", 10));
  WriteBytes("STUDY.LST", "one\r\ntwo\r\nthree\r\n");
  Merge("study", kPlenty);
  // One UTF-8 vocabulary is enough to put the whole output in UTF-8: the byte 87 of the first name
  // becomes C3 A7.
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "Fran\xC3\xA7" "ais\r\n\xC5\x81\xC3\xB3" "d\xC5\xBA\r\nThree\r\n");
  const std::string utf8Item = "item #1\r\n  caf\xC3\xA9\r\n  \xC5\x82\xC3\xB3" "d\xC5\xBA\r\n  ten\r\n";
  EXPECT_EQ(ReadBytes("STUDY.000").substr(0, utf8Item.size()), utf8Item);

  // Code page 437 and ASCII stay in code page 437, as they always did.
  WriteBytes("STUDY.LST", "one\r\nthree\r\n");
  // Merges over the series just written, which is allowed because nothing in it is marked.
  Merge("study", kPlenty);
  EXPECT_EQ(ReadBytes("STUDY.NAM"), "Fran\x87" "ais\r\nThree\r\n");
  const std::string cp437Item = "item #1\r\n  caf\x82\r\n  ten\r\n";
  EXPECT_EQ(ReadBytes("STUDY.000").substr(0, cp437Item.size()), cp437Item);
}

TEST(RunMerge, ALongLineIsCutTo255CharactersNotBytes) {
  ScratchDir scratch;
  // 300 letters of two bytes each, a combining mark on the 253rd.
  std::string line;
  // The 253rd character is the last one kept. Its combining mark must stay with it, though the
  // text then takes 252 * 2 + 4 = 508 bytes.
  for (int k = 1; k <= 300; ++k) line += k == 253 ? "\xC9\x94\xCC\x83" : "\xC3\xA9";
  WriteVocabulary("ONE.VOC", "One", 10, Joined({line}, Repeated("x", 9)));
  WriteBytes("STUDY.LST", "one\r\n");
  Merge("study", kPlenty);
  std::string kept;
  for (int k = 1; k <= 253; ++k) kept += k == 253 ? "\xC9\x94\xCC\x83" : "\xC3\xA9";
  // 9 bytes for "item #1" and its line end, 2 for the indent, the text, and 2 for the line end.
  EXPECT_EQ(ReadBytes("STUDY.000").substr(0, 9 + 2 + kept.size() + 2),
            "item #1\r\n  " + kept + "\r\n");
}

TEST(RunMerge, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
  std::map<std::string, std::string> without;
  // The run without a mark comes first and is the standard for the run with one.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(mark.size());
    ScratchDir scratch;
    WriteVocabulary("ONE.VOC", "\xC3\x89" "tienne", 10, Repeated("\xC3\xA9t\xC3\xA9", 10));
    WriteVocabulary("TWO.VOC", "Two", 10, Repeated("two", 10));
    WriteBytes("STUDY.LST", "one\r\ntwo\r\n");
    // The list gets the mark as well: left in place there, it would become part of the first file
    // name.
    for (const char* file : {"STUDY.LST", "ONE.VOC", "TWO.VOC"}) WriteBytes(file, mark + ReadBytes(file));
    Merge("study", kPlenty);
    if (mark.empty()) {
      without = MergedFiles("STUDY");
    } else {
      EXPECT_EQ(MergedFiles("STUDY"), without);
    }
  }
  // Checks the standard itself, so that two runs wrong in the same way would not pass as equal.
  EXPECT_EQ(without["STUDY.NAM"], "\xC3\x89" "tienne\r\nTwo\r\n");
}
