/*
 * Runs the tree program as a user would, in scratch directories, and checks its exit code, its
 * console text and the files it leaves. Inputs are the six-language fixture, damaged variants of
 * it, or families grown by a seeded generator whose clades are known beforehand. Two tests go
 * below the program: one runs only as far as the branchings and inspects the group paths, the
 * other calls the stages one by one in their required order. File names are relative to the
 * current directory, so a scratch directory has to be in place before a test writes anything.
 */
#include "tree/tree_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/matrix_text.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"
#include "tree/branch_lengths.h"
#include "tree/readable_tree.h"
#include "tree/tree_fixtures.h"

namespace {

ProgramRun RunFenktree(const Arguments& arguments) { return RunDriver(RunTree, arguments); }

// Directories are entries too, and paths are relative, so two sets taken in the same place can be
// compared directly. Only names are compared: a file rewritten with other contents goes unnoticed
// here.
std::set<std::string> FilesHere() {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    files.insert(std::filesystem::relative(entry.path(), ".").string());
  }
  return files;
}

const char kUsage[] =
    "\n\n\n\nUsage:\nFENKTREE <file of cognate percentages>\nFor example: FENKTREE MYDATA.PC\n\n"
    "The filename extension must be .PC or none.\nIf no extension is given, .PC will be used\n";

// A family that grew as a tree: the range of languages [first, last) splits
// into two clades, neither less than a third of it, each at a smaller height
// than its parent. Two languages are twice the height of their lowest common clade
// apart, and share 100 e^(-distance / 1000) percent of their words.
struct Family {
  // Square, n by n, but only the cells below the diagonal are filled; the diagonal and the upper
  // half stay 0.
  std::vector<std::vector<int>> percent;
  // Holds the whole family and the single languages as well as the ranges between, because Grow
  // records a range before it looks at its size.
  std::vector<std::pair<int, int>> clades;  // [first, last), languages from 0
};

// Records the range, splits it, gives every pair across the split the same percentage, then does
// the same within each side. The seed is passed by reference, so the draws of the left side move
// the right side on to other numbers.
void Grow(Family& family, std::uint32_t& seed, int first, int last, double height) {
  family.clades.emplace_back(first, last);
  // Ends the recursion at one language. It must come after the recording above: a group of one
  // language is looked up among the clades as well.
  if (last - first < 2) return;
  const int size = last - first;
  // The floor of 1 matters for a range of two, where a third rounds down to 0 and one side could
  // be empty, which would recurse without end.
  const int least = std::max(1, size / 3);
  // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same family on every
  // platform.
  seed = seed * 1103515245u + 12345u;
  // With 40 languages least is 13 and the draw is modulo 15, so the left side gets 13 to 27 and
  // the right side the rest, again 13 to 27. With two languages the modulus is 1 and the split is
  // one and one. The shift drops the low bits, which repeat quickly in a generator of this kind.
  int split = first + least + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(std::max(1, size - 2 * least + 1)));
  for (int i = split; i < last; ++i) {
    for (int j = first; j < split; ++j) {
      // At the root's height of 900 this is 100 e^(-1.8), 16.5, rounded to 17. Rounding to whole
      // percents is the only departure from an exact tree.
      int p = static_cast<int>(std::lround(100.0 * std::exp(-2.0 * height / 1000.0)));
      // The row is the later language and the column the earlier one, since i starts at the split
      // and j ends before it.
      family.percent[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = p;
    }
  }
  seed = seed * 1103515245u + 12345u;
  // Between 0.45 and 0.74, so a child always lies lower than its parent. Below a root at 900 the
  // next splits are at 405 to 666, which is 44 to 26 percent. Both sides get the same factor.
  double shrink = 0.45 + static_cast<double>((seed >> 8) % 30) / 100.0;
  Grow(family, seed, first, split, height * shrink);
  Grow(family, seed, split, last, height * shrink);
}

// The same n and seed always give the same family, so a failing test can be repeated.
Family GrowFamily(int n, std::uint32_t seed) {
  Family family;
  family.percent.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
  Grow(family, seed, 0, n, 900.0);
  return family;
}

// Entry 0 is LANG1, in step with the rows of Family::percent; the program's own tables count
// languages from 1.
std::vector<std::string> NamesOf(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("LANG" + std::to_string(i));
  return names;
}

}  // namespace

// A refusal can come before the input is opened, on its first line, or only after several stages
// have run. In each case the exit code is 1 and the set of files is unchanged.
TEST(RunTree, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;  // written to DATA.PC when not empty
    std::string console;
  };
  // A well-formed matrix, so that the number of languages is the only ground for refusing it.
  const std::string two = "2 lists\r\n%\r\nA\r\n2 B\r\n  50\r\n";
  // The counts of 10002 and 40000 come without the names and values they promise, so these must be
  // refused on the count alone. Names of languages in the options are checked after the matrix is
  // read, hence the finished stages in the expected text. The calibration at the present is
  // refused after six stages and must still leave no file. Its replacement of 85 by 100 keeps the
  // four-character column.
  const std::vector<Case> cases = {
      {"no argument", {}, "", kUsage},
      {"two arguments", {"data", "more"}, kSixLanguages, kUsage},
      {"another extension", {"data.txt"}, kSixLanguages,
       "\n\nDATA.TXT: extension must be .PC (or none) or .LPP\n"},
      {"the directory part is echoed as typed", {"Sub/data.pcx"}, "",
       "\n\nSub/DATA.PCX: extension must be .PC (or none) or .LPP\n"},
      {"a missing file", {"other"}, kSixLanguages, "\n\nOTHER.PC not found.\n"},
      {"a missing similarity matrix", {"data.lpp"}, kSixLanguages, "\n\nDATA.LPP not found.\n"},
      {"fewer than 3 languages", {"data"}, two,
       "\n\nDATA.PC: a tree needs at least 3 languages, the file holds 2.\n"},
      {"no languages", {"data.pc"}, "0 lists\r\n%\r\n",
       "\n\nDATA.PC: a tree needs at least 3 languages, the file holds 0.\n"},
      {"more than 10001 languages", {"data"}, "10002 lists\r\n%\r\nA\r\n",
       "\n\nDATA.PC: at most 10001 languages can be processed, the file holds 10002.\n"},
      {"a count beyond 16 bits", {"data"}, "40000 lists\r\n",
       "\n\nDATA.PC: at most 10001 languages can be processed, the file holds 40000.\n"},
      {"a rate of 1000 per 1000 years", {"data", "--date", "1000"}, kSixLanguages,
       "\n\n--date must be followed by a retention rate from 1 to 999 (thousandths kept per 1000 years)\n"},
      {"a calibration of a language the matrix does not have", {"data", "--calibrate", "ALPHA,OMEGA=900"},
       kSixLanguages, "\n\nComputing lexical distances... Done.\n--calibrate: DATA.PC has no language OMEGA.\n"},
      {"a calibration of languages that share every word", {"data", "--calibrate", "ALPHA,BETA=900"},
       std::string(kSixLanguages).replace(std::string(kSixLanguages).find("  85"), 4, " 100"),
       "\n\nComputing lexical distances... Done.\nComputing distances from ancestors... Done.\n"
       "Computing times of splits... Done.\nComputing branchings from times of splits... Done.\n"
       "Computing lengths of branches... Done.\n"
       "Computing theoretical percentages and differences... Done.\nDating the branchings...\n"
       "--calibrate: the distances place a calibrated split at the present, so they give no rate.\n"},
      {"an outgroup the matrix does not name", {"data", "--outgroup", "ALPHA,Hittite"}, kSixLanguages,
       "\n\nComputing lexical distances... Done.\n\"Hittite\" is not the name of a language of DATA.PC.\n"},
      {"an outgroup the tree does not hold", {"data", "--outgroup=ALPHA,DELTA"}, kSixLanguages,
       "\n\nComputing lexical distances... Done.\nThe neighbour-joining tree does not hold ALPHA, DELTA as one "
       "group apart from the other languages, so it cannot be rooted on them.\n"},
      {"an outgroup without names", {"data", "--outgroup"}, kSixLanguages,
       "\n\nComputing lexical distances... Done.\n--outgroup takes the names of languages separated by commas, "
       "such as --outgroup \"Gothic,Old Norse\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    if (!c.input.empty()) WriteBytes("DATA.PC", c.input);
    // Taken after the input is written, so that DATA.PC itself does not count as a change.
    const std::set<std::string> before = FilesHere();
    ProgramRun outcome = RunFenktree(c.arguments);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, c.console);
    EXPECT_EQ(FilesHere(), before);
  }
}

// An input that exists but cannot be read must not be reported as missing: a directory gets its
// own message, a file without permissions the I/O error code.
TEST(RunTree, WhatIsNoInputFileIsSaidAsItIs) {
  ScratchDir scratch;
  std::filesystem::create_directory("DATA.PC");
  EXPECT_EQ(RunFenktree({"data"}).out, "\n\nDATA.PC is a directory.\n");
  WriteBytes("LOCKED.PC", kSixLanguages);
  std::filesystem::permissions("LOCKED.PC", std::filesystem::perms::none);
  // Root can open a file whatever its permission bits say, and the read below would then succeed.
  // The object has to live until that run is over.
  WithoutRootsOverride asAUser;
  EXPECT_EQ(RunFenktree({"locked"}).exitCode, 5);  // not "not found"
}

TEST(RunTree, BadInputGivesTheIoErrorReport) {
  struct Case {
    const char* what;
    std::string input;
    int exitCode;
  };
  // Code 100 is for text that ends too soon, 106 for a value that is present but is no 16-bit
  // number. Three languages need 1 + 2 = 3 values, so the fifth case, with two, runs out. The byte
  // 1A ends the text where it stands, so the 40 after it is not read.
  const std::vector<Case> cases = {
      {"an empty file", "", 100},
      {"a count that is not a number", "six lists\r\n", 106},
      {"a value that is not a number", "3 lists\r\n%\r\nA\r\n2 B\r\n  8O\r\n3 C\r\n  40  40\r\n", 106},
      {"a value beyond 16 bits", "3 lists\r\n%\r\nA\r\n2 B\r\n  80\r\n3 C\r\n  40 99999\r\n", 106},
      {"fewer values than the count promises", "3 lists\r\n%\r\nA\r\n2 B\r\n  80\r\n3 C\r\n  40\r\n", 100},
      {"a file cut after its names", "4 lists\r\n%\r\nA\r\n2 B\r\n", 100},
      {"the end-of-file byte inside the values", "3 lists\r\n%\r\nA\r\n2 B\r\n  80\r\n3 C\r\n  40\x1A  40\r\n", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBytes("DATA.PC", c.input);
    ProgramRun outcome = RunFenktree({"data"});
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // Stage 1 reads the whole matrix before it writes: nothing is left behind.
    EXPECT_EQ(FilesHere(), std::set<std::string>{"DATA.PC"});
  }
}

// The drawing belongs to the last stage, so by the time it fails the earlier stages have computed
// their results. The files of the previous run must nevertheless keep their contents.
TEST(RunTree, AFailingStageLeavesTheEarlierFiles) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  WriteBytes("DATA.TPC", "an earlier run's");
  WriteBytes("DATA.A$$", "an earlier run's");
  std::filesystem::create_directory("DATA.TRE");  // the drawing cannot be created
  ProgramRun outcome = RunFenktree({"data"});
  EXPECT_EQ(outcome.exitCode, 5);
  // The stage's text is 27 characters long. Finding it at the very end shows that no " Done."
  // followed.
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - 27), "Building a readable tree...");
  // DATA.TRE is in the set because FilesHere lists directories too. No DATA.L$$ or DATA.DPC may
  // appear, although their stages came before the failure.
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC", "DATA.A$$", "DATA.TPC", "DATA.TRE"}));
  EXPECT_EQ(ReadBytes("DATA.TPC"), "an earlier run's");
  EXPECT_EQ(ReadBytes("DATA.A$$"), "an earlier run's");
}

// A run hands the lexical distances and the times of splits on in memory;
// the files of them that a killed run of an older program left go.
TEST(RunTree, SaysWhenItReplacesATreeOfTheOtherKindOfMatrix) {
  ScratchDir scratch;
  std::filesystem::create_directory("study");
  WriteBytes("study/DATA.PC", kSixLanguages);
  // The same matrix as similarities: only the kind of the tree differs.
  std::string similarities = kSixLanguages;
  similarities.replace(similarities.find("% (cognates per hundred)"),
                       std::string_view("% (cognates per hundred)").size(),
                       "Lexicophonological percentages");
  // The name is in lower case while the run asks for DATA.LPP, so the input must be found whatever
  // its case.
  WriteBytes("study/data.lpp", similarities);
  const std::string closing = "The neighbour-joining tree in Newick is in study/DATA.NJN\n\n";
  // What stands between the list of files and the hint of FENKNEX.
  const auto afterClosing = [&closing](const std::string& out) {
    const std::size_t from = out.find(closing);
    const std::size_t to = out.find("To write the study for the field's other tools");
    // A text that no expectation equals, so a missing marker fails the test instead of passing as
    // an empty notice.
    if (from == std::string::npos || to == std::string::npos || to < from) return std::string("(not found)");
    return out.substr(from + closing.size(), to - from - closing.size());
  };
  const std::string fromSimilarities =
      "study/DATA.TRE, study/DATA.NWK, study/DATA.SVG and study/DATA.NJN held the tree "
      "reconstructed from study/DATA.LPP and now hold the tree of study/DATA.PC.\n"
      "study/DATA.TLP and study/DATA.DLP are still those of study/DATA.LPP: to keep both trees, "
      "give each road a folder of its own.\n\n";
  const std::string fromCognates =
      "study/DATA.TRE, study/DATA.NWK, study/DATA.SVG and study/DATA.NJN held the tree "
      "reconstructed from study/DATA.PC and now hold the tree of study/DATA.LPP.\n"
      "study/DATA.TPC and study/DATA.DPC are still those of study/DATA.PC: to keep both trees, "
      "give each road a folder of its own.\n\n";
  // The order matters: each run finds the files of the ones before it. The notice is due only when
  // the kind changes, so the second and fourth runs say nothing. The last one leaves a tree of
  // cognates for the checks below.
  const struct {
    const char* what;
    const char* argument;
    std::string after;  // what follows the closing lines
  } runs[] = {
      {"the first tree", "study/data", ""},
      {"the same kind again", "study/data.pc", ""},
      {"similarities after cognates", "study/data.lpp", fromCognates},
      {"similarities again", "study/data.lpp", ""},
      {"cognates after similarities", "study/data", fromSimilarities},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const ProgramRun tree = RunFenktree({run.argument});
    ASSERT_EQ(tree.exitCode, 0) << tree.out;
    EXPECT_EQ(afterClosing(tree.out), run.after) << tree.out;
  }
  // Without the matrix files of the other kind, only the tree is said.
  std::filesystem::remove("study/DATA.TPC");
  std::filesystem::remove("study/DATA.DPC");
  const ProgramRun tree = RunFenktree({"study/data.lpp"});
  // The expected text is the first sentence, up to its line end, and the empty line that closes
  // the notice.
  EXPECT_EQ(afterClosing(tree.out),
            fromCognates.substr(0, fromCognates.find('\n') + 1) + "\n");
  // A drawing of another heading (notes under the name) is no tree of either kind.
  WriteBytes("study/DATA.TRE", "\r\nNotes on the Bantu tree\r\n");
  // The files of the similarities are still there, so it is the heading of the drawing, not their
  // presence, that decides whether anything is said.
  const ProgramRun afterNotes = RunFenktree({"study/data"});
  EXPECT_EQ(afterClosing(afterNotes.out), "");
}

TEST(RunTree, RemovesTheDistancesAndSplitTimesAnEarlierRunLeft) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  // One name in lower case and one in upper case: the removal has to find both.
  WriteBytes("data.d$$", "a killed run's");
  WriteBytes("DATA.S$$", "a killed run's");
  ASSERT_EQ(RunFenktree({"data"}).exitCode, 0);
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC", "DATA.A$$", "DATA.L$$", "DATA.TPC", "DATA.DPC",
                                                "DATA.TRE", "DATA.NWK", "DATA.SVG", "DATA.NJN"}));
}

// Whatever the bytes, a run ends in a refusal, a tree or the I/O error
// report: never a crash, a hang or a write outside the tables.
TEST(RunTree, DamagedFilesNeverCrash) {
  std::vector<std::string> inputs;
  const std::string six = kSixLanguages;
  // Every proper beginning of the file, from the empty text to all but its last byte.
  for (std::size_t cut = 0; cut < six.size(); ++cut) inputs.push_back(six.substr(0, cut));
  std::uint32_t seed = 7;
  for (int k = 0; k < 40; ++k) {
    std::string damaged = six;
    for (int hits = 0; hits < 3; ++hits) {
      seed = seed * 1103515245u + 12345u;
      // One draw gives both the place and the new byte. Hits may fall on the same place or leave a
      // byte as it was, so a copy has at most three changed bytes.
      damaged[(seed >> 8) % damaged.size()] = static_cast<char>(seed >> 24);
    }
    inputs.push_back(damaged);
  }
  inputs.push_back("3 lists\r\n%\r\n" + std::string(255, 'N') + "\r\n2 " + std::string(1000, 'M') +
                   "\r\n  80\r\n3 C\r\n  40  40  1  2  3  4\r\n");  // long names, values to spare
  // The largest and smallest 16-bit numbers and a negative one: they can be read as values, but
  // are no percentages.
  inputs.push_back("3 lists\r\n%\r\nA\r\n2 B\r\n 32767\r\n3 C\r\n -32768 -1\r\n");
  for (const std::string& input : inputs) {
    ScratchDir scratch;
    WriteBytes("DATA.PC", input);
    ProgramRun outcome = RunFenktree({"data"});
    // Code 5 is not accepted here: the directory is fresh and writable, so only the contents of
    // the input can stop a run.
    EXPECT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 1 || outcome.exitCode == 100 ||
                outcome.exitCode == 106)
        << outcome.exitCode;
    // Exit code 0 is a tree, 1 a refusal that writes nothing.
    EXPECT_EQ(Exists("DATA.TRE"), outcome.exitCode == 0);
    if (outcome.exitCode == 0) {
      EXPECT_TRUE(Exists("DATA.TPC") && Exists("DATA.DPC") && Exists("DATA.A$$") && Exists("DATA.L$$"));
      EXPECT_TRUE(Exists("DATA.NWK") && Exists("DATA.SVG") && Exists("DATA.NJN"));
      EXPECT_FALSE(Exists("DATA.D$$") || Exists("DATA.S$$"));
    }
  }
}

// 181 languages were the most a tree was made of, 182 the first refused:
// both are trees now, every file written, and so are the ones beyond the old
// tables (more than 255 groups at a level, sums beyond 16 bits).
TEST(RunTree, FamiliesBeyondTheOldTablesAreTrees) {
  for (const int n : {181, 182, 400}) {
    SCOPED_TRACE(n);
    ScratchDir scratch;
    Family family = GrowFamily(n, 5);
    WriteBytes("DATA.PC", MatrixText(NamesOf(n), family.percent));
    ProgramRun outcome = RunFenktree({"data"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out;
    EXPECT_TRUE(Exists("DATA.TRE") && Exists("DATA.TPC") && Exists("DATA.DPC") && Exists("DATA.A$$"));
    EXPECT_TRUE(Exists("DATA.L$$") && Exists("DATA.NWK") && Exists("DATA.SVG") && Exists("DATA.NJN"));
    // A line for every language (and the heading's and legend's five), and
    // the predicted matrix is of them all.
    const std::string drawing = ReadBytes("DATA.TRE");
    // Besides one line for each language there are five fixed ones, so 181 languages give 186
    // lines.
    EXPECT_EQ(std::count(drawing.begin(), drawing.end(), '\n'), n + 5);
    // The 8 is the length of " lists" with its carriage return and line feed.
    EXPECT_EQ(ReadBytes("DATA.TPC").substr(0, std::to_string(n).size() + 8),
              std::to_string(n) + " lists\r\n");
  }
}

// A family grown as a tree with exact percentages: every group the program
// forms, at every level, is one of the family's clades.
TEST(RunTree, GroupsOfAGrownFamilyAreItsClades) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    ScratchDir scratch;
    const int n = 40;
    Family family = GrowFamily(n, seed);
    WriteBytes("FAMILY.PC", MatrixText(NamesOf(n), family.percent));
    TreeRun run = RunToBranchings("FAMILY");

    std::set<std::pair<int, int>> clades(family.clades.begin(), family.clades.end());
    // The first language's path sets the number of levels examined for all of them.
    const std::size_t depth = run.groupPaths[1].size();
    // Guards against a tree so flat that the loop below would have next to nothing to check.
    ASSERT_GT(depth, 2u);
    for (std::size_t level = 1; level <= depth; ++level) {
      std::set<GroupPath> seen;
      for (int i = 1; i <= n; ++i) {
        // A group is identified by the path down to its level, so languages belong together when
        // their first characters agree up to there.
        const GroupPath group = run.groupPaths[static_cast<std::size_t>(i)].substr(0, level);
        // Each group is examined once, at its first member.
        if (!seen.insert(group).second) continue;
        int first = n;
        int last = 0;
        int members = 0;
        for (int j = 1; j <= n; ++j) {
          if (run.groupPaths[static_cast<std::size_t>(j)].compare(0, level, group) != 0) continue;
          // Builds a half-open range counted from 0, as Grow records it: languages 5 to 8 give
          // first 4 and last 8.
          first = std::min(first, j - 1);
          last = std::max(last, j);
          ++members;
        }
        // The range is as long as the group only when no language inside it belongs elsewhere;
        // languages 5, 6 and 8 would give 3 against 4.
        EXPECT_EQ(members, last - first) << "a group with a gap at level " << level;
        EXPECT_TRUE(clades.count({first, last})) << "languages " << first + 1 << " to " << last
                                                 << " at level " << level;
      }
    }
  }
}

// The working files are written for the linguist; no stage reads one back.
TEST(TreeStages, HandTheirMatricesOnInMemory) {
  // A complete run gives the expected files. The stages are then called singly, with each working
  // file and the input deleted before a later stage could read them.
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  ASSERT_EQ(RunFenktree({"data"}).exitCode, 0);
  const std::string tree = ReadBytes("DATA.TRE");
  const std::string theoretical = ReadBytes("DATA.TPC");
  const std::string differences = ReadBytes("DATA.DPC");
  std::filesystem::create_directory("stages");
  // A directory of its own keeps the second set of files apart from the first, whose contents are
  // already held in strings.
  std::filesystem::current_path("stages");
  WriteBytes("DATA.PC", kSixLanguages);
  TreeRun run(AtOnce());
  // The stages build their file names from baseName; the extensions keep their defaults, those of
  // a cognate matrix.
  run.baseName = "DATA";
  std::int32_t languages = 0;
  {
    // The inner block closes the reader before DATA.PC is removed further down.
    TextReader input(run.InputFile());
    ASSERT_TRUE(ComputeLexicalDistances(run, input, languages));
  }
  ComputeAncestorDistances(run);
  std::filesystem::remove("DATA.A$$");
  // From here the order is fixed by ownership: the branchings take over the split times, the
  // branch lengths the ancestor distances, and the theoretical percentages the observed ones. None
  // of these stages can simply be called twice.
  ComputeSplitTimes(run);
  ComputeBranchings(run);
  ComputeBranchLengths(run);
  std::filesystem::remove("DATA.L$$");
  // The differences need the observed percentages, which must now come from memory.
  std::filesystem::remove("DATA.PC");
  ComputeTheoreticalPercentages(run);
  WriteReadableTree(run);
  EXPECT_EQ(ReadBytes("DATA.TRE"), tree);
  EXPECT_EQ(ReadBytes("DATA.TPC"), theoretical);
  EXPECT_EQ(ReadBytes("DATA.DPC"), differences);
}

TEST(RunTree, TheLargestMatrixRunsThrough) {
  ScratchDir scratch;
  const int n = 181;
  Family family = GrowFamily(n, 11);
  WriteBytes("BIG.PC", MatrixText(NamesOf(n), family.percent));
  ProgramRun outcome = RunFenktree({"big"});
  ASSERT_EQ(outcome.exitCode, 0);
  const std::string tree = ReadBytes("BIG.TRE");
  for (int i = 1; i <= n; ++i) {
    const std::string name = "LANG" + std::to_string(i);
    // Names are right-aligned in seven columns, the length of LANG181. The line end before and the
    // dash after keep LANG1 from matching inside LANG18 or LANG181.
    EXPECT_NE(tree.find("\n" + std::string(7 - name.size(), ' ') + name + " -"), std::string::npos) << i;
  }
  EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), n + 5);
  // The tree predicts the grown percentages closely.
  std::istringstream differences(ReadBytes("BIG.DPC"));
  std::string line;
  // Passes over the heading, where a leading number would be taken for a difference.
  for (int skip = 0; skip < 3; ++skip) std::getline(differences, line);
  int largest = 0;
  while (std::getline(differences, line)) {
    if (line.find("LANG") != std::string::npos) continue;  // a row header
    std::istringstream values(line);
    int value = 0;
    while (values >> value) largest = std::max(largest, std::abs(value));
  }
  // Ten percentage points leave room for the rounding of the grown percentages and of the
  // predicted ones.
  EXPECT_LE(largest, 10);
}

TEST(RunTree, AnOutgroupRootsTheNeighbourJoiningTreeAndNothingElse) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  ASSERT_EQ(RunFenktree({"data"}).exitCode, 0);
  const std::string midpoint = ReadBytes("DATA.NJN");
  const std::string newick = ReadBytes("DATA.NWK");
  const std::string drawing = ReadBytes("DATA.TRE");
  // The second list has a space after one comma only, so both spellings must be accepted. It also
  // runs last, and its file is the one examined after the loop.
  for (const char* outgroup : {"ZETA", "DELTA, EPSILON,ZETA"}) {
    SCOPED_TRACE(outgroup);
    ASSERT_EQ(RunFenktree({"data", "--outgroup", outgroup}).exitCode, 0);
    EXPECT_EQ(ReadBytes("DATA.NWK"), newick);
    EXPECT_EQ(ReadBytes("DATA.TRE"), drawing);
    EXPECT_NE(ReadBytes("DATA.NJN"), midpoint);
  }
  // The root's two groups: the outgroup, and every other language.
  const std::string rooted = ReadBytes("DATA.NJN");
  std::size_t split = 0;  // the root's comma, between its two groups
  // Stops at the first comma with just one parenthesis open. In ((A,B),(C,D)) the comma at 3 is at
  // depth 2 and is passed; the one at 6 is at depth 1. Without such a comma split reaches the end,
  // and the check for the outgroup's names fails.
  for (int depth = 0; split < rooted.size() && !(depth == 1 && rooted[split] == ','); ++split) {
    depth += rooted[split] == '(' ? 1 : rooted[split] == ')' ? -1 : 0;
  }
  const std::string first = rooted.substr(0, split);
  // The outgroup is expected as the second group, so the first must hold the other three languages
  // and none of its own.
  for (const char* name : {"ALPHA", "BETA", "GAMMA"}) EXPECT_NE(first.find(name), std::string::npos) << rooted;
  for (const char* name : {"DELTA", "EPSILON", "ZETA"}) EXPECT_EQ(first.find(name), std::string::npos) << rooted;
}
