/*
 * Runs the whole program on series written into a scratch directory and checks the exit code, the
 * console text, the matrix DATA.PC and the error file DATA.ERR. Expected percentages are worked
 * out here from the marks themselves, apart from the program's own counting, or stand in the test
 * as literal bytes. A direct call of RunPc lets an IoFailure out to the test, while a call wrapped
 * in RunProgram gives an exit code for it, such as 5 for a file without access or 101 for a full
 * disk. Each test or case makes its own ScratchDir or SmallDisk, so a matrix found afterwards
 * comes from that case.
 */
#include "pc/pc_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "common/percentage_matrix.h"
#include "common/series.h"
#include "platform/io_error.h"
#include "tests/support/program_run.h"
#include "tests/support/random_text.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/error_files.h"
#include "tests/support/small_disk.h"

namespace {

// For runs that must succeed. A wrong exit code is recorded as a failure but the console text is
// still returned, so the caller's own checks run too.
std::string RunFenkpc(const Arguments& arguments) {
  TestConsole io;
  EXPECT_EQ(RunPc(arguments, MachineWith(), io.console), 0);
  return io.out.str();
}

// The cases on the published studies are built where the build names them
// (SUITE_REALDATA).
#ifdef SUITE_REALDATA_DIR

// The cognate percentage of every pair, worked out from the series file on
// its own terms: a header of 2 + L lines, then items opened by "item" whose
// words are the marks of lists 1 .. L, "*" for no form.
std::map<std::pair<int, int>, int> PercentagesOf(const std::string& path, int& lists) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  // The line still ends in a carriage return, as getline takes off only the line feed; stoi stops
  // at the first character that is no digit, so "26" followed by it gives 26.
  lists = std::stoi(line);
  for (int k = 0; k < lists; ++k) std::getline(in, line);
  std::vector<std::vector<std::string>> items;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    // Only a line that starts with "item " opens an item, and the extra read drops that word so
    // that it is not taken for a mark. Other lines add their words to the item opened last, so the
    // first line with words after the header must be an item line: with no item yet, back() would
    // have nothing to refer to.
    if (line.rfind("item ", 0) == 0) {
      items.emplace_back();
      words >> word;
    }
    while (words >> word) items.back().push_back(word);
  }
  // The words are later taken by list number, so an item with too few of them would fail there
  // too: at() throws instead of reading past the end.
  for (const std::vector<std::string>& item : items) {
    EXPECT_EQ(item.size(), static_cast<std::size_t>(lists));
  }
  std::map<std::pair<int, int>, int> percentages;
  for (int i = 2; i <= lists; ++i) {
    for (int j = 1; j < i; ++j) {
      int compared = 0;
      int cognate = 0;
      for (const std::vector<std::string>& item : items) {
        const std::string& a = item.at(static_cast<std::size_t>(i - 1));
        const std::string& b = item.at(static_cast<std::size_t>(j - 1));
        // A list without a form leaves the pair out of both counts. A "-" is different: the item
        // is compared, but it is cognate with nothing, not even with another "-".
        if (a == "*" || b == "*") continue;
        ++compared;
        if (a == b && a != "-") ++cognate;
      }
      // Rounds to the nearest whole number in integers, a half going up: 2 of 3 gives 403 / 6 =
      // 67, and 1 of 8 gives 208 / 16 = 13. A pair never compared gets 0 and avoids the division
      // by zero.
      percentages[{i, j}] = compared == 0 ? 0 : (200 * cognate + compared) / (2 * compared);
    }
  }
  return percentages;
}

std::filesystem::path RealData() { return std::filesystem::path(SUITE_REALDATA_DIR); }
#endif

}  // namespace

#ifdef SUITE_REALDATA_DIR

TEST(RunPc, RealSeriesWithExpertCognateSets) {
  struct Case {
    const char* folder;
    const char* file;
    const char* base;
    int lists;
  };
  const Case cases[] = {
      {"uralex", "URALEX.S00", "URALEX", 26},
      {"walworth", "WALWORTH.S00", "WALWORTH", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::filesystem::path source = RealData() / c.folder / c.file;
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    ScratchDir scratch;
    // The series is copied because the error file goes beside the lists: run on the source path,
    // the program would work in the folder of the published data.
    std::filesystem::copy_file(source, c.file);
    std::string console = RunFenkpc({c.file});
    EXPECT_NE(console.find("  Done.\n"), std::string::npos) << console;
    EXPECT_FALSE(Exists(std::string(c.base) + ".ERR"));

    int lists = 0;
    std::map<std::pair<int, int>, int> expected = PercentagesOf(c.file, lists);
    ASSERT_EQ(lists, c.lists);
    LanguageNames names;
    const std::optional<PercentageMatrix> read = ReadTriangular(std::string(c.base) + ".PC", names);
    ASSERT_TRUE(read);
    const PercentageMatrix& matrix = *read;
    // The cells are read by list number below, so the size is settled first and a matrix of
    // another size ends the test here.
    ASSERT_EQ(matrix.rows, lists);
    int related = 0;
    for (const auto& [pair, percent] : expected) {
      EXPECT_EQ(matrix.Cell(pair.first, pair.second), percent)
          << names[pair.first] << " - " << names[pair.second];
      if (percent > 0) ++related;
    }
    // Guards against a comparison that holds only because both sides are all zeros.
    EXPECT_GT(related, 0);
  }
}

TEST(RunPc, RealSeriesSomePairsByHand) {
  // Sami languages share far more than Sami and Hungarian do.
  std::filesystem::path source = RealData() / "uralex" / "URALEX.S00";
  ASSERT_TRUE(std::filesystem::exists(source)) << source;
  ScratchDir scratch;
  std::filesystem::copy_file(source, "URALEX.S00");
  // The argument is in lower case and the file in upper case, so the run also depends on the name
  // being upper-cased; the matrix is then URALEX.PC.
  RunFenkpc({"uralex.s00"});
  LanguageNames names;
  const std::optional<PercentageMatrix> matrix = ReadTriangular("URALEX.PC", names);
  ASSERT_TRUE(matrix);
  EXPECT_EQ(names[1], "South_Saami");
  EXPECT_EQ(names[2], "Ume_Saami");
  EXPECT_EQ(names[21], "Hungarian");
  EXPECT_GT(matrix->Cell(2, 1), 2 * matrix->Cell(21, 1));
}
#endif

TEST(RunPc, ASeriesEndsWhereItsNumberingRepeats) {
  ScratchDir scratch;
  // .S00 .. .S99, .SA0 .. .SZ9: 360 names, and the one after .SZ9 is .SZ0 again.
  WriteBytes("DATA.S00", "strings\r\n3\r\nA\r\nB\r\nC\r\nitem a a b\r\n");
  std::string extension = ".S00";
  for (int k = 1; k < 360; ++k) {
    extension = NextSeriesExtension(extension, SeriesKind::kS);
    // Files 0 to 89, the first one written above included, mark list 3 apart from list 1, and the
    // other 270 mark all three lists alike. With one item a file, pair 3-1 is cognate in 270 of
    // 360 items, and a file left out or read twice would move that figure.
    WriteBytes("DATA" + extension, k < 90 ? "item a a b\r\n" : "item a a a\r\n");
  }
  ASSERT_EQ(extension, ".SZ9");
  EXPECT_NE(RunFenkpc({"data.s00"}).find("  Done."), std::string::npos);
  LanguageNames names;
  const std::optional<PercentageMatrix> matrix = ReadTriangular("DATA.PC", names);
  ASSERT_TRUE(matrix);
  EXPECT_EQ(matrix->Cell(2, 1), 100);
  EXPECT_EQ(matrix->Cell(3, 1), 75);  // 270 of 360 items, each file read once
}

TEST(RunPc, WhatWasReadAndAFileThatAGapLeftOut) {
  const std::string header = "strings\r\n3\r\nA\r\nB\r\nC\r\n";
  const std::string items = "item a a b\r\nitem a b b\r\n";
  const std::string names = "Hindi\r\nUrdu\r\nBengali\r\n";
  const std::string plain = "item #1\r\na\r\na\r\nb\r\n";
  const std::string lists = "characters\r\n10 items\r\n3\r\nA\r\nB\r\nC\r\n"
                            "list aaaaabbbbb\r\nlist aaaaaccccc\r\nlist abcdebbbbb\r\n";
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* argument;
    std::string lines;  // after "  Done."
  };
  // Each case gives the files, the argument and the lines expected right after Done. Where several
  // files follow a gap only the first of them is named, so .S04 is reported and .S07 is not; a
  // file of another kind, like DATA.C01 beside an .S00 series, is no part of the series and is not
  // mentioned.
  const Case cases[] = {
      {"no gap", {{"DATA.S00", header + items}, {"DATA.S01", items}}, "data.s00",
       "4 items of 3 lists were read from DATA.S00 to DATA.S01.\n"},
      {"one file", {{"DATA.S00", header + "item a a b\r\n"}}, "data.s00",
       "1 item of 3 lists was read from DATA.S00.\n"},
      {"a gap of one", {{"DATA.S00", header + items}, {"DATA.S02", items}}, "data.s00",
       "2 items of 3 lists were read from DATA.S00.\n"
       "DATA.S02 was not read: DATA.S01 is missing, and a series ends at its first missing file.\n"},
      {"a gap after two files, and one more after it",
       {{"DATA.S00", header + items}, {"DATA.S01", items}, {"DATA.S04", items}, {"DATA.S07", items}},
       "data.s00",
       "4 items of 3 lists were read from DATA.S00 to DATA.S01.\n"
       "DATA.S04 was not read: DATA.S02 is missing, and a series ends at its first missing file.\n"},
      {"a later file in lower case", {{"DATA.C00", header + items}, {"data.c02", items}}, "data.c00",
       "2 items of 3 lists were read from DATA.C00.\n"
       "DATA.C02 was not read: DATA.C01 is missing, and a series ends at its first missing file.\n"},
      {"plain lists", {{"DATA.NAM", names}, {"DATA.000", plain}, {"DATA.010", plain}}, "data",
       "1 item of 3 lists was read from DATA.000.\n"
       "DATA.010 was not read: DATA.001 is missing, and a series ends at its first missing file.\n"},
      {"list by list", {{"DATA.G00", lists}, {"DATA.G02", "list a\r\n"}}, "data.g00",
       "10 items of 3 lists were read from DATA.G00.\n"
       "DATA.G02 was not read: DATA.G01 is missing, and a series ends at its first missing file.\n"},
      {"a series of another kind beside it", {{"DATA.S00", header + items}, {"DATA.C01", items}},
       "data.s00", "2 items of 3 lists were read from DATA.S00.\n"},
      {"in a folder", {{"study/DATA.S00", header + items}, {"study/DATA.S02", items}},
       "study/data.s00",
       "2 items of 3 lists were read from study/DATA.S00.\n"
       "study/DATA.S02 was not read: study/DATA.S01 is missing, and a series ends at its first "
       "missing file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    std::filesystem::create_directory("study");
    for (const auto& [name, text] : c.files) WriteBytes(name, text);
    // A folder under a later name is no file of the series.
    std::filesystem::create_directory("DATA.S03");
    const std::string out = RunFenkpc({c.argument});
    const std::string done = "  Done.\n";
    const std::size_t at = out.find(done);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(at + done.size(), c.lines.size()), c.lines);
    // The line about the matrix must follow at once. This is what shows that a case without a gap
    // prints no second line: comparing the expected lines alone would not notice one more after
    // them.
    EXPECT_EQ(out.substr(at + done.size() + c.lines.size(), 11), "Cognates pe");
  }
}

TEST(RunPc, ACleanRunRemovesOnlyItsOwnEarlierErrorFile) {
  ScratchDir scratch;
  // One item with three marks for three lists, so the run finds no error of its own and writes
  // none.
  WriteBytes("DATA.S00", "strings\r\n3\r\nA\r\nB\r\nC\r\nitem a a b\r\n");
  ExpectOnlyItsOwnRemoved("DATA.ERR", ErrorFileOwner::kLists, [] { RunFenkpc({"data.s00"}); });
}

TEST(RunPc, BadInputNeverCrashes) {
  // The seed is fixed, so a round that fails can be run again with the same random numbers.
  std::mt19937 random(20240611);
  auto bytes = [&](std::size_t size, bool anyByte) {
    return RandomText(random, size, anyByte ? "" : "aAbB-* \t()item list\r\n");
  };
  const std::string headers[] = {"characters\r\n3\r\nA\r\nB\r\nC\r\n",
                                 "strings\r\n4\r\nA\r\nB\r\nC\r\nD\r\n",
                                 "characters\r\n10\r\n3\r\nA\r\nB\r\nC\r\n",
                                 "strings\r\n12\r\n180\r\n"};
  const char* extensions[] = {".S00", ".C00", ".G00", ".G00"};
  // The header goes by round mod 4 and the body by round mod 5, so 60 rounds meet each of the 20
  // pairings three times. In rounds divisible by 7 the first file is 200 random bytes instead,
  // without any header.
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    ScratchDir scratch;
    int kind = round % 4;
    std::string first = headers[kind];
    switch (round % 5) {
      case 0: first += bytes(3000, true); break;                       // binary bytes
      case 1: first += "item " + std::string(100000, 'a') + "\r\n"; break;  // a very long line
      case 2: for (int k = 0; k < 400; ++k) first += "list " + std::string(250, 'x') + "\r\n"; break;
      case 3: first += "item (an unclosed comment\r\nlist a a (b\r\n"; break;
      default: first += bytes(5000, false); break;
    }
    // The fourth header declares 180 lists without naming them, so 180 more lines are added,
    // behind whatever the switch appended.
    if (kind == 3) {
      for (int k = 0; k < 180; ++k) first += std::to_string(k) + " name\r\n";
      first += bytes(4000, false);
    }
    WriteBytes(std::string("DATA") + extensions[kind], round % 7 == 0 ? bytes(200, true) : first);
    // Every third round has an empty second file; the others alternate between bytes of any value
    // and text made of marks, blanks, brackets and line ends.
    WriteBytes(std::string("DATA") + NextSeriesExtension(extensions[kind], SeriesKind::kS),
               round % 3 == 0 ? "" : bytes(2000, round % 2 == 0));
    WriteBytes("PLAIN.000", bytes(3000, true));
    WriteBytes("PLAIN.NAM", bytes(500, round % 2 == 0));
    // Exit code 0 with the matrix, or 1, errors in the lists, without it.
    const auto expectMatrixOrErrors = [](int code, const std::string& matrix, const TestConsole& io) {
      EXPECT_TRUE(code == 0 || code == 1) << code << io.out.str();
      // A matrix may exist only after exit code 0. The check needs a directory without an earlier
      // DATA.PC, which is why the file is removed before the run with small memory: left there, it
      // would make a run that stopped look like one that had written it.
      EXPECT_EQ(Exists(matrix), code == 0) << io.out.str();
    };
    for (const std::string& stem : {std::string("DATA"), std::string("PLAIN")}) {
      const std::string argument = stem == "DATA" ? stem + extensions[kind] : stem;
      TestConsole io;
      int code = RunProgram([&] { return RunPc({argument}, MachineWith(), io.console); });
      expectMatrixOrErrors(code, stem + ".PC", io);
    }
    // Small memory: the list-by-list series in many passes.
    std::filesystem::remove("DATA.PC");
    TestConsole io;
    // With 3 lists the 3000 bytes give each buffer (3000 - 42) / 3 = 986 bytes; with 180 lists
    // 2520 go to the lists and the remaining 480 give 2 bytes each, enough for a word of one
    // letter and its 0 byte. In the rounds that wrote .S00 or .C00 there is no DATA.G00, and the
    // run is refused with exit code 1.
    int code = RunProgram([&] { return RunPc({"DATA.G00"}, MachineWith({3000}), io.console); });
    expectMatrixOrErrors(code, "DATA.PC", io);
  }
}

TEST(RunPc, MarksAndNamesInUtf8) {
  ScratchDir scratch;
  // A letter of two bytes is one mark: "item ä ä ö" marks three lists. The
  // third name has a combining mark on its 20th character, which the cut
  // keeps with its letter.
  WriteBytes("DATA.S00",
             "characters\r\n3\r\nF\xC3\xA9roe\r\nAbc\r\n" + std::string(19, 'x') + "\xC9\x94\xCC\x83 and more\r\n"
             "item \xC3\xA4 \xC3\xA4 \xC3\xB6\r\n"
             "item \xC9\x94\xCC\x83 \xC9\x94\xCC\x83 \xC9\x94\r\n"
             "item a - a\r\n");
  EXPECT_EQ(RunFenkpc({"data.s00"}).substr(0, 41), "\nComputing cognate percentages...  Done.\n");
  EXPECT_FALSE(std::filesystem::exists("DATA.ERR"));
  // Lists 2 and 1 agree on the first two of three items, 67 per cent. Lists 3 and 1 agree only on
  // the last, 33, because in item 2 the letter without its combining mark is another mark than the
  // letter with it. Lists 3 and 2 never agree, as "-" matches nothing.
  EXPECT_EQ(ReadBytes("DATA.PC"), "3 lists\r\n% (cognates per hundred)\r\nF\xC3\xA9roe\r\n2 Abc\r\n"
                                  "  67\r\n3 " + std::string(19, 'x') + "\xC9\x94\xCC\x83\r\n  33   0\r\n");
}

TEST(RunPc, MarksComposedAndDecomposedAreOneMark) {
  ScratchDir scratch;
  // The first list writes its marks as one code point each, the second as a
  // letter and a combining mark: the same marks, so 100 %; names likewise.
  WriteBytes("DATA.S00",
             "strings\r\n3\r\nS\xC3\xA4mi\r\nSa\xCC\x88mi\r\nOther\r\n"
             "item \xC3\xA4 a\xCC\x88 x\r\n"
             "item \xC3\xB6-1 o\xCC\x88-1 o\xCC\x88-1\r\n");
  RunFenkpc({"data.s00"});
  // List 2's name comes out in the composed form, the same bytes as list 1's. In item 2 all three
  // marks are one mark, composed or not, while item 1 sets list 3 apart, hence 50 for both of its
  // pairs.
  EXPECT_EQ(ReadBytes("DATA.PC"), "3 lists\r\n% (cognates per hundred)\r\nS\xC3\xA4mi\r\n2 S\xC3\xA4mi\r\n"
                                  " 100\r\n3 Other\r\n  50  50\r\n");
}

TEST(RunPc, AByteOrderMarkBeforeTheFirstLineOfEveryKind) {
  struct Case {
    const char* argument;
    std::map<std::string, std::string> files;  // the first one starts with the mark
  };
  const Case cases[] = {
      {"data", {{"DATA.NAM", "Alpha\r\nBeta\r\nGamma\r\n"},
                {"DATA.000", "item #1\r\na\r\na\r\nb\r\nitem #2\r\na\r\na\r\na\r\n"}}},
      {"data.000", {{"DATA.000", "item #1\r\na\r\na\r\nb\r\nitem #2\r\na\r\na\r\na\r\n"},
                    {"DATA.NAM", "Alpha\r\nBeta\r\nGamma\r\n"}}},
      {"data.s00", {{"DATA.S00", "characters\r\n3\r\nAlpha\r\nBeta\r\nGamma\r\nitem a a b\r\nitem a a a\r\n"}}},
      {"data.g00", {{"DATA.G00", "characters\r\n10\r\n3\r\nAlpha\r\nBeta\r\nGamma\r\n"
                                 "list aaaaaaaaaa\r\nlist aaaaaaaaaa\r\nlist baaaaaaaaa\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    ScratchDir scratch;
    bool first = true;
    for (const auto& [name, text] : c.files) {
      WriteBytes(name, (first ? "\xEF\xBB\xBF" : "") + text);
      first = false;
    }
    RunFenkpc({c.argument});
    EXPECT_FALSE(std::filesystem::exists("DATA.ERR"));
    ASSERT_TRUE(std::filesystem::exists("DATA.PC"));
    // The 42 bytes compared are 9 for the number of lists, 26 for the line about percentages and 7
    // for the first name, each with its line end.
    EXPECT_EQ(ReadBytes("DATA.PC").substr(0, 42),
              "3 lists\r\n% (cognates per hundred)\r\nAlpha\r\n");
  }
}

TEST(RunPc, ErrorsQuotingFilesOfBothEncodingsAreWrittenInUtf8) {
  ScratchDir scratch;
  // The first file in code page 437, the second in UTF-8, an error in each.
  WriteBytes("DATA.S00", "characters\r\n3\r\nA\r\nB\r\nC\r\nitem \x82 \x82\r\n");
  WriteBytes("DATA.S01", "item \xC5\x82 \xC5\x82 \xC5\x82 \xC5\x82\r\n");
  TestConsole io;
  EXPECT_EQ(RunPc({"data.s00"}, MachineWith(), io.console), 1);
  const std::string tooMany =
      "Line 1: item \xC5\x82 \xC5\x82 \xC5\x82 \xC5\x82\r\n  too many cognate groups (4) for current item.\r\n";
  // Byte 82 is an e with an acute accent in code page 437 and becomes the two bytes C3 A9 here,
  // since the other file's letters can only be kept in UTF-8. The same byte 82 is also the second
  // half of the letter in DATA.S01, so each file has to be decoded by its own encoding.
  EXPECT_EQ(ReadBytes("DATA.ERR"),
            "Line 6: item \xC3\xA9 \xC3\xA9\r\n  too few cognate groups (2) for current item.\r\n" +
                tooMany + tooMany);
  // The code page 437 file alone: its errors in code page 437.
  std::filesystem::remove("DATA.S01");
  TestConsole again;
  EXPECT_EQ(RunPc({"data.s00"}, MachineWith(), again.console), 1);
  EXPECT_EQ(ReadBytes("DATA.ERR"), "Line 6: item \x82 \x82\r\n  too few cognate groups (2) for current item.\r\n");
}

TEST(RunPc, APlainSeriesThatIsNotWholeGivesNoMatrix) {
  ScratchDir scratch;
  WriteBytes("DATA.NAM", "Hindi\r\nUrdu\r\nBengali\r\n");
  // Item 1 lost its third line: read by position, every later pair would be wrong.
  WriteBytes("DATA.000", "item #1\r\na  haath\r\na  haath\r\nitem #2\r\nb  sar\r\nb  sar\r\nc  matha\r\n");
  WriteBytes("DATA.PC", "an earlier matrix\r\n");
  TestConsole io;
  EXPECT_EQ(RunPc({"data"}, MachineWith(), io.console), 1);
  // The error count follows the progress text on the same line, because that text is printed
  // without a line end.
  EXPECT_EQ(io.out.str(),
            "\nComputing cognate percentages...1 error(s) have been encountered.\n"
            "They are listed in file:\nDATA.ERR\n");
  EXPECT_EQ(ReadBytes("DATA.ERR"),
            "\r\nProcessing DATA.000\r\nLine 4: item #2\r\n"
            "  too few lines (2) for item #1: one for each of the 3 lists expected\r\n");
  EXPECT_EQ(ReadBytes("DATA.PC"), "an earlier matrix\r\n");
  // An empty series file is an error too, not a matrix of zeros.
  WriteBytes("DATA.000", "");
  TestConsole empty;
  EXPECT_EQ(RunPc({"data"}, MachineWith(), empty.console), 1);
  EXPECT_EQ(ReadBytes("DATA.ERR"),
            "\r\nProcessing DATA.000\r\n  the file is empty: it holds no item\r\n");
  EXPECT_EQ(ReadBytes("DATA.PC"), "an earlier matrix\r\n");
}

TEST(RunPc, ListsOnAReadOnlyDiskAndFilesThatCannotBeRead) {
  ScratchDir scratch;
  std::filesystem::create_directory("cdrom");
  WriteBytes("cdrom/DATA.NAM", "Hindi\r\nUrdu\r\nBengali\r\n");
  WriteBytes("cdrom/DATA.000", "item #1\r\na\r\na\r\nb\r\n");
  WriteBytes("cdrom/DATA.S00", "characters\r\n3\r\nA\r\nB\r\nC\r\nitem a a b\r\n");
  // Reading and searching stay allowed, writing does not: creating DATA.ERR beside these lists
  // would fail, though the run itself has no error to put there.
  std::filesystem::permissions("cdrom", std::filesystem::perms(0555));
  std::filesystem::create_directory("FOLDER.000");
  WriteBytes("LOCKED.000", "item #1\r\n");
  std::filesystem::permissions("LOCKED.000", std::filesystem::perms::none);
  WriteBytes("PART.S00", "characters\r\n3\r\nA\r\nB\r\nC\r\nitem a a b\r\n");
  WriteBytes("PART.S01", "item a a a\r\n");
  std::filesystem::permissions("PART.S01", std::filesystem::perms::none);
  {
    // Permission bits do not hold back root, so the locked files would open if the tests ran as
    // root. The override is given up only within this block, and the permissions are restored
    // after it.
    WithoutRootsOverride asAUser;
    // The lists are counted without writing beside them; the matrix goes
    // into the current folder.
    for (const char* argument : {"cdrom/data", "cdrom/data.s00"}) {
      SCOPED_TRACE(argument);
      TestConsole io;
      EXPECT_EQ(RunPc({argument}, MachineWith(), io.console), 0);
      const std::string matrix = ReadBytes("DATA.PC");
      EXPECT_NE(matrix.find("\r\n 100\r\n3 "), std::string::npos) << matrix;
      // Both arguments write the same DATA.PC; left in place, the first matrix could pass for the
      // second run's.
      std::filesystem::remove("DATA.PC");
    }
    TestConsole folder;
    EXPECT_EQ(RunPc({"folder"}, MachineWith(), folder.console), 1);
    // A directory as the first file is a refusal in words with exit code 1, not an I/O failure as
    // for the locked file below.
    EXPECT_EQ(folder.out.str(), "\nFOLDER.000 is a directory.\n");
    TestConsole locked;
    // There is no LOCKED.NAM either, and a missing names file is refused with exit code 1; the 5
    // shows that the locked first file is met before the names are looked for.
    EXPECT_EQ(RunProgram([&] { return RunPc({"locked"}, MachineWith(), locked.console); }), 5);
    // So does a later file of the series: counted without it, every pair
    // would be wrong.
    TestConsole part;
    EXPECT_EQ(RunProgram([&] { return RunPc({"part.s00"}, MachineWith(), part.console); }), 5);
    EXPECT_FALSE(Exists("PART.PC"));
  }
  // Files cannot be removed from a folder without write permission, so it is given back before the
  // test ends.
  std::filesystem::permissions("cdrom", std::filesystem::perms(0755));
  EXPECT_FALSE(Exists("cdrom/DATA.ERR"));
}

// A later file of the series that is a directory, a FIFO or a device is
// there and cannot be read, as one without access: the run stops with the
// I/O error report on it. Ended there in silence, the series would be
// counted without it and every pair would be wrong.
TEST(RunPc, ALaterFileOfTheSeriesThatIsNoFileCannotBeRead) {
  struct Layout {
    const char* first;
    std::string firstBytes;
    const char* later;
  };
  const Layout layouts[] = {
      {"DATA.000", "item #1\r\na\r\na\r\nb\r\n", "DATA.001"},
      {"DATA.S00", "characters\r\n3\r\nA\r\nB\r\nC\r\nitem a a b\r\n", "DATA.S01"},
      {"DATA.G00", "characters\r\n10 items\r\n3\r\nA\r\nB\r\nC\r\nlist aaaaabbbbb\r\n", "DATA.G01"},
  };
  // Each of these exists under the name but would go wrong if simply opened and read: a FIFO
  // without a writer holds up the open, so the test would hang instead of failing, and /dev/zero
  // never comes to an end.
  const std::function<void(const char*)> specials[] = {
      [](const char* name) { std::filesystem::create_directory(name); },
      [](const char* name) { ASSERT_EQ(::mkfifo(name, 0600), 0); },
      [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); },
  };
  for (const Layout& layout : layouts) {
    for (std::size_t special = 0; special < std::size(specials); ++special) {
      SCOPED_TRACE(std::string(layout.later) + ", special file " + std::to_string(special));
      ScratchDir scratch;
      // Only the .000 layout takes its names from this file; the other two carry them in their
      // headers.
      WriteBytes("DATA.NAM", "Hindi\r\nUrdu\r\nBengali\r\n");
      WriteBytes(layout.first, layout.firstBytes);
      specials[special](layout.later);
      TestConsole io;
      // Called without RunProgram, so that the exception itself arrives here and its number and
      // file name can be checked. A run that returns at all, with whatever exit code, has missed
      // the later file and counts as a failure.
      try {
        RunPc({layout.first}, MachineWith(), io.console);
        ADD_FAILURE() << "no I/O error: " << io.out.str();
      } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.number, kAccessDenied);
        EXPECT_EQ(failure.fileName, layout.later);
      }
      EXPECT_FALSE(Exists("DATA.PC"));
    }
  }
}

TEST(RunPc, AFullDiskLeavesTheEarlierMatrixAndErrors) {
  SmallDisk disk(64);
  SKIP_UNLESS_MOUNTED(disk);
  WriteBytes("DATA.NAM", "Hindi\r\nUrdu\r\nBengali\r\n");
  WriteBytes("DATA.000", "item #1\r\na\r\na\r\nb\r\n");
  WriteBytes("DATA.PC", "an earlier matrix\r\n");
  WriteBytes("DATA.ERR", "an earlier run's errors\r\n");
  // The files are written first and the disk is filled afterwards, so the lists can be read and
  // only the program's own output finds no room.
  disk.LeaveFree(0);
  TestConsole io;
  EXPECT_EQ(RunProgram([&] { return RunPc({"data"}, MachineWith(), io.console); }), 101);
  EXPECT_EQ(ReadBytes("DATA.PC"), "an earlier matrix\r\n");
  EXPECT_EQ(ReadBytes("DATA.ERR"), "an earlier run's errors\r\n");
  // A failed run must also clear away what it had begun to write under temporary names.
  EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
}

namespace {

// A series of `lists` lists and `items` items of the given kind ("S00",
// "C00", "G00", or "000" with its names file), each list's mark a group of
// (7i + 3k) mod 4 on item k, no form where i + k is a multiple of 11.
int MarkOf(int i, int k) { return (i + k) % 11 == 0 ? -1 : (7 * i + 3 * k) % 4; }

// Writes the series in the layout of its kind. On item 1 list 1 has group (7 + 3) mod 4 = 2,
// written "w2" for .S00 and "c" for the others; on item 10 it has no form, as 1 + 10 is 11, and
// gets "*".
void WriteSizedSeries(const std::string& extension, int lists, int items) {
  const bool strings = extension == ".S00";
  auto mark = [&](int i, int k) {
    const int group = MarkOf(i, k);
    if (strings) return group < 0 ? std::string("*") : "w" + std::to_string(group);
    return std::string(1, group < 0 ? '*' : static_cast<char>('a' + group));
  };
  std::string text;
  std::string names;
  for (int i = 1; i <= lists; ++i) names += "Language " + std::to_string(i) + "\r\n";
  if (extension == ".000") {
    WriteBytes("DATA.NAM", names);
    for (int k = 1; k <= items; ++k) {
      text += "item #" + std::to_string(k) + "\r\n";
      for (int i = 1; i <= lists; ++i) text += mark(i, k) + " word\r\n";
    }
  } else if (extension == ".G00") {
    text = "characters\r\n" + std::to_string(items) + " items\r\n" + std::to_string(lists) + "\r\n" + names;
    for (int i = 1; i <= lists; ++i) {
      text += "list";
      // A new line starts before items 1, 61, 121 and so on, which keeps the lines short however
      // many items there are; the line "list" itself then holds no marks.
      for (int k = 1; k <= items; ++k) text += (k % 60 == 1 ? "\r\n" : "") + mark(i, k);
      text += "\r\n";
    }
  } else {
    text = std::string(strings ? "strings" : "characters") + "\r\n" + std::to_string(lists) + "\r\n" + names;
    for (int k = 1; k <= items; ++k) {
      text += "item";
      // Marks of the strings kind are words and need a blank or a line end between them; character
      // marks stand close together, up to 60 on a line.
      for (int i = 1; i <= lists; ++i) text += (i % 60 == 1 ? "\r\n" : strings ? " " : "") + mark(i, k);
      text += "\r\n";
    }
  }
  WriteBytes("DATA" + extension, text);
}

// The percentage of lists i and j, counted from the marks as the rule says.
int PercentOfPair(int i, int j, int items) {
  // The item's share 3k is the same for both lists, so they agree on every compared item when i -
  // j is a multiple of 4 and on none otherwise: pair 5-1 gives 100 and pair 2-1 gives 0.
  int compared = 0;
  int cognate = 0;
  for (int k = 1; k <= items; ++k) {
    if (MarkOf(i, k) < 0 || MarkOf(j, k) < 0) continue;
    ++compared;
    if (MarkOf(i, k) == MarkOf(j, k)) ++cognate;
  }
  return compared == 0 ? 0 : (200 * cognate + compared) / (2 * compared);
}

}  // namespace

// Studies beyond the 180 lists and 2000 items a series once held, of every
// kind, up to 10,000 lists and 10,000 items; one more of either is refused.
TEST(RunPc, SeriesUpTo10000ListsAnd10000Items) {
  struct Case {
    const char* extension;
    int lists;
    int items;
  };
  // The .C00 case goes to 10001 items because the header of that kind declares no number of items;
  // only a list-by-list header does, and there the limit of 10000 applies.
  const Case cases[] = {
      {".S00", 181, 20}, {".C00", 182, 20}, {".G00", 181, 2001}, {".000", 182, 12},
      {".S00", 10000, 10}, {".G00", 3, 10000}, {".C00", 3, 10001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.lists) + " lists, " +
                 std::to_string(c.items) + " items");
    ScratchDir scratch;
    WriteSizedSeries(c.extension, c.lists, c.items);
    const std::string console = RunFenkpc({"data" + std::string(c.extension)});
    EXPECT_NE(console.find(std::to_string(c.items) + " items of " + std::to_string(c.lists) + " lists were read"),
              std::string::npos) << console;
    LanguageNames names;
    const std::optional<PercentageMatrix> matrix = ReadTriangular("DATA.PC", names);
    ASSERT_TRUE(matrix);
    ASSERT_EQ(matrix->rows, c.lists);
    EXPECT_EQ(names[c.lists], "Language " + std::to_string(c.lists));
    // 10000 lists make 49,995,000 pairs, too many to work out one by one, so 300 are drawn. The
    // seed is the number of lists, which gives the same pairs on every run; i runs from 2 to the
    // last list and j from 1 to i - 1.
    std::mt19937 random(static_cast<unsigned>(c.lists));
    for (int sample = 0; sample < 300; ++sample) {
      const int i = 2 + static_cast<int>(random() % static_cast<unsigned>(c.lists - 1));
      const int j = 1 + static_cast<int>(random() % static_cast<unsigned>(i - 1));
      ASSERT_EQ(matrix->Cell(i, j), PercentOfPair(i, j, c.items)) << i << "-" << j;
    }
    // The last cell of the last row is checked by itself, as the random pairs may well miss it.
    EXPECT_EQ(matrix->Cell(c.lists, c.lists - 1), PercentOfPair(c.lists, c.lists - 1, c.items));
  }

  const struct Refused {
    const char* extension;
    int lists;
    int items;
    const char* record;
  } refused[] = {
      {".S00", 10001, 10, "Line 2: 10001\r\n  too many lists (maximum: 10000)\r\n"},
      {".G00", 3, 10001, "Line 2: 10001 items\r\n  too many items (maximum: 10000)\r\n"},
      {".000", 10001, 10, "Line 10001: Language 10001\r\n  too many lists (maximum: 10000)\r\n"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.extension);
    ScratchDir scratch;
    WriteSizedSeries(c.extension, c.lists, c.items);
    TestConsole io;
    RunPc({"data" + std::string(c.extension)}, MachineWith(), io.console);
    EXPECT_FALSE(std::filesystem::exists("DATA.PC"));
    EXPECT_NE(ReadBytes("DATA.ERR").find(c.record), std::string::npos) << ReadBytes("DATA.ERR");
  }
}
