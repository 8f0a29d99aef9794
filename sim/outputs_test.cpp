/*
 * Checks the spelling of words, the percentages and the output files on families built by hand.
 * MakeFamily takes each form from a function of language and item, and Disk gives the gauge a
 * fixed figure, so a test can stand exactly on a space limit or state a file's size in advance.
 * Most tests write through AtOnce(), which leaves files under their names when the call returns;
 * the last one holds its own Outputs and commits or drops it.
 */
#include "sim/outputs.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace {

// A family of `names.size()` languages whose item j has form form(i, j).
template <typename FormOf>
Family MakeFamily(const std::vector<std::string>& names, int items, FormOf form) {
  // Only the count, names and forms are filled, as the output code reads nothing else but the
  // encoding, which stays ASCII. Entry 0 of the languages and of each vocabulary is unused, hence
  // the sizes one larger.
  Family family;
  family.languageCount = static_cast<int>(names.size());
  family.languages.resize(names.size() + 1);
  for (int i = 1; i <= family.languageCount; ++i) {
    LanguageRecord& language = family.Language(i);
    language.name = names[static_cast<std::size_t>(i - 1)];
    language.forms.assign(static_cast<std::size_t>(items) + 1, 0);
    for (int j = 1; j <= items; ++j) {
      language.forms[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(form(i, j));
    }
  }
  return family;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    std::string name = i < 10 ? "L0" : "L";
    names.push_back(name.append(std::to_string(i)));
  }
  return names;
}

// items must not exceed what MakeFamily was given, because the outputs read forms[1 .. items] by
// it. accuracy settles only the width of a word here and need not cover the forms used.
SimSettings Settings(std::uint16_t items, std::uint16_t accuracy) {
  SimSettings settings;
  settings.items = items;
  settings.accuracy = accuracy;
  return settings;
}

// The vocabularies saved with the console lines the simulator prints for them.
bool SaveVocabularies(const Family& family, const SimSettings& settings,
                      const std::string& resultBaseName, DiskGauge& disk, std::ostream& console) {
  console << '\n';
  // A language that fails midway leaves its name and the dots without " Done.", which the disk
  // test looks for.
  const VocabularySaving told{
      [&console](const std::string& language) { console << language << "..." << std::flush; },
      [&console] { console << " Done.\n"; }};
  return WriteVocabularies(AtOnce(), family, settings, resultBaseName, disk, told);
}

DiskGauge Disk(std::int32_t bytes) {
  // The figure stays the same however much is written. It is captured by value because the gauge
  // outlives this call.
  return DiskGauge(AtOnce(), [bytes] { return bytes; });
}

TEST(WordForm, SpellsFormNumbersWithVowelsAndConsonants) {
  struct Case {
    std::uint16_t form;
    int width;
    const char* word;
  };
  // Up to 5 a form is one vowel; up to 100 it is consonant form / 5 and vowel form % 5 + 1, so 6
  // gives m and e. Above that, remainders by 20 and 5 take turns: 65535 leaves 15 (s), 3276 leaves
  // 1 (e), 655 leaves 15 (s), 32 leaves 2 (i) and 6 gives c.
  const Case cases[] = {
      {3, 1, "i"},      {6, 2, "me"},      {10, 2, "na"},   {100, 2, "za"},
      {101, 3, "nan"},  {150, 3, "hin"},   {2000, 3, "mame"},  // the width is a minimum
      {5000, 4, "mahi"}, {50000, 5, "mamab"}, {1, 5, "a    "}, {0, 3, "*  "},
      {65535, 5, "sesic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(WordForm(c.form, c.width), c.word);
  }
  const std::pair<std::uint16_t, int> widths[] = {{2, 1},    {5, 1},     {6, 2},    {100, 2},
                                                  {101, 3},  {2000, 3},  {2001, 4}, {10000, 4},
                                                  {10001, 5}, {50000, 5}};
  for (auto [accuracy, width] : widths) EXPECT_EQ(WordWidth(accuracy), width) << accuracy;
}

TEST(VocabularyFileName, NameDigitAndLetterOfTheLanguage) {
  struct Case {
    const char* name;
    int language;
    const char* file;
  };
  // The digit is i / 27 and the letter comes from i % 26, with 0 standing for Z: 26 gives 0Z, and
  // 180 gives 6 and 24, so 6X. 27 and 53 both give 1 and 1, so 1A. Leading blanks count among the
  // five characters and turn into #.
  const Case cases[] = {
      {"Proto", 1, "PROTO0A$.VOC"},     {"English", 2, "ENGLI0B$.VOC"},
      {"Old Norse", 27, "OLD#N1A$.VOC"}, {"Old Norse", 53, "OLD#N1A$.VOC"},  // 27 and 53 coincide
      {"Ga", 26, "GA###0Z$.VOC"},       {"(x)-\xC5", 180, "(X)##6X$.VOC"},
      {"  Lone  ", 3, "##LON0C$.VOC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VocabularyFileName(c.name, c.language), c.file);
  }
}

TEST(ComputePercentages, SharesOfEqualFormsRoundedHalfAwayFromZero) {
  // Of 200 items, language 2 shares 29 with language 1 (14.5 %), language 3
  // shares 1 with each (0.5 %); forms of 0 (no word) share nothing.
  Family family = MakeFamily({"A", "B", "C"}, 200, [](int i, int j) {
    // Language 1 has the item number as its form; 1000 + j and 5000 never meet it, so the only
    // matches are the ones placed on purpose: items 1 to 29 between 1 and 2, item 200 between 1
    // and 3, item 199 between 2 and 3.
    if (i == 1) return j;
    if (i == 2) return j <= 29 ? j : 1000 + j;
    return j == 200 ? 200 : j == 199 ? 1199 : j <= 10 ? 0 : 5000;
  });
  // Both now have a 0 at item 5. Were equal zeros counted, the pair would have 29 of 200 and round
  // to 15 instead of 14.
  family.Language(1).forms[5] = 0;
  family.Language(2).forms[5] = 0;
  PercentageMatrix matrix = ComputePercentages(family, Settings(200, 5000));
  EXPECT_EQ(matrix.rows, 3);
  EXPECT_EQ(matrix.kind, "% Simulated cognate percentages");
  EXPECT_EQ(matrix.Cell(2, 1), 14);  // 28 of 200: the pair at item 5 has no word
  EXPECT_EQ(matrix.Cell(3, 1), 1);   // 1 of 200 is 0.5: away from zero
  EXPECT_EQ(matrix.Cell(3, 2), 1);
  family.Language(2).forms[5] = 5;
  family.Language(1).forms[5] = 5;
  matrix = ComputePercentages(family, Settings(200, 5000));
  EXPECT_EQ(matrix.Cell(2, 1), 15);  // 29 of 200 = 14.5
}

TEST(WriteSimulatedPercentages, TwoLanguagesWithWholeNamesOrNoFileAtAll) {
  ScratchDir scratch;
  Family family = MakeFamily({"Proto", "A rather long language name of 40 chars "}, 10,
                             [](int i, int j) { return j <= 7 ? 1 : 100 * i + j; });
  const PercentageMatrix matrix = ComputePercentages(family, Settings(10, 5000));
  // 32 * 2 + 5 * (4 div 2) + 1000 = 1074 bytes are needed
  DiskGauge small = Disk(1073);
  EXPECT_FALSE(WriteSimulatedPercentages(AtOnce(), matrix, family, "R$", small));
  // The file is created before the space is checked, so its absence afterwards shows that it was
  // discarded.
  EXPECT_FALSE(Exists("R$.PC"));
  DiskGauge enough = Disk(1074);
  EXPECT_TRUE(WriteSimulatedPercentages(AtOnce(), matrix, family, "R$", enough));
  EXPECT_EQ(ReadBytes("R$.PC"),
            "2 lists\r\n% Simulated cognate percentages\r\nProto\r\n"
            "2 A rather long language name of 40 chars \r\n  70\r\n");
  // Not a full disk: the I/O error report, also for a directory under the name.
  EXPECT_EQ(IoFailureNumber([&] { WriteSimulatedPercentages(AtOnce(), matrix, family, "missing/R$", enough); }),
            3);
  std::filesystem::create_directory("D$.PC");
  EXPECT_EQ(IoFailureNumber([&] { WriteSimulatedPercentages(AtOnce(), matrix, family, "D$", enough); }), 5);
}

TEST(WriteItemLists, CharactersForOneLetterWords) {
  ScratchDir scratch;
  Family family = MakeFamily({"Proto", "English", "German"}, 10,
                             [](int i, int j) { return (i + j) % 5 + 1; });
  std::string last;
  bool tooMany = false;
  DiskGauge disk = Disk(1 << 30);
  ASSERT_TRUE(WriteItemLists(AtOnce(), family, Settings(10, 5), "R$", disk, last, tooMany));
  EXPECT_EQ(last, ".S00");
  std::string text = ReadBytes("R$.S00");
  EXPECT_EQ(text.substr(0, 39), "characters\r\n3\r\nProto\r\nEnglish\r\nGerman\r\n");
  EXPECT_EQ(text.substr(39, 13), "item i o u \r\n");
}

TEST(WriteItemLists, LongItemsContinueAndFilesRollOverAt64000Bytes) {
  ScratchDir scratch;
  // 20 words of 5 letters and a blank: "item " and 11 words (71 characters),
  // then 5 blanks and 9 words: 134 bytes an item.
  Family family = MakeFamily(Names(20), 2000, [](int i, int j) { return 1000 + (i * j) % 4000; });
  // .S05 and .S06 follow this run's last file without a gap and must go. .S07 does not exist, so
  // the removal stops before .S08.
  WriteBytes("R$.S05", "stale");
  WriteBytes("R$.S06", "stale");
  WriteBytes("R$.S08", "after a gap");
  std::string last;
  bool tooMany = false;
  DiskGauge disk = Disk(1 << 30);
  ASSERT_TRUE(WriteItemLists(AtOnce(), family, Settings(2000, 50000), "R$", disk, last, tooMany));
  EXPECT_EQ(last, ".S04");

  std::string first = ReadBytes("R$.S00");
  // counted: 9 + 5 + 20 names of 5 = 114, and 477 items reach 64032 (the
  // number line "20" has 4 bytes, counted as 5)
  EXPECT_EQ(first.size(), 64031u);
  EXPECT_EQ(first.substr(0, 17), "strings\r\n20\r\nL01\r");
  // 11 words make 5 + 11 x 6 = 71 characters, the first length above 70, so the line breaks there;
  // ten would be 65.
  std::string item = first.substr(first.find("item "), 134);
  EXPECT_EQ(item.find("\r\n     "), 71u);
  EXPECT_EQ(item.substr(71 + 2 + 59), "\r\n");
  for (const char* next : {"R$.S01", "R$.S02", "R$.S03"}) {
    std::string text = ReadBytes(next);
    EXPECT_EQ(text.size(), 478u * 134) << next;  // item lines only, 64052 bytes
    EXPECT_EQ(text.substr(0, 5), "item ");
  }
  // 477 + 3 x 478 = 1911 items are in the first four files, which leaves 89.
  EXPECT_EQ(ReadBytes("R$.S04").size(), 89u * 134);
  EXPECT_FALSE(Exists("R$.S05"));
  EXPECT_FALSE(Exists("R$.S06"));
  EXPECT_TRUE(Exists("R$.S08"));  // beyond the first name that is missing
}

TEST(WriteItemLists, NothingWhenTheDiskCannotHoldThem) {
  ScratchDir scratch;
  Family family = MakeFamily(Names(3), 100, [](int, int j) { return j; });
  // 10 * 100 + 3 * 100 * 3 + 32 * 3 + 1000 = 2996 bytes are needed
  std::string last;
  bool tooMany = false;
  DiskGauge small = Disk(2995);
  EXPECT_FALSE(WriteItemLists(AtOnce(), family, Settings(100, 2000), "R$", small, last, tooMany));
  EXPECT_FALSE(Exists("R$.S00"));
  DiskGauge enough = Disk(2996);
  EXPECT_TRUE(WriteItemLists(AtOnce(), family, Settings(100, 2000), "R$", enough, last, tooMany));
}

TEST(WriteVocabularies, OneFilePerLanguageAndTheListOfThem) {
  ScratchDir scratch;
  std::filesystem::create_directory("out");
  Family family = MakeFamily({"Proto", "Ga"}, 10, [](int i, int j) { return i * j; });
  std::ostringstream console;
  DiskGauge disk = Disk(1 << 30);
  ASSERT_TRUE(SaveVocabularies(family, Settings(10, 100), "out/R$", disk, console));
  EXPECT_EQ(console.str(), "\nProto... Done.\nGa... Done.\n");
  EXPECT_EQ(ReadBytes("out/R$.LST"), "PROTO0A$.VOC\r\nGA###0B$.VOC\r\n");
  // Forms 2, 4 .. 20 at width 2: the one-letter words are filled up with a blank.
  EXPECT_EQ(ReadBytes("GA###0B$.VOC"),  // in the current directory
            "Ga\r\n10\r\ne \r\no \r\nme\r\nmo\r\nna\r\nni\r\nnu\r\npe\r\npo\r\nta\r\n");
}

TEST(WriteVocabularies, DiskSpaceRules) {
  ScratchDir scratch;
  Family family = MakeFamily({"Proto", "English", "German"}, 10, [](int, int j) { return j; });
  std::ostringstream console;
  // Not above 129 * 3 + 4000 = 4387: nothing is written.
  DiskGauge full = Disk(4387);
  // Here the limit itself is too little; 4388 would do. No language was started, so the console
  // has only the line break SaveVocabularies prints itself.
  EXPECT_FALSE(SaveVocabularies(family, Settings(10, 100), "R$", full, console));
  EXPECT_EQ(console.str(), "\n");
  EXPECT_FALSE(Exists("R$.LST"));

  // The space runs low in English: the vocabularies stop there, and none of
  // them, nor the list, takes its name; the earlier run's files stay.
  WriteBytes("PROTO0A$.VOC", "an earlier run's\r\n");
  int asked = 0;
  // One question goes to the first check and one to each word: Proto uses up the eleventh, and the
  // fifteenth, the first answered with 1000, comes at the fourth word of English. 1000 is exactly
  // the reserve, which already counts as too little.
  DiskGauge falling(AtOnce(), [&asked] { return ++asked <= 14 ? 1 << 20 : 1000; });
  console.str("");
  EXPECT_FALSE(SaveVocabularies(family, Settings(10, 100), "R$", falling, console));
  EXPECT_EQ(console.str(), "\nProto... Done.\nEnglish...");
  EXPECT_FALSE(Exists("R$.LST"));
  EXPECT_FALSE(Exists("ENGLI0B$.VOC"));
  // Proto was closed and told as saved before the space ran out; files take their names only at
  // the commit that ends the whole set, which this run does not reach.
  EXPECT_EQ(ReadBytes("PROTO0A$.VOC"), "an earlier run's\r\n");
}

TEST(WriteVocabularies, NamesAlikeGetFileNamesOfTheirOwn) {
  ScratchDir scratch;
  // Languages 27 and 53 share ABCDE1A$.VOC by the rule of the names.
  std::vector<std::string> names;
  for (int i = 1; i <= 60; ++i) names.push_back("Abcdefgh " + std::to_string(i));
  Family family = MakeFamily(names, 10, [](int i, int j) { return i * 10 + j; });
  EXPECT_EQ(VocabularyFileName(family.Language(27).name, 27), "ABCDE1A$.VOC");
  EXPECT_EQ(VocabularyFileName(family.Language(53).name, 53), "ABCDE1A$.VOC");
  const std::vector<std::string> files = VocabularyFileNames(family);
  ASSERT_EQ(files.size(), 60u);
  EXPECT_EQ(files[26], "ABCDE1A$.VOC");
  // The first free one: languages 1 to 52 hold ABCDE0A$ to ABCDE1Z$.
  EXPECT_EQ(files[52], "ABCDE2A$.VOC");
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 60u);
  std::ostringstream console;
  DiskGauge disk = Disk(1 << 30);
  ASSERT_TRUE(SaveVocabularies(family, Settings(10, 100), "R$", disk, console));
  const std::string list = ReadBytes("R$.LST");
  EXPECT_NE(list.find("\r\nABCDE2A$.VOC\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("ABCDE1A$.VOC").substr(0, 13), "Abcdefgh 27\r\n");
  EXPECT_EQ(ReadBytes("ABCDE2A$.VOC").substr(0, 13), "Abcdefgh 53\r\n");
}

// 10,000 languages named alike: 260 names of digit and letter, then the
// three base-36 digits; every file its own.
TEST(Outputs, TenThousandLanguagesNamedAlikeHaveFilesOfTheirOwn) {
  std::vector<std::string> names(10000, "Abcdefgh");
  // Forms above 65535 wrap round here, which changes nothing because only the names are read.
  Family family = MakeFamily(names, 10, [](int i, int j) { return i * 10 + j; });
  EXPECT_EQ(VocabularyFileName("Abcdefgh", 270), "ABCDE0J$.VOC");  // the digits come round
  const std::vector<std::string> files = VocabularyFileNames(family);
  ASSERT_EQ(files.size(), 10000u);
  // A number that starts with E, and could meet one of the ABCDE names, first comes at 14 x 1296 =
  // 18144, beyond this family.
  EXPECT_EQ(files[260], "ABCD079$.VOC");  // language 261, 7 x 36 + 9
  EXPECT_EQ(files[9999], "ABCD7PS$.VOC");  // 10000 = 7 x 1296 + 25 x 36 + 28
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 10000u);
}

TEST(Outputs, ARealFullDiskIsSaidAndLeavesTheEarlierFiles) {
  SmallDisk disk(128);
  SKIP_UNLESS_MOUNTED(disk);
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("Language " + std::to_string(i));
  Family family = MakeFamily(names, 400, [](int i, int j) { return i * 1000 + j; });
  const PercentageMatrix matrix = ComputePercentages(family, Settings(400, 5000));
  WriteBytes("R$.PC", "an earlier matrix\r\n");
  WriteBytes("R$.S00", "earlier lists\r\n");
  WriteBytes("R$.LST", "an earlier list\r\n");
  // Only a few pages free: each output passes its check on the figure a
  // far larger disk would show, and then finds the disk full.
  disk.LeaveFree(8192);
  DiskGauge generous = Disk(1 << 30);
  std::ostringstream console;
  std::string last;
  bool tooMany = false;
  // Each item line takes at least 67 bytes, so 400 items need over 26,000 and 8192 cannot hold
  // them.
  EXPECT_FALSE(WriteItemLists(AtOnce(), family, Settings(400, 5000), "R$", generous, last, tooMany));
  EXPECT_FALSE(SaveVocabularies(family, Settings(400, 5000), "R$", generous, console));
  // The matrix is only a few hundred bytes and would fit into the 8192, so here nothing is left
  // free.
  disk.LeaveFree(0);
  EXPECT_FALSE(WriteSimulatedPercentages(AtOnce(), matrix, family, "R$", generous));
  EXPECT_EQ(ReadBytes("R$.PC"), "an earlier matrix\r\n");
  EXPECT_EQ(ReadBytes("R$.S00"), "earlier lists\r\n");
  EXPECT_EQ(ReadBytes("R$.LST"), "an earlier list\r\n");
  EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
}

}  // namespace

TEST(WriteItemLists, NoneWhenTheSeriesWouldComeRoundFromSZ9ToSZ0) {
  // With files that end after every item, the header in .S00 and 359 items
  // fill .S00 to .SZ9, the last name of the numbering; a 360th would come
  // round to .SZ0.
  for (int items : {359, 360}) {
    SCOPED_TRACE(items);
    // A directory for each round: .S01 or .SZ9 left by 359 items would fail the checks for 360.
    ScratchDir scratch;
    Family family = MakeFamily({"Proto"}, items, [](int, int j) { return j % 5 + 1; });
    for (const char* earlier : {"R$.S00", "R$.SZ0"}) WriteBytes(earlier, "from an earlier run\r\n");
    std::string last;
    bool tooMany = false;
    DiskGauge disk = Disk(1 << 30);
    Outputs outputs;
    // The last argument ends a file at one byte: the header alone reaches it, so item 1 already
    // goes to .S01 and each item has a file of its own.
    const bool saved =
        WriteItemLists(outputs, family, Settings(items, 5), "R$", disk, last, tooMany, 1);
    if (items == 359) {
      EXPECT_TRUE(saved);
      EXPECT_FALSE(tooMany);
      EXPECT_EQ(last, ".SZ9");
      outputs.Commit();
      EXPECT_EQ(ReadBytes("R$.S00"), "characters\r\n1\r\nProto\r\n");
      EXPECT_EQ(ReadBytes("R$.SZ9").substr(0, 5), "item ");
      // .SZ0 is one of the 360 names this run uses, so its old content is replaced.
      EXPECT_NE(ReadBytes("R$.SZ0"), "from an earlier run\r\n");
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(tooMany);
    outputs.Drop();
    for (const char* earlier : {"R$.S00", "R$.SZ0"}) {
      EXPECT_EQ(ReadBytes(earlier), "from an earlier run\r\n") << earlier;
    }
    EXPECT_FALSE(Exists("R$.S01"));
    EXPECT_FALSE(Exists("R$.SZ9"));
  }
}
