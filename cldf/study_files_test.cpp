/*
 * Checks the study files byte by byte, from file names and single lines up to whole files in a
 * scratch directory. The datasets are made in memory and pass through ChooseStudy, so these tests
 * also depend on its default order and its chain of further forms. Files written through AtOnce()
 * are read back directly after the call. The last test has an Outputs of its own, because it needs
 * to see both a commit and a drop.
 */
#include "cldf/study_files.h"

#include <gtest/gtest.h>

#include "cldf/cldf_fixtures.h"
#include "common/item_lists.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

using Strings = std::vector<std::string>;

Dataset Fixture() {
  // The fourth value of a row is its cognate set. The third language's name begins like an item
  // line, and its one form has no set, which comes out as the mark "-" in the series.
  return MakeDataset({{"101", "South Saami", "sout2674"}, {"211", "V\xc3\xb5ro", "sout2679"}, {"x", "item one", ""}},
                     {{"1", "fire"}, {"2", "nose"}, {"3_big", "big (\"large\")"}},
                     {{"101", "1", "dolla", "1-a"},
                      {"211", "1", "tuli", "1-a"},
                      {"101", "1", "(n)jola (old)", "1-b"},
                      {"101", "2", "njunni", "2-a"},
                      {"211", "1", "l\xca\xb9\xc3\xa4moi", "1-b"},
                      {"x", "3_big", "iso", ""}});
}

Study AllOf(const Dataset& dataset) {
  Study study;
  InputProblem problem;
  // EXPECT and not ASSERT, as the ASSERT macros return without a value and so do not compile in a
  // function that returns a Study.
  EXPECT_TRUE(ChooseStudy(dataset, {}, study, problem));
  return study;
}

}  // namespace

TEST(VocabularyFileNames, FromTheNamesUniqueElseFromTheIds) {
  Dataset dataset = MakeDataset({{"203", "Standard Finnish", ""},
                                 {"210", "Standard Estonian", ""},
                                 {"kpv", "\xd0\x9a\xd0\xbe\xd0\xbc\xd0\xb8", ""},  // Коми
                                 {"\xd0\xaf", "\xd0\xaf", ""},                     // Я
                                 {"veps", "Veps", ""}},
                                {{"m", "m"}}, {});
  // Both Standard names cut to 8 letters give STANDARD, and the second gives up its last letter
  // for the 2. The Cyrillic name of kpv yields no letters for a file name, so the ID serves; the
  // fourth language has none in either and gets the fallback.
  EXPECT_EQ(VocabularyFileNames(dataset, AllOf(dataset)),
            (Strings{"STANDARD.VOC", "STANDAR2.VOC", "KPV.VOC", "LANGUAGE.VOC", "VEPS.VOC"}));
}

TEST(VocabularyFileNames, TheVocabulariesOfOtherStudiesAreNotOverwritten) {
  ScratchDir scratch;
  WriteBytes("SWEDISH.VOC", "Swedish of another study\r\n");
  // In lower case here and in the list: the names compare in capitals, so this is still STUDY's
  // own GERMAN and stays free for it.
  WriteBytes("german.voc", "an earlier run\r\n");
  WriteBytes("STUDY.LST", "german.voc  de\r\n");
  WriteBytes("notes.txt", "");
  EXPECT_EQ(ForeignVocabularies("STUDY"), (std::set<std::string>{"SWEDISH"}));
  EXPECT_EQ(ForeignVocabularies("OTHER"), (std::set<std::string>{"GERMAN", "SWEDISH"}));
  Dataset dataset = MakeDataset({{"sv", "Swedish", ""}, {"de", "German", ""}}, {{"m", "m"}}, {});
  EXPECT_EQ(VocabularyFileNames(dataset, AllOf(dataset), ForeignVocabularies("STUDY")),
            (Strings{"SWEDISH2.VOC", "GERMAN.VOC"}));
}

TEST(VocabularyLine, TheFirstFormThenTheOthersAsARemark) {
  Dataset dataset = Fixture();
  Study study = AllOf(dataset);
  EXPECT_EQ(VocabularyLine(dataset, study, 0, 0), "dolla ([n]jola [old])");
  EXPECT_EQ(VocabularyLine(dataset, study, 1, 0), "tuli (l\xca\xb9\xc3\xa4moi)");
  EXPECT_EQ(VocabularyLine(dataset, study, 1, 1), "*");
  EXPECT_EQ(VocabularyLine(dataset, study, 2, 2), "iso");

  // Lines keep to the readers' 255 characters: others that do not fit are
  // left out, and a first form is cut after 255 characters, not bytes.
  std::vector<FormRow> forms{{"a", "m", std::string(200, 'a')}, {"a", "m", std::string(40, 'b')},
                             {"a", "m", std::string(20, 'c')}, {"a", "n", std::string(254, 'd') + "\xc3\xa4\xc3\xa4"}};
  Dataset longForms = MakeDataset({{"a", "A", ""}}, {{"m", "m"}, {"n", "n"}}, forms);
  Study longStudy = AllOf(longForms);
  EXPECT_EQ(VocabularyLine(longForms, longStudy, 0, 0), std::string(200, 'a') + " (" + std::string(40, 'b') + ")");
  // 254 d's and one ä are 255 characters but 256 bytes: a cut after 255 bytes would split the ä.
  EXPECT_EQ(VocabularyLine(longForms, longStudy, 0, 1), std::string(254, 'd') + "\xc3\xa4");
}

TEST(StudyFiles, TheListTheVocabulariesTheSeriesAndTheItems) {
  ScratchDir scratch;
  Dataset dataset = Fixture();
  Study study = AllOf(dataset);
  std::vector<std::string> names = VocabularyFileNames(dataset, study);
  WriteVocabularies(AtOnce(), "STUDY", dataset, study, names);
  EXPECT_EQ(ReadBytes("STUDY.LST"), "SOUTHSAA.VOC  101 sout2674\r\nVORO.VOC  211 sout2679\r\nITEMONE.VOC  x\r\n");
  EXPECT_EQ(ReadBytes("SOUTHSAA.VOC"), "South Saami\r\n3\r\ndolla ([n]jola [old])\r\nnjunni\r\n*\r\n");
  EXPECT_EQ(ReadBytes("ITEMONE.VOC"), "item one\r\n3\r\n*\r\n*\r\niso\r\n");

  // The new series fits into .S00, so these two files would otherwise stay behind and look like
  // its continuation.
  WriteBytes("STUDY.S01", "from an earlier run");
  WriteBytes("STUDY.S02", "from an earlier run");
  EXPECT_EQ(WriteCognateSeries(AtOnce(), "STUDY", dataset, study, AssignMarks(dataset, study, Loans::kKeep)),
            std::optional<std::string>(".S00"));
  EXPECT_EQ(ReadBytes("STUDY.S00"),
            "strings\r\n3\r\nSouth Saami\r\nV\xc3\xb5ro\r\nItem one\r\n"
            "item 1-a 1-a * \r\nitem 2-a * * \r\nitem * * - \r\n");
  EXPECT_FALSE(Exists("STUDY.S01"));
  EXPECT_FALSE(Exists("STUDY.S02"));

  WriteItemIndex(AtOnce(), "STUDY", dataset, study);
  EXPECT_EQ(ReadBytes("STUDY.ITM"), "1\t1\tfire\r\n2\t2\tnose\r\n3\t3_big\tbig (\"large\")\r\n");
}

TEST(StudyFiles, ALongSeriesGoesOnInNextFilesBetweenItems) {
  ScratchDir scratch;
  std::vector<CldfLanguage> languages;
  std::vector<CldfMeaning> meanings;
  std::vector<FormRow> forms;
  for (int i = 1; i <= 60; ++i) languages.push_back({"l" + std::to_string(i), "Language " + std::to_string(i), ""});
  for (int k = 1; k <= 150; ++k) meanings.push_back({"m" + std::to_string(k), "meaning"});
  for (int k = 1; k <= 150; ++k) {
    for (int i = 1; i <= 60; ++i) {
      // The factor 7 keeps the sets of the meanings apart: meaning 1 has 7 to 9, meaning 2 has 14
      // to 16. With i % 3 each set is shared by 20 languages.
      forms.push_back({"l" + std::to_string(i), "m" + std::to_string(k), "w", "set-" + std::to_string(k * 7 + i % 3)});
    }
  }
  Dataset dataset = MakeDataset(languages, meanings, forms);
  Study study = AllOf(dataset);
  // An item with three-digit sets takes 60 marks of 8 bytes and 7 lines with 7 more bytes each
  // (five in front, CR LF behind), 529 in all. 150 such items are about 79000 bytes, more than one
  // file of 64000 and less than two.
  EXPECT_EQ(WriteCognateSeries(AtOnce(), "BIG", dataset, study, AssignMarks(dataset, study, Loans::kKeep)),
            std::optional<std::string>(".S01"));
  std::string first = ReadBytes("BIG.S00");
  std::string second = ReadBytes("BIG.S01");
  EXPECT_GE(first.size(), 64000u);
  EXPECT_LT(first.size(), 64000u + 800u);  // ended by the first item after 64000 bytes
  EXPECT_EQ(second.substr(0, 5), "item ");
  // Every item holds its 60 marks, over lines that end after 70 characters.
  std::string all = first.substr(first.find("\r\nitem ") + 2) + second;
  std::size_t items = 0, marks = 0, start = 0;
  for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = all.substr(start, end - start);
    EXPECT_LE(line.size(), 70u + 1 + kMaxMarkLength);
    if (line.rfind("item ", 0) == 0) {
      ++items;
      line = line.substr(4);
    }
    for (std::size_t at = line.find("set-"); at != std::string::npos; at = line.find("set-", at + 1)) ++marks;
  }
  EXPECT_EQ(items, 150u);
  EXPECT_EQ(marks, 150u * 60u);
}

TEST(StudyFiles, ASeriesThatWouldComeRoundFromSZ9ToSZ0IsNotWritten) {
  // With files that end after every item, the header in .S00 and 359
  // meanings fill .S00 to .SZ9, the last name of the numbering; a 360th
  // would come round to .SZ0.
  for (int count : {359, 360}) {
    SCOPED_TRACE(count);
    ScratchDir scratch;
    std::vector<CldfMeaning> meanings;
    std::vector<FormRow> forms;
    for (int k = 1; k <= count; ++k) {
      meanings.push_back({"m" + std::to_string(k), "meaning"});
      forms.push_back({"a", "m" + std::to_string(k), "w", "set-" + std::to_string(k)});
    }
    Dataset dataset = MakeDataset({{"a", "A", ""}}, meanings, forms);
    Study study = AllOf(dataset);
    for (const char* earlier : {"STUDY.S00", "STUDY.SZ0"}) WriteBytes(earlier, "from an earlier run\r\n");
    Outputs outputs;
    // The limit of 1 byte is reached by the header and by each item, so item k is alone in file k
    // + 1: item 350 in .SZ0 and item 359 in .SZ9, the 360th name (100 from .S00 to .S99, 260 from
    // .SA0 to .SZ9).
    const std::optional<std::string> last =
        WriteCognateSeries(outputs, "STUDY", dataset, study, AssignMarks(dataset, study, Loans::kKeep), 1);
    if (count == 359) {
      EXPECT_EQ(last, std::optional<std::string>(".SZ9"));
      outputs.Commit();
      EXPECT_EQ(ReadBytes("STUDY.S00"), "strings\r\n1\r\nA\r\n");
      EXPECT_EQ(ReadBytes("STUDY.SZ0"), "item set-350 \r\n");
      EXPECT_EQ(ReadBytes("STUDY.SZ9"), "item set-359 \r\n");
      continue;
    }
    EXPECT_EQ(last, std::nullopt);
    // By now the files up to .SZ8 have been written and closed; dropping the outputs must leave no
    // trace of them and keep the earlier files as they were.
    outputs.Drop();
    for (const char* earlier : {"STUDY.S00", "STUDY.SZ0"}) {
      EXPECT_EQ(ReadBytes(earlier), "from an earlier run\r\n") << earlier;
    }
    EXPECT_FALSE(Exists("STUDY.S01"));
    EXPECT_FALSE(Exists("STUDY.SZ9"));
  }
}
