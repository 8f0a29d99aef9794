/*
 * Runs FENKBOOT from arguments to written files and judges it by its exit code, its console text
 * and the bytes it leaves behind. Each test writes a small series into a scratch directory, starts
 * the program through RunBoot and compares the outcome with literal text, with the files of
 * FENKPC, FENKTREE and FENKNET, or with a second run that must agree or differ. The current
 * directory is the state that the runs of a test share: a later run finds what an earlier one left
 * there. Core count, time of day and steady clock come in through the Machine, so a test can fix
 * them.
 */
#include "boot/boot_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "boot/boot_fixtures.h"
#include "common/arithmetic.h"
#include "net/net_program.h"
#include "boot/replicates.h"
#include "pc/marked_series.h"
#include "pc/pc_program.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/program_run.h"
#include "tree/branch_lengths.h"
#include "tree/readable_tree.h"
#include "tree/tree_program.h"

namespace {

// What one run leaves apart from its files: the exit code and the whole console text, which the
// tests compare or print when a run fails.
struct BootRun {
  int code = 0;
  std::string out;
};

// Each call gets a console of its own, so the text of two runs never mixes. The files go to the
// current directory, so a scratch directory must stand before the call. An exception from RunBoot
// passes through, and then no BootRun comes back.
BootRun RunFenkboot(const Arguments& arguments, Figures figures = {}) {
  TestConsole io;
  BootRun run;
  run.code = RunBoot(arguments, MachineWith(figures), io.console);
  run.out = io.out.str();
  return run;
}

// Names only, directories among them, without looking inside. Two such sets taken before and after
// a run show files that came or went, but not a file whose bytes changed.
std::set<std::string> FilesHere() {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files.insert(entry.path().filename().string());
  }
  return files;
}

// The lines of a text file without their CR LF.
std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream text(ReadBytes(path));
  for (std::string line; std::getline(text, line);) {
    // getline cuts at the LF only, so the CR is still the last character here. At most one is
    // taken off, and a line that held nothing but CR LF stays in the list as an empty line, which
    // keeps the line indexes true.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Newick without the labels of its inner nodes.
std::string WithoutLabels(const std::string& newick) {
  // A label is the run of digits straight after a closing parenthesis, so "(A:1,B:2)87:3" becomes
  // "(A:1,B:2):3". Branch lengths follow a colon and are not touched.
  return std::regex_replace(newick, std::regex("\\)[0-9]+"), ")");
}

// FENKBOOT's network file as FENKNET writes it: without its comment line,
// the confidences and the support column.
std::string WithoutSupport(const std::string& nexus) {
  // The pattern takes the CR LF along, or an empty line would remain. Excluding CR inside the
  // brackets keeps the match from running on into later lines.
  std::string text = std::regex_replace(nexus, std::regex("\\[NeighborNet[^\r]*\\]\r\n"), "");
  text = std::regex_replace(text, std::regex("confidences=yes"), "confidences=no");
  // Only a line with a weight, a whole number and a list of numbers ending in a comma matches:
  // "\t12.5\t87\t1 2 3,\r\n" becomes "\t12.5\t1 2 3,\r\n". The weight and the list are kept as
  // groups 1 and 2.
  return std::regex_replace(text, std::regex("(\\t[0-9.]+)\\t[0-9]+(\\t[0-9 ]+,\r\n)"), "$1$2");
}

// The whole data's tree of FENKBOOT against what FENKPC then FENKTREE make
// of the same series, in the current directory: the percentages, the
// drawing, and both trees in Newick, byte for byte; and its network (asked
// for besides, changing none of the trees) against FENKNET's of FENKPC's
// percentages: the same order, splits, weights and fit, byte for byte.
void ExpectTheTreeOfFenkpcAndFenktree(const std::string& seriesFile, const std::string& name) {
  // The three programs must run before FENKBOOT is compared, and FENKPC first, since the other two
  // take its percentages by name. A failed ASSERT leaves only this function, not the test that
  // called it, so a second call in the same test still runs.
  TestConsole pc;
  ASSERT_EQ(RunPc({seriesFile}, MachineWith(), pc.console), 0);
  ASSERT_TRUE(std::filesystem::exists(name + ".PC")) << pc.out.str();
  TestConsole tree;
  ASSERT_EQ(RunTree({name}, MachineWith(), tree.console), 0);
  TestConsole net;
  ASSERT_EQ(RunNet({name}, MachineWith(), net.console), 0) << net.out.str();
  // Ten is the fewest replicates the program accepts. The number and the seed touch only the
  // support, which is stripped before the trees and the network are compared.
  const BootRun boot = RunFenkboot({seriesFile, "10", "SEED=1", "--network"});
  ASSERT_EQ(boot.code, 0) << boot.out;
  const std::string network = ReadBytes(MarkedName(name, "_B") + ".NEX");
  const std::string fenknet = ReadBytes(MarkedName(name, '_') + ".NEX");
  // Looked for in the untouched file, because WithoutSupport turns "yes" into "no": a network
  // written without confidences would otherwise pass the comparison below.
  EXPECT_NE(network.find("FORMAT labels=no weights=yes confidences=yes intervals=no;"), std::string::npos);
  // The bracketed NeighborNet comment is taken from both sides, so its wording may differ between
  // the programs; everything else must agree.
  EXPECT_EQ(WithoutSupport(network), std::regex_replace(fenknet, std::regex("\\[NeighborNet[^\r]*\\]\r\n"), ""));
  EXPECT_NE(WithoutSupport(network), network);

  MarkedItems items;
  MarkedSeriesReader reader(AtOnce(), seriesFile);
  ASSERT_TRUE(reader.Open().empty());
  ASSERT_TRUE(
      reader.ReadItems(1 << 30, [&](const ItemGroups& groups) { items.items.push_back(groups); })
          .empty());
  items.lists = reader.Series().header.listCount;
  // A count of 1 for each item is the draw that takes every item exactly once, so the percentages
  // of this draw must be those of the data itself. That ties the arithmetic of the replicates to
  // FENKPC's.
  const PercentageMatrix percentages =
      PercentagesOfDraw(items, std::vector<std::uint32_t>(items.items.size(), 1));
  LanguageNames names;
  const std::optional<PercentageMatrix> counted = ReadTriangular(name + ".PC", names);
  ASSERT_TRUE(counted);
  ASSERT_EQ(percentages.rows, counted->rows);
  // Languages count from 1 and only the cells below the diagonal are compared, so the rows start
  // at 2. The ASSERT stops at the first cell that differs and names it, for example "3-1".
  for (int i = 2; i <= counted->rows; ++i) {
    for (int j = 1; j < i; ++j) ASSERT_EQ(percentages.Cell(i, j), counted->Cell(i, j)) << i << "-" << j;
  }
  const Reconstruction whole = ReconstructShape(percentages);
  const std::vector<std::string> drawing =
      DrawTree(BranchLengthsOf(whole.ancestors, whole.groupPaths), whole.groupPaths,
               reader.Series().header.names);
  const std::vector<std::string> drawn = LinesOf(name + ".TRE");
  // The .TRE file holds five lines more than the bare drawing: three before it, hence k + 3 below,
  // and two after it. A drawing of 20 lines makes a file of 25 and stands at indexes 3 to 22.
  // Checking the size first keeps those indexes inside the file.
  ASSERT_EQ(drawn.size(), drawing.size() + 5);
  for (std::size_t k = 0; k < drawing.size(); ++k) EXPECT_EQ(drawing[k], drawn[k + 3]);

  // Without the labels, the trees must match FENKTREE's files in shape, order, names and branch
  // lengths, since the bytes are compared and not the parsed trees.
  EXPECT_EQ(WithoutLabels(ReadBytes(name + ".BNW")), ReadBytes(name + ".NWK"));
  EXPECT_EQ(WithoutLabels(ReadBytes(name + ".BNJ")), ReadBytes(name + ".NJN"));
  EXPECT_NE(ReadBytes(name + ".BNW"), ReadBytes(name + ".NWK"));  // the labels are there
}

}  // namespace

// Built where the build names the published studies (SUITE_REALDATA).
#ifdef SUITE_REALDATA_DIR
TEST(RunBoot, TheWholeDataTreeIsFenkpcThenFenktreeOnPublishedStudies) {
  for (const char* study : {"uralex", "walworth"}) {
    SCOPED_TRACE(study);
    const std::string name = UpperCaseDos(study);
    const std::filesystem::path source = std::filesystem::path(SUITE_REALDATA_DIR) / study / (name + ".S00");
    // Made anew for each study, so the second one cannot meet files left by the first.
    ScratchDir scratch;
    std::filesystem::copy_file(source, name + ".S00");
    ExpectTheTreeOfFenkpcAndFenktree(name + ".S00", name);
  }
}
#endif

TEST(RunBoot, TheWholeDataTreeIsFenkpcThenFenktreeOnAGrownFamily) {
  // A family with missing forms, lone forms and one-character marks, in
  // the plain layout with its names file too.
  ScratchDir scratch;
  // The same seed gives mt19937 the same sequence, so a family that fails can be grown again.
  // Changing the seed, or the order of the calls that draw from it, changes the data.
  std::mt19937 random(18);
  const TestSeries family = GrownFamily(random, 40, 150, 0.2, 0.05, 0.05, true);
  WriteBytes("GROWN.C00", SeriesText(family));
  ExpectTheTreeOfFenkpcAndFenktree("GROWN.C00", "GROWN");
  std::string names;
  std::string plain;
  for (const std::string& name : family.names) names += name + "\r\n";
  for (std::size_t k = 0; k < family.items.size(); ++k) {
    // In the plain layout an item is a heading and then one line for each language: mark "a"
    // becomes "a  form", while "*" stands alone. The languages have no names in this file, so
    // PLAIN.NAM must list them in the same order.
    plain += "item #" + std::to_string(k + 1) + "\r\n";
    for (const std::string& mark : family.items[k]) plain += (mark == "*" ? "*" : mark + "  form") + "\r\n";
  }
  WriteBytes("PLAIN.NAM", names);
  WriteBytes("PLAIN.000", plain);
  ExpectTheTreeOfFenkpcAndFenktree("PLAIN", "PLAIN");
  // Both layouts carry the same marks and both runs used 10 replicates with seed 1, so the support
  // labels must agree too, not only the trees.
  EXPECT_EQ(ReadBytes("PLAIN.BNW"), ReadBytes("GROWN.BNW"));
}

TEST(RunBoot, TheSameFilesOnOneThreadAndOnAll) {
  ScratchDir scratch;
  std::mt19937 random(19);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 30, 200, 0.25, 0.05, 0.02)));
  // The seed is 2^32 - 1, the largest one accepted, so this run also covers the upper end of the
  // range.
  const BootRun one = RunFenkboot({"DATA.S00", "60", "SEED=4294967295", "--threads", "1"});
  ASSERT_EQ(one.code, 0) << one.out;
  const std::string drawing = ReadBytes("DATA.BTR");
  const std::string newick = ReadBytes("DATA.BNW");
  const std::string joining = ReadBytes("DATA.BNJ");
  // At least 4, so that the second run is spread over several threads even where the machine has a
  // single core. That run has no --threads, so it takes one thread per core of the Machine it is
  // given.
  const int all = std::max(CoreCount(), 4);
  Figures figures;
  figures.cores = all;
  const BootRun many = RunFenkboot({"DATA.S00", "60", "SEED=4294967295"}, figures);
  // The console text must not depend on the number of threads either: nothing in it may name that
  // number or follow the order in which threads finish.
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(ReadBytes("DATA.BTR"), drawing);
  EXPECT_EQ(ReadBytes("DATA.BNW"), newick);
  EXPECT_EQ(ReadBytes("DATA.BNJ"), joining);
  // Another seed draws other replicates.
  ASSERT_EQ(RunFenkboot({"DATA.S00", "60", "SEED=4294967294"}).code, 0);
  EXPECT_NE(ReadBytes("DATA.BNW"), newick);
  // The network's support too.
  ASSERT_EQ(RunFenkboot({"DATA.S00", "60", "SEED=9", "--network", "--threads", "1"}).code, 0);
  const std::string nexus = ReadBytes("DATA_B.NEX");
  const std::string picture = ReadBytes("DATA_B.SVG");
  ASSERT_EQ(RunFenkboot({"DATA.S00", "60", "SEED=9", "--network"}, figures).code, 0);
  EXPECT_EQ(ReadBytes("DATA_B.NEX"), nexus);
  EXPECT_EQ(ReadBytes("DATA_B.SVG"), picture);
}

TEST(RunBoot, WithoutASeedTheClocksIsPrintedAndRepeatsTheRun) {
  ScratchDir scratch;
  std::mt19937 random(20);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 12, 40, 0.3)));
  Figures figures;
  // 13 * 3600 + 5 * 60 + 9 = 47109 seconds, and 77 hundredths more. The seed is that time in
  // hundredths of a second, 4710977.
  figures.time = {13, 5, 9, 77};  // 47109.77 seconds after midnight
  // The 2 belongs to --threads, so 20 is the only number left for the replicates, even though it
  // comes last. The series is found although its name is typed in small letters.
  const BootRun clock = RunFenkboot({"data.s00", "--threads", "2", "20"}, figures);
  ASSERT_EQ(clock.code, 0) << clock.out;
  EXPECT_NE(clock.out.find("\nSeed from the clock: 4710977 (SEED=4710977 repeats this run)\n"),
            std::string::npos)
      << clock.out;
  EXPECT_NE(clock.out.find("\nComputing 20 replicates of 40 items... 10% 20% 30% 40% 50% 60% "
                           "70% 80% 90% 100% Done.\n"),
            std::string::npos);
  // The drawing names the seed but not where it came from. Were the clock mentioned here, the
  // repeated run with seed=4710977 could not give the same bytes.
  const std::string drawing = ReadBytes("DATA.BTR");
  EXPECT_NE(drawing.find("\r\nSupport of its groups from 20 replicates, seed 4710977\r\n"),
            std::string::npos);
  const BootRun seeded = RunFenkboot({"DATA.S00", "20", "seed=4710977"});
  EXPECT_NE(seeded.out.find("\nSeed: 4710977\n"), std::string::npos) << seeded.out;
  EXPECT_EQ(ReadBytes("DATA.BTR"), drawing);
}

// Every refusal: its message, exit code 1, and nothing written but the
// error file that a series with errors leaves, as FENKPC leaves it.
TEST(RunBoot, RefusalsWriteNothing) {
  // One refused command line with the complete console text it must give. errorFile marks the
  // series whose faults are listed in an .ERR file, the one file a refused run may leave.
  struct Case {
    Arguments arguments;
    std::string out;
    bool errorFile;
  };
  const std::string usage =
      "\nUsage:\n"
      "FENKBOOT <first file of a marked series> [replicates] [SEED=n] [--threads N]\n"
      "For example: FENKBOOT MYDATA.S00 1000 SEED=7\n"
      "\n"
      "The series is one that FENKPC reads: .000 (with its .NAM), .S00, .C00 or .G00.\n"
      "Replicates: from 10 to 100000; 1000 when none is given.\n"
      "Without SEED=n (n from 0 to 4294967295) the seed is taken from the clock.\n"
      "--threads N: the replicates run on N threads (1 to 256), else one per core.\n"
      "--outgroup NAME[,NAME...]: the neighbour-joining tree (.BNJ) is rooted on these\n"
      "languages instead of its midpoint.\n"
      "--part K/M: only part K of M equal shares of the replicates (M from 1 to 99),\n"
      "its counts into MYDATA.B01 for part 1, MYDATA.B02 for part 2 ...; needs SEED=n.\n"
      "--combine M: the files of the whole run from the counts of its M parts.\n"
      "--network: also the network of the whole data, as FENKNET builds it, with the\n"
      "support of each split from the same replicates (MYDATA_B.NEX, MYDATA_B.SVG).\n";
  const std::string replicates = "The number of replicates must be from 10 to 100000.\n";
  const std::string seed = "SEED must be a whole number from 0 to 4294967295.\n";
  const std::string part = "--part must be K/M, part K of M parts: M from 1 to 99, K from 1 to M.\n";
  const std::string combine = "--combine must be the number of parts, from 1 to 99.\n";
  const std::string needsSeed = "--part and --combine need SEED=n: every part must draw from the same seed.\n";
  // The text of a run that gets as far as the tree of the whole data, needed where the refusal
  // comes only when the parts are looked for.
  const std::string read = "\nReading the marked series... Done.\n12 items of 5 lists were read from GOOD.S00.\n"
                           "Computing the tree of the whole data... Done.\n";
  // Near misses stand beside plain errors. "many" is no number and gets the usage, while "-50" is
  // taken as a number out of range. "0000000000010" is refused although its value is 10. "1/11"
  // with 10 replicates would leave a part without any. "two" is completed to TWO.000, which has
  // one language too few.
  const std::vector<Case> cases = {
      {{}, usage, false},
      {{"GOOD.S00", "100", "200"}, usage, false},
      {{"GOOD.S00", "SEED=1", "SEED=2"}, usage, false},
      {{"GOOD.S00", "many"}, usage, false},
      {{"--threads", "4"}, usage, false},
      {{"GOOD.S00", "9"}, replicates, false},
      {{"GOOD.S00", "100001"}, replicates, false},
      {{"GOOD.S00", "0000000000010"}, replicates, false},
      {{"GOOD.S00", "-50"}, replicates, false},
      {{"GOOD.S00", "SEED=4294967296"}, seed, false},
      {{"GOOD.S00", "SEED=-1"}, seed, false},
      {{"GOOD.S00", "SEED="}, seed, false},
      {{"GOOD.S00", "--threads", "0"}, "--threads must be followed by a whole number from 1 to 256\n",
       false},
      {{"GOOD.TXT"}, "\nFile extension must be .000, .S00, .C00, or .G00\n", false},
      {{"NONE.S00"}, "\nNONE.S00 not found.\n", false},
      {{"NONAMES"}, "\nFile NONAMES.NAM is missing.\n", false},
      {{"HEADER.S00"},
       "\n1 error(s) found in file header. Exiting...\nErrors are in file HEADER.ERR\n", true},
      {{"ITEMS.S00"},
       "\nReading the marked series... 1 error(s) have been encountered.\n"
       "They are listed in file:\nITEMS.ERR\n",
       true},
      {{"two"},
       "\nReading the marked series... Done.\n"
       "1 item of 2 lists was read from TWO.000.\n"
       "A tree needs at least 3 languages; TWO.000 holds 2.\n",
       false},
      {{"THREE.S00", "--network"},
       "\nReading the marked series... Done.\n"
       "12 items of 3 lists were read from THREE.S00.\n"
       "A network needs at least 4 languages; THREE.S00 holds 3.\n",
       false},
      {{"FEW.S00", "10"},
       "\nReading the marked series... Done.\n"
       "9 items of 5 lists were read from FEW.S00.\n"
       "Support needs at least 10 items to draw from; FEW.S00 holds 9.\n",
       false},
      {{"GOOD.S00", "--outgroup", "L2,L9"},
       "\nReading the marked series... Done.\n12 items of 5 lists were read from GOOD.S00.\n"
       "Computing the tree of the whole data... Done.\n\"L9\" is not the name of a language of GOOD.S00.\n",
       false},
      {{"GOOD.S00", "SEED=1", "--part", "2"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part", "3/2"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part", "0/2"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part", "1/100"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part", "1/-2"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part", "/"}, part, false},
      {{"GOOD.S00", "SEED=1", "--part"}, part, false},
      {{"GOOD.S00", "SEED=1", "--combine", "0"}, combine, false},
      {{"GOOD.S00", "SEED=1", "--combine", "two"}, combine, false},
      {{"GOOD.S00", "--part", "1/2"}, needsSeed, false},
      {{"GOOD.S00", "--combine", "2"}, needsSeed, false},
      {{"GOOD.S00", "SEED=1", "--part", "1/2", "--combine", "2"},
       "A run either computes a part (--part) or combines the parts (--combine), not both.\n", false},
      {{"GOOD.S00", "10", "SEED=1", "--part", "1/11"},
       "10 replicates cannot be shared among 11 parts: each part needs at least one.\n", false},
      {{"GOOD.S00", "10", "SEED=1", "--combine", "2"},
       read + "Seed: 1\nCombining the counts of 2 parts of 10 replicates... \n"
              "Part 1 of 2 is missing: there is no GOOD.B01 here.\n",
       false},
  };
  std::mt19937 random(21);
  const TestSeries good = GrownFamily(random, 5, 12, 0.3);
  TestSeries few = good;
  // Nine items, one below the ten that a draw needs; the languages stay those of the good series.
  few.items.resize(9);
  const TestSeries three = GrownFamily(random, 3, 12, 0.3);
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& word : c.arguments) line += word + " ";
    SCOPED_TRACE(line);
    // Every case starts from the same set of files, written anew, so no case depends on what the
    // one before it did.
    ScratchDir scratch;
    WriteBytes("GOOD.S00", SeriesText(good));
    WriteBytes("GOOD.TXT", SeriesText(good));
    WriteBytes("NONAMES.000", "item #1\r\na\r\n");
    // The first line is "words" where the series in ITEMS.S00 has "characters". This one fails in
    // its header, before any item is read.
    WriteBytes("HEADER.S00", "words\r\n3\r\nA\r\nB\r\nC\r\n");
    // The header is sound, but the item has two marks for three languages, so the error shows only
    // while the items are read.
    WriteBytes("ITEMS.S00", "characters\r\n3\r\nA\r\nB\r\nC\r\nitem a a\r\n");
    WriteBytes("FEW.S00", SeriesText(few));
    WriteBytes("THREE.S00", SeriesText(three));
    WriteBytes("TWO.NAM", "A\r\nB\r\n");
    WriteBytes("TWO.000", "item #1\r\na\r\na\r\n");
    const std::set<std::string> before = FilesHere();
    const BootRun run = RunFenkboot(c.arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, c.out);
    std::set<std::string> after = FilesHere();
    if (c.errorFile) {
      // The name up to its first dot, with .ERR: ITEMS.S00 gives ITEMS.ERR.
      const std::string errors = c.arguments[0].substr(0, c.arguments[0].find('.')) + ".ERR";
      // erase answers 1 only if the name was in the set, so this proves that the error file exists
      // and also takes it out before the sets are compared.
      EXPECT_EQ(after.erase(errors), 1u);
    }
    EXPECT_EQ(after, before);
  }
}

// A later file of the series that is a directory, a FIFO or a device stops
// the run as one that cannot be read does: support drawn from the files
// before it alone would be support for another study.
TEST(RunBoot, ALaterFileOfTheSeriesThatIsNoFileCannotBeRead) {
  std::mt19937 random(23);
  const TestSeries good = GrownFamily(random, 5, 12, 0.3);
  // Kept as functions because each must make its file inside the scratch directory of its own
  // turn. A FIFO without a writer blocks whoever opens it for reading, and /dev/zero never ends,
  // so a program that read them like plain files would hang here and not fail.
  const std::function<void()> specials[] = {
      [] { std::filesystem::create_directory("GOOD.S01"); },
      [] { ASSERT_EQ(::mkfifo("GOOD.S01", 0600), 0); },
      [] { std::filesystem::create_symlink("/dev/zero", "GOOD.S01"); },
  };
  for (std::size_t special = 0; special < std::size(specials); ++special) {
    SCOPED_TRACE("special file " + std::to_string(special));
    ScratchDir scratch;
    WriteBytes("GOOD.S00", SeriesText(good));
    specials[special]();
    const std::set<std::string> before = FilesHere();
    // The failure leaves RunBoot as an exception and not as an exit code. The line after the call
    // is reached only when nothing was thrown, which fails the test.
    try {
      RunFenkboot({"GOOD.S00", "10", "SEED=1"});
      ADD_FAILURE() << "no I/O error";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.number, kAccessDenied);
      EXPECT_EQ(failure.fileName, "GOOD.S01");
    }
    EXPECT_EQ(FilesHere(), before);
  }
}

// A count that will take more than 10 seconds says how long once its first
// hundredth is done and it has run for a second. The clock runs at one step
// a hundredth of the replicates: it is read when the count starts and then
// once for each count of replicates from the first hundredth on, so the
// count takes a hundred steps.
TEST(RunBoot, ALongCountSaysHowLongItWillTake) {
  struct Case {
    std::int64_t step;  // milliseconds
    const char* line;   // "" for none
  };
  // The unit changes when the rounded figure would pass 100. A step of 995 ms makes 99.5 seconds,
  // shown as 100 seconds, but 1000 ms makes 100 seconds, which is 1.67 minutes, shown as 2
  // minutes. Likewise 59970 ms makes 99.95 minutes, shown as 100, and 60000 ms makes 100 minutes,
  // shown as 2 hours.
  const Case cases[] = {
      {100, ""},  // 10 seconds: not more
      {101, "The replicates will take about 10 seconds.\n"},
      {270, "The replicates will take about 27 seconds.\n"},
      {995, "The replicates will take about 100 seconds.\n"},
      {1000, "The replicates will take about 2 minutes.\n"},
      {59970, "The replicates will take about 100 minutes.\n"},
      {60000, "The replicates will take about 2 hours.\n"},
  };
  ScratchDir scratch;
  std::mt19937 random(24);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 5, 12, 0.3)));
  for (const Case& c : cases) {
    for (const char* replicates : {"100", "1000"}) {
      SCOPED_TRACE(std::to_string(c.step) + " ms a step, " + replicates + " replicates");
      // A new Machine for every run, since the clock below counts its own readings and must begin
      // at zero each time.
      Machine machine = MachineWith();
      const std::int64_t hundredth = std::stoll(replicates) / 100;
      machine.steadyMilliseconds = [readings = std::int64_t{0}, step = c.step, hundredth]() mutable {
        // The first reading is the start, at time 0; the next ones stand for hundredth, hundredth
        // + 1 and so on replicates done. With 1000 replicates and a step of 270 ms, the second
        // reading is 10 done at 270 ms, the third 11 done at 297 ms, and the last 1000 done at
        // 27000 ms.
        const std::int64_t done = readings == 0 ? 0 : hundredth + readings - 1;
        ++readings;
        // The product is at most 60000 * 1000, or 60 million, so it fits in 32 bits. Larger steps
        // or many more replicates in the cases would need this looked at again.
        return std::int64_t{RoundHalfAway(static_cast<std::int32_t>(step * done), static_cast<std::int32_t>(hundredth))};
      };
      TestConsole io;
      ASSERT_EQ(RunBoot({"DATA.S00", replicates, "SEED=1", "--threads", "3"}, machine, io.console), 0);
      const std::string computing = std::string("Computing ") + replicates + " replicates of 12 items...";
      // The forecast breaks the line after "items...", so the percentages then go on at the start
      // of a new line with their leading space. Without a forecast they follow on the same line.
      const std::string expected = computing + (*c.line ? "\n" : "") + c.line +
                                   " 10% 20% 30% 40% 50% 60% 70% 80% 90% 100% Done.\n";
      const std::string out = io.out.str();
      ASSERT_NE(out.find(computing), std::string::npos) << out;
      // The text is compared from "Computing" on, for exactly the expected length, so a forecast
      // that should not be there shifts the percentages and fails.
      EXPECT_EQ(out.substr(out.find(computing), expected.size()), expected);
    }
  }
}

// A first hundredth that took long only because the count was starting (its
// threads, a busy machine) foretells nothing when the whole count ends within
// a second: here the first 1 % takes 150 ms and the rest no time at all.
TEST(RunBoot, ASlowStartOfAShortCountForetellsNothing) {
  ScratchDir scratch;
  std::mt19937 random(24);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 5, 12, 0.3)));
  Machine machine = MachineWith();
  // The first reading is 0 and every later one 150 ms. Judged by its first hundredth alone, the
  // count would take 100 * 150 ms = 15 seconds, enough for a forecast; but the clock never reaches
  // a full second, so none may come.
  machine.steadyMilliseconds = [readings = 0]() mutable { return readings++ == 0 ? std::int64_t{0} : std::int64_t{150}; };
  TestConsole io;
  ASSERT_EQ(RunBoot({"DATA.S00", "1000", "SEED=1", "--threads", "3"}, machine, io.console), 0);
  EXPECT_EQ(io.out.str().find("will take"), std::string::npos) << io.out.str();
}

TEST(RunBoot, SaysWhatItReadAndWarnsOfAFileAGapLeftOut) {
  ScratchDir scratch;
  std::mt19937 random(23);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 4, 20, 0.3)));
  // DATA.S01 is left out on purpose. The item has the right four marks, so the gap is the only
  // reason for not reading this file, and the run still succeeds with the 20 items of DATA.S00.
  WriteBytes("DATA.S02", "item a a a a\r\n");
  const BootRun run = RunFenkboot({"data.s00", "10", "SEED=3"});
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string start =
      "\nReading the marked series... Done.\n"
      "20 items of 4 lists were read from DATA.S00.\n"
      "DATA.S02 was not read: DATA.S01 is missing, and a series ends at its first missing file.\n"
      "Computing the tree of the whole data... Done.\n";
  EXPECT_EQ(run.out.substr(0, start.size()), start);
}

TEST(RunBoot, ACleanRunLeavesTheErrorFileOfAnotherProgram) {
  ScratchDir scratch;
  std::mt19937 random(24);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 4, 20, 0.3)));
  // Another program's text under the name that FENKBOOT would use for its own errors. It must
  // survive a clean run byte for byte.
  const std::string similarities = "GHOST not found\r\nBETA.VOC is short: 4 items.\r\n";
  WriteBytes("DATA.ERR", similarities);
  ASSERT_EQ(RunFenkboot({"data.s00", "10", "SEED=3"}).code, 0);
  EXPECT_EQ(ReadBytes("DATA.ERR"), similarities);
  // The same name, but now the text has the form of a marked series' own error list. A clean run
  // removes it, since it would report faults that the series no longer has. Together the two
  // halves show that the content decides, not the name.
  WriteBytes("DATA.ERR", "Line 7: item abc\r\n  too few cognate groups (2) for previous item.\r\n");
  ASSERT_EQ(RunFenkboot({"data.s00", "10", "SEED=3"}).code, 0);
  EXPECT_FALSE(std::filesystem::exists("DATA.ERR"));
}

TEST(RunBoot, TheConsoleOfARun) {
  ScratchDir scratch;
  std::mt19937 random(22);
  std::filesystem::create_directory("lists");
  WriteBytes("lists/DATA.S00", SeriesText(GrownFamily(random, 8, 30, 0.3)));
  // The directory is printed as it was typed, while the file name appears in capitals, as it
  // stands on disk.
  const BootRun run = RunFenkboot({"lists/data.s00", "10", "SEED=3"});
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string start =
      "\nReading the marked series... Done.\n"
      "30 items of 8 lists were read from lists/DATA.S00.\n"
      "Computing the tree of the whole data... Done.\n"
      "Seed: 3\n"
      "Computing 10 replicates of 30 items... 10% 20% 30% 40% 50% 60% 70% 80% 90% 100% Done.\n"
      "\n";
  const std::string end =
      "\n"
      "                  The tree with its support is in DATA.BTR\n"
      "             The same tree in Newick format is in DATA.BNW\n"
      "The neighbour-joining tree with its support is in DATA.BNJ\n"
      "\n"
      "For the percentages, and the tree with the percentages it predicts:\n"
      "  FENKPC lists/DATA.S00\n"
      "  FENKTREE DATA\n"
      "\n";
  // Between the two pieces stands the part of the text that is not compared here. The check also
  // keeps the subtraction below from wrapping round, as sizes are unsigned.
  ASSERT_GT(run.out.size(), start.size() + end.size());
  EXPECT_EQ(run.out.substr(0, start.size()), start);
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  // The files beside the program's current directory, as FENKPC's .PC.
  for (const char* file : {"DATA.BTR", "DATA.BNW", "DATA.BNJ"}) {
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  const std::vector<std::string> drawing = LinesOf("DATA.BTR");
  // Stops the test before the fixed indexes and the second line from the end are used on a file
  // that is too short.
  ASSERT_GE(drawing.size(), 8u + 6u);
  EXPECT_EQ(drawing[1], "Tree reconstructed from the cognate percentages of lists/DATA.S00");
  EXPECT_EQ(drawing[2], "Support of its groups from 10 replicates, seed 3");
  EXPECT_EQ(drawing[drawing.size() - 2], "(Figures on branches are words retained per 1000)");
  EXPECT_EQ(drawing.back(),
            "(Figures in parentheses: the percentage of the replicates that hold the group)");
}

TEST(RunBoot, AnOutgroupRootsTheNeighbourJoiningTreeOnly) {
  ScratchDir scratch;
  std::mt19937 random(23);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 8, 300, 0.15)));
  ASSERT_EQ(RunFenkboot({"DATA.S00", "20", "SEED=5"}).code, 0);
  const std::string drawing = ReadBytes("DATA.BTR");
  const std::string newick = ReadBytes("DATA.BNW");
  const std::string midpoint = ReadBytes("DATA.BNJ");
  // Same replicates and same seed as the run before, so the outgroup is the only thing that can
  // change a file.
  const BootRun rooted = RunFenkboot({"DATA.S00", "20", "SEED=5", "--outgroup", "L8"});
  ASSERT_EQ(rooted.code, 0) << rooted.out;
  EXPECT_EQ(ReadBytes("DATA.BTR"), drawing);
  EXPECT_EQ(ReadBytes("DATA.BNW"), newick);
  const std::string joining = ReadBytes("DATA.BNJ");
  EXPECT_NE(joining, midpoint);
  // L8 alone on one side of the root, the last of its two groups: the
  // comma before it stands within the root's parentheses only.
  const std::size_t comma = joining.rfind(",L8:");
  ASSERT_NE(comma, std::string::npos) << joining;
  const std::string before = joining.substr(0, comma);
  // Opened minus closed parentheses give the depth at the comma. In "((A:1,B:1):1,L8:2);" two are
  // open and one closed before it, so the depth is 1; in "(A:1,(B:1,L8:1):1);" it is 2, because L8
  // is grouped with B and not alone beside the root.
  EXPECT_EQ(std::count(before.begin(), before.end(), '(') - std::count(before.begin(), before.end(), ')'), 1)
      << joining;
}

// A part says what it computed and how its parts are combined; the run
// that combines them says so in place of computing, and writes what one run
// writes.
TEST(RunBoot, TheConsoleOfAPartAndOfCombining) {
  ScratchDir scratch;
  std::mt19937 random(23);
  std::filesystem::create_directory("lists");
  WriteBytes("lists/DATA.S00", SeriesText(GrownFamily(random, 8, 30, 0.3)));
  const std::string start =
      "\nReading the marked series... Done.\n"
      "30 items of 8 lists were read from lists/DATA.S00.\n"
      "Computing the tree of the whole data... Done.\n"
      "Seed: 3\n";
  // Eleven replicates do not divide evenly by two, so the parts must take 5 and 6 of them without
  // losing or repeating one.
  const BootRun one = RunFenkboot({"lists/data.s00", "11", "SEED=3", "--outgroup", "L1,L2"});
  ASSERT_EQ(one.code, 0) << one.out;
  std::map<std::string, std::string> files;
  for (const char* file : {"DATA.BTR", "DATA.BNW", "DATA.BNJ"}) {
    files[file] = ReadBytes(file);
    // Removed so that the comparison at the end can only read files written by the combining run.
    std::filesystem::remove(file);
  }
  for (int part = 1; part <= 2; ++part) {
    SCOPED_TRACE(part);
    const BootRun run = RunFenkboot({"lists/data.s00", "11", "SEED=3", "--part", std::to_string(part) + "/2",
                                     "--outgroup", "L1,L2"});
    ASSERT_EQ(run.code, 0) << run.out;
    // The command offered at the end must repeat the outgroup, because the parts hold counts only
    // and the rooting is done when the files are written.
    EXPECT_EQ(run.out, start + (part == 1 ? "Computing part 1 of 2: replicates 1 to 5 of 11, of 30 items..."
                                          : "Computing part 2 of 2: replicates 6 to 11 of 11, of 30 items...") +
                           " 10% 20% 30% 40% 50% 60% 70% 80% 90% 100% Done.\n"
                           "\n"
                           "The counts of part " + std::to_string(part) + " of 2 are in DATA.B0" +
                           std::to_string(part) + ".\n"
                           "When every part is done, this writes the files of the whole run:\n"
                           "  FENKBOOT lists/DATA.S00 11 SEED=3 --combine 2 --outgroup L1,L2\n"
                           "\n");
  }
  // A part leaves its counts and nothing else: no tree files, whose support would come from a
  // share of the replicates.
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"lists", "DATA.B01", "DATA.B02"}));
  const BootRun combined = RunFenkboot({"lists/data.s00", "11", "SEED=3", "--combine", "2", "--outgroup", "L1,L2"});
  ASSERT_EQ(combined.code, 0) << combined.out;
  const std::string computing =
      "Computing 11 replicates of 30 items... 10% 20% 30% 40% 50% 60% 70% 80% 90% 100% Done.\n";
  std::string expected = one.out;
  // The text of the single run serves as the model, with only the computing line exchanged. That
  // line must be in it: if it were not found, replace would throw.
  expected.replace(expected.find(computing), computing.size(), "Combining the counts of 2 parts of 11 replicates... Done.\n");
  EXPECT_EQ(combined.out, expected);
  for (const auto& [file, bytes] : files) EXPECT_EQ(ReadBytes(file), bytes) << file;
}

// With the network, the parts carry the counts of its splits: combined,
// they write what one run writes, the network's files too; combined without
// --network they are refused, and nothing is written.
TEST(RunBoot, PartsWithTheNetworkCombineIntoOneRun) {
  ScratchDir scratch;
  std::mt19937 random(24);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 9, 40, 0.3)));
  // Thirteen replicates over three parts again give unequal shares, now with the splits of the
  // network to be added up as well.
  const BootRun one = RunFenkboot({"DATA.S00", "13", "SEED=5", "--network"});
  ASSERT_EQ(one.code, 0) << one.out;
  std::map<std::string, std::string> files;
  for (const char* file : {"DATA.BTR", "DATA.BNW", "DATA.BNJ", "DATA_B.NEX", "DATA_B.SVG"}) {
    files[file] = ReadBytes(file);
    std::filesystem::remove(file);
  }
  for (const char* part : {"1/3", "2/3", "3/3"}) {
    const BootRun run = RunFenkboot({"DATA.S00", "13", "SEED=5", "--part", part, "--network"});
    ASSERT_EQ(run.code, 0) << run.out;
    // The command offered must carry --network, since the parts can only be combined with the same
    // choice they were computed with.
    EXPECT_NE(run.out.find("\n  FENKBOOT DATA.S00 13 SEED=5 --combine 3 --network\n"), std::string::npos) << run.out;
  }
  EXPECT_NE(ReadBytes("DATA.B02").find("\r\nSplits: "), std::string::npos);
  const std::set<std::string> parts = FilesHere();
  const BootRun without = RunFenkboot({"DATA.S00", "13", "SEED=5", "--combine", "3"});
  EXPECT_EQ(without.code, 1);
  EXPECT_NE(without.out.find("\nDATA.B01 holds a part of a run with --network, not without it.\n"), std::string::npos)
      << without.out;
  // Neither a tree file nor a network file may appear after the refusal, and no part may vanish.
  EXPECT_EQ(FilesHere(), parts);
  // Run after the refused attempt and on the same three files, so it also shows that the refusal
  // left the parts fit for use.
  const BootRun combined = RunFenkboot({"DATA.S00", "13", "SEED=5", "--combine", "3", "--network"});
  ASSERT_EQ(combined.code, 0) << combined.out;
  for (const auto& [file, bytes] : files) EXPECT_EQ(ReadBytes(file), bytes) << file;
}
