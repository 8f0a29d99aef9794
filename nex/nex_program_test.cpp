/*
 * Runs the exchange program on small studies written into a scratch directory and checks the exit
 * code, the console text and the files left behind. The fixtures describe the same three languages
 * as a percentage matrix, a marked series and a tree, so a test picks its study by choosing which
 * of them to write. File names are relative and the listing reads the current directory, so each
 * test sets up its ScratchDir before it touches a file. Comparing whole sets of names catches a
 * file too many as well as one missing.
 */
#include "nex/nex_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

// A lower triangle: each language after the first has a line with its number and name, then its
// percentages with the languages before it. Komi-Zyrian has 40 with South Saami; Veps has 30 with
// South Saami and -1, no figure, with Komi-Zyrian.
const std::string kMatrix =
    "3 lists\r\n% (cognates per hundred)\r\nSouth Saami\r\n2 Komi-Zyrian\r\n  40\r\n3 Veps\r\n  30 "
    " -1\r\n";
// The marks of an item stand in the order of the lists. The three items give 2 + 2 + 1 = 5 cognate
// classes: a and b; the lone word "-" and c; x. The "*" is a missing word and makes no class.
const std::string kSeries =
    "strings\r\n3\r\nSouth Saami\r\nKomi-Zyrian\r\nVeps\r\n"
    "item a a b\r\nitem - * c\r\nitem x x x\r\n";
// Each language stands at exactly one leaf, as TranslatedTree demands. South Saami needs its
// quotes, since a blank ends an unquoted label.
const std::string kTree = "(('South Saami':1,'Komi-Zyrian':2):3,Veps:4);\r\n";

ProgramRun RunFenknex(const Arguments& arguments) { return RunDriver(RunNex, arguments); }

// Names only, without descending into subdirectories; the set makes the order of the directory
// listing irrelevant.
std::set<std::string> FilesHere() {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files.insert(entry.path().filename().string());
  }
  return files;
}

TEST(RunNex, WritesEveryFileFromWhatTheStudyHolds) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kMatrix);
  WriteBytes("DATA.S00", kSeries);
  WriteBytes("DATA.NWK", kTree);
  const ProgramRun run = RunFenknex({"data"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC", "DATA.S00", "DATA.NWK", "DATA.NEX",
                                                "DATA.PHY", "DATA.TAX", "DATA.BIN", "DATA.CSV"}));
  // A missing pair is as far apart as the tree program takes it: 7.
  EXPECT_EQ(ReadBytes("DATA.PHY"),
            "   3\n"
            "South_Saam 0.000 0.916 1.204\n"
            "Komi_Zyria 0.916 0.000 7.000\n"
            "Veps       1.204 7.000 0.000\n");
  // The PHYLIP labels are ten characters long, so this table leads from each back to the full
  // name.
  EXPECT_EQ(ReadBytes("DATA.TAX"),
            "South_Saam\tSouth Saami\nKomi_Zyria\tKomi-Zyrian\nVeps\tVeps\n");
  // The table keeps the percentages themselves: 100 on the diagonal and -1 for the missing pair,
  // which only the distances turn into 7.
  EXPECT_EQ(ReadBytes("DATA.CSV"),
            ",South Saami,Komi-Zyrian,Veps\nSouth "
            "Saami,100,40,30\nKomi-Zyrian,40,100,-1\nVeps,30,-1,100\n");
  const std::string nexus = ReadBytes("DATA.NEX");
  // The input files end their lines with CR LF, the written one with LF alone.
  EXPECT_EQ(nexus.find('\r'), std::string::npos);
  EXPECT_NE(nexus.find("  TAXLABELS\n    South_Saami\n    Komi_Zyria\n    Veps\n  ;\n"),
            std::string::npos);
  // The distance is the negative natural logarithm of the share: -ln 0.40 = 0.916. The row stops
  // at the diagonal.
  EXPECT_NE(nexus.find("    Komi_Zyria 0.916 0.000\n"), std::string::npos);
  // A label with an underscore: no TRANSLATE table, the leaves by label.
  EXPECT_NE(
      nexus.find("BEGIN TREES;\n  TREE NWK = ((South_Saami:1,Komi_Zyria:2):3,Veps:4);\nEND;\n"),
      std::string::npos);
  // Items 1 and 2 take two columns each, 1-2 and 3-4, which leaves column 5 to item 3.
  EXPECT_NE(nexus.find("  CHARSET item_3 = 5;\n"), std::string::npos);
  EXPECT_NE(
      run.out.find("Found DATA.S00: a marked series of 3 lists and 3 items, 5 cognate classes\n"),
      std::string::npos)
      << run.out;
}

TEST(RunNex, TheLexicophonologicalMatrixWithLpp) {
  ScratchDir scratch;
  WriteBytes("study/data.lpp", kMatrix);
  // A decoy that is no matrix: reading it instead of the .LPP file could not give the three
  // languages expected below.
  WriteBytes("study/DATA.PC", "an other matrix\r\n");
  for (const Arguments& arguments :
       {Arguments{"study/data", "--lpp"}, Arguments{"study/Data.lpp"}}) {
    const ProgramRun run = RunFenknex(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Found study/DATA.LPP: lexicophonological percentages of 3 languages\n"),
              std::string::npos)
        << run.out;
    // The heading line is exactly 30 bytes long, its line end included.
    EXPECT_EQ(ReadBytes("study/DATA.CSV").substr(0, 30), ",South Saami,Komi-Zyrian,Veps\n");
  }
}

TEST(RunNex, TheBinaryMatrixCodesEveryClass) {
  ScratchDir scratch;
  WriteBytes("DATA.S00", kSeries);
  const ProgramRun run = RunFenknex({"data"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Item 1: a a b; item 2: a word cognate with no other, none, a class of
  // one; item 3: one class of all.
  EXPECT_EQ(ReadBytes("DATA.BIN"),
            "3 5\n"
            "South_Saam 10101\n"
            "Komi_Zyria 10??1\n"
            "Veps       01011\n");
  // No matrix: no distances, no PHYLIP distances, no table.
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.S00", "DATA.NEX", "DATA.TAX", "DATA.BIN"}));
  EXPECT_EQ(ReadBytes("DATA.NEX").find("DISTANCES"), std::string::npos);
}

TEST(RunNex, RefusalsNameWhatTheyMiss) {
  ScratchDir scratch;
  struct Case {
    std::map<std::string, std::string> files;
    Arguments arguments;
    std::string says;
  };
  // Each text is only a part of the output to look for, so some stop where the wording repeats.
  // The series of A, B and C has as many lists as the matrix has languages, so the names alone
  // must cause that refusal.
  const Case cases[] = {
      {{},
       {"data"},
       "Nothing to write: found no DATA.PC, no marked series (DATA.000 with DATA.NAM, DATA.S00, "
       "DATA.C00, "
       "DATA.G00) and no tree (DATA.NWK, DATA.NJN, DATA.BNW, DATA.BNJ).\n"},
      {{}, {"data", "--lpp"}, "Nothing to write: found no DATA.LPP, no marked series ("},
      {{{"DATA.NWK", kTree}},
       {"data"},
       "The trees alone name no study: found no DATA.PC, no marked series ("},
      {{{"DATA.PC", kMatrix}, {"DATA.S00", "strings\r\n3\r\nA\r\nB\r\nC\r\nitem a a a\r\n"}},
       {"data"},
       "DATA.PC and DATA.S00 are not of the same languages.\n"},
      {{}, {"data.txt"}, "DATA.TXT: extension must be .PC or .LPP (or none)\n"},
      {{{"DATA.PC", "1 lists\r\n%\r\nA\r\n"}},
       {"data"},
       "DATA.PC: a matrix needs at least 2 languages, the file holds 1.\n"},
  };
  // All cases share one scratch directory, so it is emptied first; a DATA.PC or DATA.NWK left by
  // an earlier case would change what the next one finds.
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : c.files) WriteBytes(name, bytes);
    // Taken after the case's own files are written, so the comparison below shows that a refusal
    // adds and removes nothing.
    const std::set<std::string> before = FilesHere();
    const ProgramRun run = RunFenknex(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments[0];
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_EQ(FilesHere(), before) << c.says;
  }
}

// The item has two marks for three lists. The matrix is good by itself, yet nothing is written
// from it: DATA.ERR is the only new file.
TEST(RunNex, ASeriesWithErrorsStopsTheRunWithItsErrorFile) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kMatrix);
  WriteBytes("DATA.S00", "strings\r\n3\r\nSouth Saami\r\nKomi-Zyrian\r\nVeps\r\nitem a a\r\n");
  const ProgramRun run = RunFenknex({"data"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC", "DATA.S00", "DATA.ERR"}));
}

// The tree has three leaves like the study, but none bears a name from the matrix. Unlike an error
// in the series, this costs only the tree, and the run still answers 0.
TEST(RunNex, ATreeOfOtherLanguagesIsLeftOutAndOldFilesGo) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kMatrix);
  WriteBytes("DATA.NJN", "((A:1,B:2):3,C:4);\n");
  WriteBytes("DATA.BIN", "an earlier run's\n");
  const ProgramRun run = RunFenknex({"DATA.PC"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("DATA.NJN: not a tree of the study's languages, left out\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadBytes("DATA.NEX").find("TREES"), std::string::npos);
  // The series that gave the binary matrix is gone, and so is its matrix.
  EXPECT_FALSE(Exists("DATA.BIN"));
}

}  // namespace
