/*
 * Runs the FENKCLDF command in-process through RunCldf and checks what a user would see: the exit
 * code, the console text and the files left in the current directory. Apart from the usage test,
 * each test first makes a ScratchDir, then has WriteDataset put a small, regular dataset in the
 * folder data, and may overwrite one of its tables or add choice files before the run. That order
 * matters, since dataset, choice files and study are all named relative to the current directory.
 * The expected counts, marks and file names follow from the two gaps WriteDataset leaves, so a
 * change there shifts the expectations in many tests.
 */
#include "cldf/cldf_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

ProgramRun RunFenkcldf(const Arguments& arguments) { return RunDriver(RunCldf, arguments); }

// A dataset in the standard files: languages L1 .. Ln, meanings M1 .. Mm.
// Every language has a form for every meaning, in the set "s<k>-<i % 3>", but
// L2 lacks the first meaning and the form of L3 for the second is in no set.
void WriteDataset(const std::string& folder, int languages, int meanings, bool cognates = true) {
  // Each row ends in a comma, so the Glottocode column exists but its values are empty; the
  // listing of languages shows this as two tabs in a row.
  std::string languageRows = "ID,Name,Glottocode\n";
  for (int i = 1; i <= languages; ++i) {
    languageRows += "L" + std::to_string(i) + ",Language " + std::to_string(i) + ",\n";
  }
  std::string meaningRows = "ID,Name\n";
  for (int k = 1; k <= meanings; ++k) meaningRows += "M" + std::to_string(k) + ",meaning " + std::to_string(k) + "\n";
  // A form's ID is "<language>-<meaning>" and its word is the same with a w in front: 3-2 is the
  // form of L3 for M2, written w3-2. Tests that replace cognates.csv or add borrowings.csv refer
  // to forms by these IDs.
  std::string formRows = "ID,Language_ID,Parameter_ID,Form\n";
  std::string cognateRows = "ID,Form_ID,Cognateset_ID\n";
  for (int i = 1; i <= languages; ++i) {
    for (int k = 1; k <= meanings; ++k) {
      // Skips both rows, so L2 has one form fewer than the others: with 10 meanings its coverage
      // is 9 / 10, which the --min-coverage tests rely on.
      if (i == 2 && k == 1) continue;
      std::string id = std::to_string(i) + "-" + std::to_string(k);
      formRows += id + ",L" + std::to_string(i) + ",M" + std::to_string(k) + ",w" + id + "\n";
      // Comes after the form's row is added, so the form exists without a cognate judgement. With
      // 4 languages and 10 meanings this gives 40 - 1 = 39 forms and 38 judgements.
      if (i == 3 && k == 2) continue;
      // With i % 3, L1 and L4 share a set (1 and 4 both leave 1), while L2 and L3 get 2 and 0. A
      // dataset of three languages therefore has no set with two members.
      cognateRows += "c" + id + "," + id + ",s" + std::to_string(k) + "-" + std::to_string(i % 3) + "\n";
    }
  }
  WriteBytes(folder + "/languages.csv", languageRows);
  WriteBytes(folder + "/parameters.csv", meaningRows);
  WriteBytes(folder + "/forms.csv", formRows);
  // With cognates false the table is not written, but one already in the folder would stay, so
  // such a dataset needs a fresh directory.
  if (cognates) WriteBytes(folder + "/cognates.csv", cognateRows);
}

// The files of the current directory, apart from the dataset's folder.
std::vector<std::string> FilesWritten() {
  // Only regular files count, which leaves out the folder data. The iterator gives no fixed order,
  // hence the sort; it goes by bytes, so digits come before letters (LANGUAG2.VOC before
  // LANGUAGE.VOC) and capitals before small letters. Choice files a test writes beside the dataset
  // are listed too and belong in its expected list.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using Strings = std::vector<std::string>;

// Compared as a whole with the console output, so any change to the options or their wording in
// the program has to be made here as well.
const char* const kUsage =
    "\n"
    "Usage:\n"
    "FENKCLDF <dataset> <name> [options]\n"
    "in which <dataset> is a CLDF Wordlist, its folder or its metadata\n"
    "file (*-metadata.json), and <name> the name of the study to write\n"
    "into the current directory: <name>.LST and a .VOC file for every\n"
    "language, <name>.S00 with the cognate sets as marks, and <name>.ITM\n"
    "with the meaning of every item.\n"
    "Options:\n"
    "  --languages FILE      the languages to take, in this order:\n"
    "                        one ID, name or Glottocode a line\n"
    "  --meanings FILE       the meanings to take, in this order:\n"
    "                        one ID or name a line\n"
    "  --exclude FILE        the languages to leave out (reconstructed\n"
    "                        ones): one ID, name or Glottocode a line\n"
    "  --min-coverage SHARE  leave out the languages with forms for\n"
    "                        fewer than SHARE (0 to 1) of the meanings\n"
    "  --list-languages      write nothing: list every language, one a\n"
    "                        line: its ID, name, Glottocode, forms and\n"
    "                        coverage (the share of the meanings it has)\n"
    "  --forms segments      the words from the Segments column, the\n"
    "                        segments joined; --forms form, the default,\n"
    "                        from the Form column\n"
    "  --loans unique        a borrowed form is cognate with no other\n"
    "  --loans missing       a borrowed form counts as no word\n"
    "  --loans keep          a borrowed form counts in its cognate set\n"
    "                        (the default)\n"
    "  --unjudged missing    a form in no cognate set counts as no word\n"
    "  --unjudged unique     it is cognate with no other (the default)\n"
    "For instance:\n"
    "\n"
    "FENKCLDF uralex/cldf URALEX --min-coverage 0.5\n";

}  // namespace

// The same text answers a wrong number of names (code 1) and a request for help (code 0). No
// dataset is written here: -h after two complete names must be answered before the folder data is
// looked for.
TEST(RunCldf, UsageWithoutTwoNamesAndOnHelp) {
  struct Case {
    Arguments arguments;
    int code;
  };
  const Case cases[] = {
      {{}, 1}, {{"data"}, 1}, {{"data", "study", "more"}, 1}, {{"--help"}, 0}, {{"data", "study", "-h"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.size());
    ProgramRun run = RunFenkcldf(c.arguments);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_EQ(run.out, kUsage);
  }
}

TEST(RunCldf, RefusalsOfTheCommandLineWriteNothing) {
  struct Case {
    Arguments arguments;
    const char* line;
  };
  // The messages also fix how arguments are normalized: a study's name is told in capitals
  // (semitic12, 9 characters, becomes SEMITIC12), and an option given as --min-coverage=half is
  // told as if its value had been a separate argument.
  const Case cases[] = {
      {{"data", "study", "--min-coverage", "1.5"},
       "--min-coverage 1.5: the share must be a number from 0 to 1, such as 0.5"},
      {{"data", "study", "--min-coverage=half"}, "--min-coverage half: the share must be a number from 0 to 1, such as 0.5"},
      {{"data", "study", "--loans", "maybe"}, "--loans maybe: --loans is keep, unique or missing."},
      {{"data", "study", "--unjudged", "keep"}, "--unjudged keep: --unjudged is unique or missing."},
      {{"data", "study", "--forms", "value"}, "--forms value: --forms is form or segments."},
      {{"data", "semitic12"}, "SEMITIC12: a study's name is at most 8 characters long, the DOS rule for file names."},
      {{"data", "semitic12.lst"},
       "SEMITIC12.LST: a study's name is at most 8 characters long, the DOS rule for file names."},
      {{"data", "study", "--exclude", "none.txt"}, "none.txt: no such file"},
      {{"data", "study", "--languages"}, "--languages needs a value (FENKCLDF alone lists the options)"},
      {{"data", "study", "--verbose"}, "--verbose: no such option (FENKCLDF alone lists them)"},
      {{"data", "out/study"},
       "out/study: the study is written into the current directory; give its name without a directory"},
      {{"data", "study.txt"}, "STUDY.TXT: extension must be .LST or none"},
      {{"data", ".lst"}, ".lst: the study needs a name of letters or digits"},
      {{"nowhere", "study"}, "nowhere: no such folder or file"},
  };
  // One directory serves all the cases, since a refusal may leave nothing behind. The dataset
  // itself is sound and large enough, so the command line is the only reason to refuse.
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ProgramRun run = RunFenkcldf(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    // Equality with the whole output shows that the refusal is the only thing told: no line about
    // reading the dataset comes before it, and no second fault follows.
    EXPECT_EQ(run.out, "\n" + std::string(c.line) + "\n");
    EXPECT_TRUE(FilesWritten().empty());
  }
}

// The name is given as study.lst, so this also covers the extension being accepted and the
// capitals. All four language names shorten to the same eight letters, LANGUAGE; the first keeps
// them and the later ones get their number in the last place, up to LANGUAG4.
TEST(RunCldf, AStudyWrittenWithTheCommandsThatComeNext) {
  ScratchDir scratch;
  WriteDataset("data", 4, 10);
  ProgramRun run = RunFenkcldf({"data", "study.lst", "--loans", "unique"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "\n"
            "Read data/ (no metadata: the standard files)\n"
            "  4 languages, 10 meanings, 39 forms, 38 cognate judgements\n"
            "4 languages and 10 meanings taken\n"
            "Vocabularies are in file STUDY.LST and its .VOC files, LANGUAGE.VOC to LANGUAG4.VOC\n"
            "Cognate sets are in file STUDY.S00\n"
            "Meanings of the items are in file STUDY.ITM\n"
            "No form of the study is flagged as borrowed (by a BorrowingTable or a Loan column): --loans unique "
            "changes nothing.\n"
            "\n"
            "To compute cognate percentages and their tree, in the folder cognates:\n"
            "  (mkdir -p cognates && cd cognates && FENKPC ../STUDY.S00 && FENKTREE STUDY)\n"
            "To compare the word forms instead, with their tree in this folder:\n"
            "  FENKLPP STUDY && FENKTREE STUDY.LPP\n"
            "To write the cognate sets for the field's other tools (NEXUS, PHYLIP):\n"
            "  FENKNEX STUDY\n"
            "\n");
  EXPECT_EQ(FilesWritten(), (Strings{"LANGUAG2.VOC", "LANGUAG3.VOC", "LANGUAG4.VOC", "LANGUAGE.VOC", "STUDY.ITM",
                                     "STUDY.LST", "STUDY.S00"}));
  // One mark per language, in the order of the names above. Item 1: L1 is in s1-1, L2 has no form
  // (*), L3 is in s1-0, L4 is in s1-1 with L1. Item 2: the form of L3 is in no set, so it gets -,
  // cognate with no other. Each mark is followed by a space, the last one too, and lines end in CR
  // LF.
  const std::string head =
      "strings\r\n4\r\nLanguage 1\r\nLanguage 2\r\nLanguage 3\r\nLanguage 4\r\nitem s1-1 * s1-0 s1-1 \r\n"
      "item s2-1 s2-2 - s2-1 \r\n";
  EXPECT_EQ(ReadBytes("STUDY.S00").substr(0, head.size()), head);
}

TEST(RunCldf, TheSuitesLimitsAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    int languages, meanings;
    Arguments options;
    Strings lines;
  };
  // In the coverage case the dataset has 3 languages, but L2 has forms for only 9 of the 10
  // meanings and falls below a share of 1, which leaves 2. The advice in the second line depends
  // on what made the study too small or too large.
  const Case cases[] = {
      {"two languages", 2, 10, {}, {"The study would have 2 languages; the suite takes 3 to 10000.",
                                    "The dataset holds too few languages for the suite."}},
      {"left out for their coverage", 3, 10, {"--min-coverage", "1"},
       {"The study would have 2 languages; the suite takes 3 to 10000.",
        "1 language fell below --min-coverage 100%: a smaller share keeps more."}},
      {"10001 languages", 10001, 10, {}, {"The study would have 10001 languages; the suite takes 3 to 10000.",
                                      "Choose at most 10000 with --languages FILE, or leave out the sparse ones with "
                                      "--min-coverage."}},
      {"nine meanings", 3, 9, {}, {"The study would have 9 meanings; the suite takes 10 to 10000.",
                                   "The dataset holds too few meanings for the suite."}},
      {"10001 meanings", 3, 10001, {}, {"The study would have 10001 meanings; the suite takes 10 to 10000.",
                                      "Choose at most 10000 with --meanings FILE."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, so that the tables of one size never mix with those of
    // another and FilesWritten sees this run alone.
    ScratchDir scratch;
    WriteDataset("data", c.languages, c.meanings);
    Arguments arguments{"data", "study"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ProgramRun run = RunFenkcldf(arguments);
    EXPECT_EQ(run.exitCode, 1);
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    // The first two spaces in a row open the indented line with the dataset's counts; the
    // comparison starts on the line after it, so the cases need not repeat the counts. If there is
    // no such line, both searches give npos and npos + 1 wraps to 0, so the whole output is
    // compared and shown in the failure.
    EXPECT_EQ(run.out.substr(run.out.find('\n', run.out.find("  ")) + 1), expected);
    EXPECT_TRUE(FilesWritten().empty());
  }
  // The limits themselves are taken.
  for (auto [languages, meanings] : {std::pair{3, 10}, std::pair{181, 11}, std::pair{182, 10}, std::pair{3, 1001}, std::pair{10000, 10}}) {
    // Puts both sizes in one number for the failure message: 181 languages and 11 meanings show as
    // 1810011. The largest, 10000 * 10000 + 10, still fits a 32-bit int.
    SCOPED_TRACE(languages * 10000 + meanings);
    ScratchDir scratch;
    WriteDataset("data", languages, meanings);
    EXPECT_EQ(RunFenkcldf({"data", "study"}).exitCode, 0);
  }
}

// For choosing: every language with its forms and coverage, and nothing
// written; the languages --min-coverage leaves out are named.
TEST(RunCldf, TheLanguagesListedAndThoseLeftOutNamed) {
  ScratchDir scratch;
  WriteDataset("data", 4, 10);
  // Listing takes the dataset alone, without a study's name. Coverage counts forms, not cognate
  // judgements: L3 has 1.000 although one of its forms is in no set, while L2 has 9 / 10 = 0.900.
  ProgramRun listed = RunFenkcldf({"data", "--list-languages"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.out,
            "ID\tName\tGlottocode\tForms\tCoverage\n"
            "L1\tLanguage 1\t\t10\t1.000\n"
            "L2\tLanguage 2\t\t9\t0.900\n"
            "L3\tLanguage 3\t\t10\t1.000\n"
            "L4\tLanguage 4\t\t10\t1.000\n");
  EXPECT_EQ(FilesWritten(), Strings{});
  WriteBytes("some.txt", "M1\nM2\nM3\nM4\nM5\nM6\nM7\nM8\nM9\nM10\n");
  WriteBytes("two.txt", "L4\nL2\n");
  // The rows follow the order of two.txt, L4 before L2, not that of languages.csv.
  ProgramRun chosen = RunFenkcldf({"data", "--list-languages", "--languages", "two.txt"});
  EXPECT_EQ(chosen.out, "ID\tName\tGlottocode\tForms\tCoverage\nL4\tLanguage 4\t\t10\t1.000\nL2\tLanguage 2\t\t9\t0.900\n");

  // A language is left out only when its coverage is below the share: L1, L3 and L4 have exactly 1
  // and stay, which gives the 3 languages the suite needs at least.
  ProgramRun run = RunFenkcldf({"data", "study", "--min-coverage", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("3 languages and 10 meanings taken, 1 left out: forms for fewer than 100% of the meanings\n"
                         "  left out: L2 (Language 2), forms for 90.0% of the meanings\n"),
            std::string::npos)
      << run.out;
}

// The dataset is large enough; the two choice files are what make the study too small. Both
// shortfalls are told in one run, each naming the file to add to, so the user need not run again
// to learn of the second.
TEST(RunCldf, AChoiceFileNamingFewerThanTheLeastAsksForMore) {
  ScratchDir scratch;
  WriteDataset("data", 5, 12);
  WriteBytes("two.txt", "L1\nL4\n");
  WriteBytes("few.txt", "M1\nM2\n");
  ProgramRun run = RunFenkcldf({"data", "study", "--languages", "two.txt", "--meanings=few.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("The study would have 2 languages; the suite takes 3 to 10000.\n"
                         "Name at least 3 in two.txt.\n"
                         "The study would have 2 meanings; the suite takes 10 to 10000.\n"
                         "Name at least 10 in few.txt.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(FilesWritten(), (Strings{"few.txt", "two.txt"}));
}

TEST(RunCldf, BadInputIsToldWithItsFileAndLineAndNothingIsWritten) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  WriteBytes("data/cognates.csv", "ID,Form_ID,Cognateset_ID\nc1,1-1,a\nc2,9-9,b\n");
  // A file of the same study's name that must survive: a refused run may neither write nor remove
  // anything.
  WriteBytes("STUDY.S01", "from an earlier run");
  ProgramRun run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "\ndata/cognates.csv, line 3: the form \"9-9\" is not in data/forms.csv\n");
  EXPECT_EQ(FilesWritten(), (Strings{"STUDY.S01"}));
}

TEST(RunCldf, WithoutCognateSetsOnlyTheVocabulariesAndTheSecondRoad) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10, false);
  ProgramRun run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.exitCode, 0);
  // Compares everything from here to the end, so it also shows that the commands working on
  // STUDY.S00 (FENKPC, FENKNEX) are not suggested. Were the word missing, substr would throw on
  // npos and the test would fail.
  EXPECT_EQ(run.out.substr(run.out.find("Vocabularies")),
            "Vocabularies are in file STUDY.LST and its .VOC files, LANGUAGE.VOC to LANGUAG3.VOC\n"
            "Meanings of the items are in file STUDY.ITM\n"
            "The dataset has no cognate sets: no STUDY.S00 is written.\n"
            "\n"
            "To compare the word forms, with their tree in this folder:\n"
            "  FENKLPP STUDY && FENKTREE STUDY.LPP\n"
            "\n");
  EXPECT_FALSE(Exists("STUDY.S00"));
}

TEST(RunCldf, MarksCutOrReplacedAreTold) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  const std::string longId(40, 'x');
  const std::string otherLongId(40, 'y');
  // Three sets in four of the five rows' pairs matter here: both x rows put L1 and L3 in one set
  // for item 1, and both "a b" rows put L1 and L2 in one set for item 2. The notes count set IDs,
  // not judgements: two long IDs (x and y) and one that cannot be a mark, since a space separates
  // the marks of an item.
  WriteBytes("data/cognates.csv", "ID,Form_ID,Cognateset_ID\nc1,1-1," + longId + "\nc2,3-1," + longId +
                                      "\nc3,1-2,a b\nc4,2-2,a b\nc5,1-3," + otherLongId + "\n");
  ProgramRun run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Meanings of the items are in file STUDY.ITM\n"
                         "2 cognate set IDs are longer than 30 characters: their marks are cut short\n"
                         "1 cognate set ID cannot be a mark as it stands: it is marked #1\n\n"),
            std::string::npos)
      << run.out;
  std::string series = ReadBytes("STUDY.S00");
  // Both members get the same 30 letters, so cutting keeps them cognate; L2 still has * for its
  // missing form.
  EXPECT_NE(series.find("item " + std::string(30, 'x') + " * " + std::string(30, 'x') + " \r\n"), std::string::npos);
  // The replacement is shared by L1 and L2 as well, which keeps their judgement; L3 has a form but
  // no row in the new table, hence the -.
  EXPECT_NE(series.find("item #1 #1 - \r\n"), std::string::npos);
}

TEST(RunCldf, AFileThatCannotBeWrittenEndsTheRunWithTheIoErrorReport) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  std::filesystem::create_directory("LANGUAG2.VOC");  // where the second vocabulary goes
  // The code differs from the 1 of a refusal: the command line and the dataset are sound, and it
  // is the writing that fails.
  EXPECT_EQ(RunFenkcldf({"data", "study"}).exitCode, 5);
}

TEST(RunCldf, NamesTheMatricesCannotTellApartAreTold) {
  ScratchDir scratch;
  WriteDataset("data", 4, 10);
  // Only the names change; the IDs stay L1 to L4, which forms.csv refers to. The last two names
  // share "V\xc3\xb5ro South Estonian ", 20 characters but 21 bytes in UTF-8, and first differ
  // after the bracket.
  WriteBytes("data/languages.csv",
             "ID,Name,Glottocode\n"
             "L1,Kildin Saami (Varzino),\n"
             "L2,Kildin Saami (Lovozero),\n"
             "L3,V\xc3\xb5ro South Estonian (west),\n"
             "L4,V\xc3\xb5ro South Estonian (east),\n");
  ProgramRun run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.exitCode, 0);
  // 20 characters, not bytes: the names of L1 and L2 differ at the 15th.
  EXPECT_NE(run.out.find("Meanings of the items are in file STUDY.ITM\n"
                         "\"V\xc3\xb5ro South Estonian (west)\" and \"V\xc3\xb5ro South Estonian (east)\" look alike "
                         "in the matrices, which keep the first 20 characters of a name\n\n"),
            std::string::npos)
      << run.out;
}

TEST(RunCldf, ARerunRemovesTheVocabulariesOfTheLanguagesItNoLongerTakes) {
  ScratchDir scratch;
  WriteDataset("data", 4, 10);
  WriteBytes("OTHER.VOC", "Other\r\n10\r\n");  // another study's, named in no STUDY.LST
  // The rest of the test needs the four vocabularies and the STUDY.LST of this run, so a failure
  // here ends it at once.
  ASSERT_EQ(RunFenkcldf({"data", "study"}).exitCode, 0);
  WriteBytes("three.txt", "L1\nL2\nL3\n");
  // Without L4 its vocabulary is a leftover of the same study and is removed. OTHER.VOC also
  // belongs to no language taken, but it stays, because the earlier STUDY.LST does not name it.
  ProgramRun run = RunFenkcldf({"data", "study", "--languages", "three.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Meanings of the items are in file STUDY.ITM\n"
                         "LANGUAG4.VOC of the earlier run is removed: this study does not take its language.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(FilesWritten(), (Strings{"LANGUAG2.VOC", "LANGUAG3.VOC", "LANGUAGE.VOC", "OTHER.VOC", "STUDY.ITM",
                                     "STUDY.LST", "STUDY.S00", "three.txt"}));
  // A run that writes nothing (fewer than 3 languages) removes nothing.
  WriteBytes("two.txt", "L1\nL4\n");
  run = RunFenkcldf({"data", "study", "--languages", "two.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Exists("LANGUAG3.VOC"));
  // Taking them all again removes nothing.
  run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.out.find("of the earlier run"), std::string::npos) << run.out;
}

TEST(RunCldf, ExcludedLanguagesBorrowedAndUnjudgedFormsAsNoWord) {
  ScratchDir scratch;
  WriteDataset("data", 5, 10);
  // 1-1 is borrowed; 3-2 is in no cognate set.
  WriteBytes("data/borrowings.csv", "ID,Target_Form_ID\nb1,1-1\n");
  // Excludes by name, where other tests use the ID. It takes L5 out of five languages, which
  // leaves the same four as in the tests with a dataset of that size.
  WriteBytes("exclude.txt", "Language 5\n");
  struct Case {
    Arguments options;
    const char* lines;      // after the line of the item index
    const char* firstTwo;   // the first two items of the series
  };
  // The borrowed form 1-1 is the first mark of item 1: s1-1 by default, * when loans are missing,
  // - when they are unique; L4 keeps s1-1 in each case. The form 3-2 is the third mark of item 2:
  // - by default and * when unjudged forms are missing. Giving the default, --unjudged unique,
  // changes no mark and adds no line.
  const Case cases[] = {
      {{}, "", "item s1-1 * s1-0 s1-1 \r\nitem s2-1 s2-2 - s2-1 \r\n"},
      {{"--loans", "missing"}, "1 borrowed form counts as no word (--loans missing).\n",
       "item * * s1-0 s1-1 \r\nitem s2-1 s2-2 - s2-1 \r\n"},
      {{"--loans", "unique", "--unjudged", "missing"},
       "1 borrowed form is marked cognate with no other (--loans unique)\n"
       "1 form in no cognate set counts as no word (--unjudged missing).\n",
       "item - * s1-0 s1-1 \r\nitem s2-1 s2-2 * s2-1 \r\n"},
      {{"--unjudged", "unique"}, "", "item s1-1 * s1-0 s1-1 \r\nitem s2-1 s2-2 - s2-1 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Arguments arguments{"data", "study", "--exclude", "exclude.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ProgramRun run = RunFenkcldf(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("4 languages and 10 meanings taken\n1 language is left out, as exclude.txt asks.\n"),
              std::string::npos)
        << run.out;
    // The line break added after the case's lines stands for the blank line before the suggested
    // commands, so a further note in between would fail the test.
    EXPECT_NE(run.out.find("Meanings of the items are in file STUDY.ITM\n" + std::string(c.lines) + "\n"),
              std::string::npos)
        << run.out;
    const std::string head = "strings\r\n4\r\nLanguage 1\r\nLanguage 2\r\nLanguage 3\r\nLanguage 4\r\n";
    EXPECT_EQ(ReadBytes("STUDY.S00").substr(0, head.size() + std::string(c.firstTwo).size()), head + c.firstTwo);
  }
}

// The dataset alone would have been enough, so the advice points to the exclusion file rather than
// to a dataset that is too small.
TEST(RunCldf, AnExclusionThatLeavesTooFewSaysSo) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  WriteBytes("exclude.txt", "L3\n");
  ProgramRun run = RunFenkcldf({"data", "study", "--exclude", "exclude.txt"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("The study would have 2 languages; the suite takes 3 to 10000.\n"
                         "1 language was left out as exclude.txt asks: name fewer there.\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(FilesWritten(), (Strings{"exclude.txt"}));
}

TEST(RunCldf, FormsFromTheSegmentsColumn) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  std::string forms = ReadBytes("data/forms.csv");
  // Every form gets segments, the first one in the slash notation, but 1-2.
  std::string withSegments = "ID,Language_ID,Parameter_ID,Form,Segments\n";
  // Starts after the header and goes row by row. It relies on each row ending in a line break, as
  // WriteDataset writes them: without the last one, end would be npos and end + 1 would wrap to 0,
  // back to the header.
  for (std::size_t at = forms.find('\n') + 1; at < forms.size();) {
    const std::size_t end = forms.find('\n', at);
    const std::string row = forms.substr(at, end - at);
    const std::string id = row.substr(0, row.find(','));
    // The row 1-1 gets a segment with a slash, of which the part after the slash is taken: n, j,
    // +, a, m, a join to nj+ama. The row 1-2 gets an empty value, so its Form w1-2 is used
    // instead; the others become seg.
    withSegments += row + (id == "1-1" ? ",n j + \xc3\xa1/a m a" : id == "1-2" ? "," : ",s e g") + "\n";
    at = end + 1;
  }
  WriteBytes("data/forms.csv", withSegments);
  ProgramRun run = RunFenkcldf({"data", "study", "--forms", "segments"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("3 languages and 10 meanings taken\n1 form has no segments: its Form is taken.\n"),
            std::string::npos)
      << run.out;
  // The 35 bytes are the name, the number of items and the first three words, each with CR LF: 12
  // + 4 + 8 + 6 + 5.
  EXPECT_EQ(ReadBytes("LANGUAGE.VOC").substr(0, 35), "Language 1\r\n10\r\nnj+ama\r\nw1-2\r\nseg\r\n");
  // A dataset without the column is told so.
  WriteDataset("data", 3, 10);
  run = RunFenkcldf({"data", "other", "--forms", "segments"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "\ndata/forms.csv, line 1: no column Segments\n");
}

TEST(RunCldf, NamesAlikeOnceComposedAreTold) {
  ScratchDir scratch;
  WriteDataset("data", 3, 10);
  // Sámi written with one code point, then with a and U+0301: the
  // matrices, which read both composed, keep "Sámi language of th" of each.
  WriteBytes("data/languages.csv",
             "ID,Name,Glottocode\n"
             "L1,S\xc3\xa1mi language of the north,\n"
             "L2,Sa\xcc\x81mi language of the south,\n"
             "L3,Other,\n");
  ProgramRun run = RunFenkcldf({"data", "study"});
  EXPECT_EQ(run.exitCode, 0);
  // The names are told as the dataset spells them, the second still with its separate accent.
  // Compared byte by byte they would already differ after the S, so only a comparison of the
  // composed names finds them alike.
  EXPECT_NE(run.out.find("\"S\xc3\xa1mi language of the north\" and \"Sa\xcc\x81mi language of the south\" look alike "
                         "in the matrices, which keep the first 20 characters of a name\n"),
            std::string::npos)
      << run.out;
}
