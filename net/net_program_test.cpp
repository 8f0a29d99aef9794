#include "net/net_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "sim/sim_program.h"
#include "tests/support/matrix_text.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"
#include "tree/distances.h"

namespace {

ProgramRun RunFenknet(const Arguments& arguments) { return RunDriver(RunNet, arguments); }

std::set<std::string> FilesHere() {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files.insert(entry.path().filename().string());
  }
  return files;
}

const std::vector<std::string> kFive = {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON"};
const std::vector<std::vector<int>> kFiveLower = {{}, {80}, {60, 62}, {40, 41, 45}, {38, 42, 44, 70}};

TEST(RunNet, WritesTheNetworkAndTellsItsFigures) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", MatrixText(kFive, kFiveLower));
  const ProgramRun run = RunFenknet({"data"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC", "DATA_.NEX", "DATA_.SVG"}));
  const std::string expectedStart =
      "\n\nComputing lexical distances... Done.\n"
      "Computing the circular order... Done.\n"
      "Computing the weights of the circular splits... Done.\n"
      "Computing delta scores... Done.\n"
      "Writing the network... Done.\n\n";
  EXPECT_EQ(run.out.substr(0, expectedStart.size()), expectedStart);
  EXPECT_NE(run.out.find("\nSplits of positive weight: "), std::string::npos);
  EXPECT_NE(run.out.find(" (of 10 circular splits)\nLeast-squares fit: "), std::string::npos);
  EXPECT_NE(run.out.find("\nDelta score of the whole: 0."), std::string::npos);
  EXPECT_NE(run.out.find("\nLeast tree-like languages (delta score):\n  0."), std::string::npos);
  const std::string expectedEnd =
      "\n     The network in NEXUS format is in DATA_.NEX\n"
      "      A picture of the network is in DATA_.SVG\n\n";
  EXPECT_EQ(run.out.substr(run.out.size() - expectedEnd.size()), expectedEnd);
  // Four names and a fifth are listed, the five least tree-like.
  std::smatch listed;
  const std::string out = run.out;
  const std::regex line("\n  0\\.[0-9]{4}  [A-Z]+");
  EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), line), std::sregex_iterator()), 5);

  const std::string nexus = ReadBytes("DATA_.NEX");
  EXPECT_EQ(nexus.substr(0, 8), "#NEXUS\r\n");
  EXPECT_NE(nexus.find("BEGIN TAXA;\r\nDIMENSIONS ntax=5;\r\nTAXLABELS\r\n[1] ALPHA\r\n[2] BETA\r\n"), std::string::npos);
  EXPECT_NE(nexus.find("\r\nFORMAT labels=no weights=yes confidences=no intervals=no;\r\nPROPERTIES fit="),
            std::string::npos);
  EXPECT_NE(nexus.find(" cyclic;\r\nCYCLE 1 "), std::string::npos);
  const std::string svg = ReadBytes("DATA_.SVG");
  EXPECT_EQ(svg.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  for (const std::string& name : kFive) EXPECT_NE(svg.find(">" + name + "</text>"), std::string::npos);
}

TEST(RunNet, ItsFilesStandBesideTheTreesAndTheStudysForTheOtherTools) {
  EXPECT_EQ(NetworkStem("study/", "DATA"), "study/DATA_");
  EXPECT_EQ(NetworkStem("", "WALWORTH"), "WALWORT_");
  EXPECT_EQ(NetworkStem("", "DEMO$"), "DEMO$_");
  ScratchDir scratch;
  WriteBytes("DATA.PC", MatrixText(kFive, kFiveLower));
  WriteBytes("DATA.SVG", "the tree's picture");
  WriteBytes("DATA.NEX", "the study for the other tools");
  EXPECT_EQ(RunFenknet({"data"}).exitCode, 0);
  EXPECT_EQ(ReadBytes("DATA.SVG"), "the tree's picture");
  EXPECT_EQ(ReadBytes("DATA.NEX"), "the study for the other tools");
}

TEST(RunNet, ALppInputAndADirectoryStayInTheNames) {
  ScratchDir scratch;
  WriteBytes("study/LONGNAME.LPP", MatrixText(kFive, kFiveLower));
  const ProgramRun run = RunFenknet({"study/longname.lpp"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(Exists("study/LONGNAM_.NEX"));
  EXPECT_TRUE(Exists("study/LONGNAM_.SVG"));
  EXPECT_NE(run.out.find("is in study/LONGNAM_.SVG\n"), std::string::npos);
  EXPECT_NE(ReadBytes("study/LONGNAM_.NEX").find("from lexicophonological percentages in study/LONGNAME.LPP"),
            std::string::npos);
}

TEST(RunNet, RefusesWhatItCannotBuildANetworkFrom) {
  struct Case {
    Arguments arguments;
    std::string file;      // written before the run, when not empty
    std::string contents;
    std::string ending;    // of what the run prints
  };
  const std::string usage =
      "\n\n\n\nUsage:\nFENKNET <file of percentages>\nFor example: FENKNET MYDATA.PC\n\n"
      "The filename extension must be .PC, .LPP or none.\nIf no extension is given, .PC will be used\n";
  const std::vector<Case> cases = {
      {{}, "", "", usage},
      {{"a", "b"}, "", "", usage},
      {{"data.txt"}, "", "", "DATA.TXT: extension must be .PC (or none) or .LPP\n"},
      {{"data"}, "", "", "DATA.PC not found.\n"},
      {{"data"}, "DATA.PC", MatrixText({"A", "B", "C"}, {{}, {50}, {40, 60}}),
       "DATA.PC: a network needs at least 4 languages, the file holds 3.\n"},
      {{"data"}, "DATA.PC", "10002 lists\r\n%\r\nA\r\n",
       "DATA.PC: at most 10001 languages can be processed, the file holds 10002.\n"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    if (!c.file.empty()) WriteBytes(c.file, c.contents);
    const ProgramRun run = RunFenknet(c.arguments);
    SCOPED_TRACE(c.ending);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_GE(run.out.size(), c.ending.size());
    EXPECT_EQ(run.out.substr(run.out.size() - c.ending.size()), c.ending);
    EXPECT_EQ(FilesHere().size(), c.file.empty() ? 0u : 1u);
  }
}

TEST(RunNet, AnUnreadableValueIsTheIoErrorAndWritesNothing) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", "4 lists\r\n%\r\nA\r\n2 B\r\n  50\r\n3 C\r\n  4x  50\r\n4 D\r\n  10  20  30\r\n");
  const ProgramRun run = RunFenknet({"data"});
  EXPECT_EQ(run.exitCode, 106);
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"DATA.PC"}));
}

TEST(RunNet, AFullDiskLeavesTheEarlierFiles) {
  SmallDisk disk(64);
  SKIP_UNLESS_MOUNTED(disk);
  WriteBytes("DATA.PC", MatrixText(kFive, kFiveLower));
  WriteBytes("DATA_.NEX", "earlier");
  // Room for the NEXUS file, not for the picture too.
  disk.LeaveFree(1536);
  const ProgramRun run = RunFenknet({"data"});
  EXPECT_EQ(run.exitCode, 101) << run.out;
  EXPECT_EQ(ReadBytes("DATA_.NEX"), "earlier");
  EXPECT_FALSE(Exists("DATA_.SVG"));
}

// The distances the program builds its network from are the tree's own:
// a missing pair (-1) is 7000 apart, as in the tree's first stage.
TEST(RunNet, AMissingPairIsAsFarAsForTheTree) {
  EXPECT_EQ(DistanceOfPercent(-1), 7000);
  ScratchDir scratch;
  WriteBytes("DATA.PC", MatrixText(kFive, {{}, {80}, {60, 62}, {40, -1, 45}, {38, 42, 44, 70}}));
  const ProgramRun run = RunFenknet({"data"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

// A family of eight simulated twice from the same seed, with and without
// one strong borrowing: Fenn (6) takes 40 % of its words from Corra (3).
constexpr char kFamily[] =
    "ITEMS=600 RETENTION=85% LOG=SHORT SEED=11\r\n"
    "Eight languages in two halves\r\n"
    "    Atar ------1000:------2000:------3000:\r\n"
    "    Bemi ----------'          |          |\r\n"
    "   Corra ------1000:----------'          |\r\n"
    "   Dunel ----------'                     |\r\n"
    "     Esk ------1000:------2000:----------'\r\n"
    "    Fenn ----------'          |\r\n"
    "    Gadu ------1000:----------'\r\n"
    "   Hollo ----------'\r\n";
constexpr char kBorrowing[] = "500 Fenn Corra 40%\r\n";

// The splits of the family's tree, by language numbers 1 .. 8, each as its
// side without Atar: the leaves, then Atar and Bemi, Corra and Dunel, the
// four of each half, Esk and Fenn, Gadu and Hollo.
const std::set<std::set<int>> kTreeSplits = {
    {2}, {3}, {4}, {5}, {6}, {7}, {8}, {2, 3, 4, 5, 6, 7, 8},
    {3, 4, 5, 6, 7, 8}, {3, 4}, {5, 6, 7, 8}, {5, 6}, {7, 8}};

// The splits of a NEXUS file that FENKNET wrote, each side with its weight.
std::map<std::set<int>, double> NexusSplits(const std::string& nexus) {
  std::map<std::set<int>, double> splits;
  const std::size_t matrix = nexus.find("MATRIX\r\n");
  if (matrix == std::string::npos) return splits;
  std::size_t at = matrix + 8;
  while (nexus.compare(at, 1, ";") != 0) {
    const std::size_t end = nexus.find(",\r\n", at);
    if (end == std::string::npos) break;
    const std::size_t bracket = nexus.find(']', at);
    std::istringstream line(nexus.substr(bracket + 1, end - bracket - 1));
    double weight = 0;
    line >> weight;
    std::set<int> side;
    for (int language; line >> language;) side.insert(language);
    splits[side] = weight;
    at = end + 3;
  }
  return splits;
}

// The heaviest split of the network that is no split of the tree, among
// those that put the two languages on one side (all of them when either is 0).
double HeaviestForeignSplit(const std::map<std::set<int>, double>& splits, int one = 0, int other = 0) {
  double heaviest = 0;
  for (const auto& [side, weight] : splits) {
    if (kTreeSplits.contains(side)) continue;
    if (one != 0 && side.contains(one) != side.contains(other)) continue;
    heaviest = std::max(heaviest, weight);
  }
  return heaviest;
}

TEST(RunNet, AStrongBorrowingShowsASplitThatJoinsBorrowerAndLender) {
  std::map<std::set<int>, double> without;
  std::map<std::set<int>, double> with;
  for (const bool borrowing : {false, true}) {
    ScratchDir scratch;
    WriteBytes("FAMILY.SIM", std::string(kFamily) + (borrowing ? kBorrowing : ""));
    TestConsole io;
    ASSERT_EQ(RunSim({"family"}, MachineWith(), io.console), 0) << io.out.str();
    const ProgramRun run = RunFenknet({"family$"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    (borrowing ? with : without) = NexusSplits(ReadBytes("FAMILY$_.NEX"));
  }
  // Without the borrowing, the network holds every split of the tree.
  for (const std::set<int>& split : kTreeSplits) {
    EXPECT_TRUE(without.contains(split));
  }
  // The borrowing puts a split that joins Corra and Fenn, and no split of
  // the tree has, above any split that chance alone gives the family.
  const double chance = HeaviestForeignSplit(without);
  const double joining = HeaviestForeignSplit(with, 3, 6);
  EXPECT_GT(joining, 2 * chance) << joining << " " << chance;
}

}  // namespace
