/*
 * Checks the dating of a tree step by step, from percentages to heights, rates, years and the
 * intervals file, with numbers small enough to follow by hand. The helpers build the inputs:
 * distances from a triangle of percentages, a list of names, a parsed request and a tree of three
 * languages. Requests are read first and then passed through FindCalibrated wherever a test needs
 * the language numbers.
 */
#include "tree/dating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tree/distances.h"
#include "tree/tree_fixtures.h"

namespace {

// The lexical distances of a lower triangle of percentages, languages 1 .. n.
PercentageMatrix DistancesOf(const std::vector<std::vector<int>>& lower) {
  // Row i holds the percentages of language i with the ones before it, so the first row is empty:
  // {{}, {80}, {40, 30}} fills the cells (2,1), (3,1) and (3,2).
  const int n = static_cast<int>(lower.size());
  PercentageMatrix observed(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "%");
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      observed.Cell(i, j) = static_cast<std::int16_t>(lower[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]);
    }
  }
  return LexicalDistances(observed);
}

LanguageNames Names(const std::vector<std::string>& list) {
  LanguageNames names;
  for (std::size_t i = 0; i < list.size(); ++i) names[static_cast<int>(i) + 1] = list[i];
  return names;
}

std::optional<DatingRequest> Read(const Arguments& words, std::string& refusal) {
  return ReadDatingRequest(ReadCommandLine(words, std::vector<OptionSpec>{kDateOptionSpec, kCalibrateOptionSpec}),
                           refusal);
}

// A tree of three languages: (1, 2) against 3.
RootedTree ThreeLanguages() {
  // Node 0 is the root and node 1 joins languages 1 and 2; nodes 2 to 4 are the leaves A, B and C.
  // Parents stand before their children, the order TreeInYears depends on.
  RootedTree tree;
  tree.nodes.resize(5);
  tree.nodes[0].children = {1, 4};
  tree.nodes[1].children = {2, 3};
  for (int k = 2; k <= 4; ++k) {
    tree.nodes[static_cast<std::size_t>(k)].language = k - 1;
    tree.nodes[static_cast<std::size_t>(k)].name = std::string(1, static_cast<char>('A' + k - 2));
  }
  return tree;
}

}  // namespace

TEST(Dating, TheHeightOfABranchingIsHalfTheMeanDistanceAcrossIt) {
  // Percentages 80 (2-1), 40 (3-1), 30 (3-2): distances 223, 916, 1204.
  const PercentageMatrix distances = DistancesOf({{}, {80}, {40, 30}});
  EXPECT_DOUBLE_EQ(*HeightAcross({{1}, {2}}, distances), 111.5);
  // The mean of 916 and 1204 is 1060 and half of it 530; the distance 223 within the first side
  // has no part in it.
  EXPECT_DOUBLE_EQ(*HeightAcross({{1, 2}, {3}}, distances), (916 + 1204) / 2.0 / 2);
  // Three sides: every pair of two of them.
  EXPECT_DOUBLE_EQ(*HeightAcross({{1}, {2}, {3}}, distances), (223 + 916 + 1204) / 3.0 / 2);
}

TEST(Dating, AMissingPercentageIsLeftOutAndNoneMeasuredGivesNoHeight) {
  const PercentageMatrix distances = DistancesOf({{}, {-1}, {40, 30}});
  // The only pair across these sides was not measured, so there is no height at all, which is not
  // the same as a height of 0.
  EXPECT_FALSE(HeightAcross({{1}, {2}}, distances).has_value());
  EXPECT_DOUBLE_EQ(*HeightAcross({{1, 2}, {3}}, distances), (916 + 1204) / 2.0 / 2);
}

TEST(Dating, YearsFollowFromSharedWordsAtTheRate) {
  // Two languages 1000 years apart at 810 share 0.81^2 of their words.
  const double height = -1000 * std::log(0.81 * 0.81) / 2;
  // The height is about 210.7 and ln(1000 / 810) about 0.2107, which brings back the 1000 years.
  EXPECT_NEAR(YearsOfHeight(height, 810), 1000, 1e-9);
  // The same height at two rates: the dates differ by the ratio of the
  // logarithms of the rates.
  EXPECT_NEAR(YearsOfHeight(height, 860) / YearsOfHeight(height, 810), std::log(0.81) / std::log(0.86), 1e-12);
}

TEST(Dating, TheRateFittedToCalibrations) {
  std::vector<Calibration> calibrations(1);
  calibrations[0].years = 1000;
  const double height = -1000 * std::log(0.81);
  // One calibration: the rate that dates its split exactly.
  EXPECT_NEAR(*FittedRate({height}, calibrations), 810, 1e-9);
  // Two: the geometric mean of height over years, so the fitted dates are
  // off by the same factor, one too early and one too late.
  calibrations.resize(2);
  // Ratios of about 0.2107 and 0.1054 have the geometric mean 0.149, a rate of about 861.6. The
  // dates become some 1414 years for 1000 and 2828 for 4000, each off by the square root of 2.
  calibrations[1].years = 4000;
  const double rate = *FittedRate({height, 2 * height}, calibrations);
  const double first = YearsOfHeight(height, rate);
  const double second = YearsOfHeight(2 * height, rate);
  EXPECT_NEAR(first / 1000, 4000 / second, 1e-9);
  EXPECT_GT(first, 1000);
  // A split the distances put at the present gives no rate.
  EXPECT_FALSE(FittedRate({height, 0.0}, calibrations).has_value());
  EXPECT_FALSE(FittedRate({height, std::nullopt}, calibrations).has_value());
}

TEST(Dating, BranchingsTheirSidesAndTheOneThatSeparatesTwoLanguages) {
  const Branchings branchings = BranchingsOf(ThreeLanguages());
  ASSERT_EQ(branchings.sides.size(), 2u);
  EXPECT_EQ(branchings.sides[0], (Sides{{1, 2}, {3}}));
  EXPECT_EQ(branchings.sides[1], (Sides{{1}, {2}}));
  EXPECT_EQ(branchings.nodes, (std::vector<int>{0, 1}));
  // The answer is a position in the list of branchings. Languages 2 and 1 are on one side of the
  // root, so only branching 1 parts them; the larger number given first makes no difference.
  EXPECT_EQ(SeparatingBranching(branchings.sides, 2, 1), 1);
  EXPECT_EQ(SeparatingBranching(branchings.sides, 3, 1), 0);
}

TEST(Dating, TheTreeInYearsHasEveryLeafAtThePresent) {
  const RootedTree tree = ThreeLanguages();
  const Branchings branchings = BranchingsOf(tree);
  Dates dates;
  dates.years = {1500.0, 400.0};
  RootedTree inYears = TreeInYears(tree, branchings, dates);
  // The dates are in the order of the branchings, root first: 1500 - 400 leaves 1100 for the inner
  // branch, while C hangs from the root by the full 1500.
  EXPECT_EQ(NewickText(inYears), "((A:400,B:400):1100,C:1500);");
  // A branching without a date takes the latest date below it.
  dates.years = {std::nullopt, 400.0};
  inYears = TreeInYears(tree, branchings, dates);
  // The root takes 400 from its child, the larger of 400 and C's 0, so the branch between them has
  // length 0 and C is 400 long.
  EXPECT_EQ(NewickText(inYears), "((A:400,B:400):0,C:400);");
}

TEST(Dating, TheRequestOfTheCommandLine) {
  struct Case {
    Arguments words;
    std::string refusal;  // empty: read
  };
  const std::string badRate =
      "--date must be followed by a retention rate from 1 to 999 (thousandths kept per 1000 years)";
  const std::string badCalibration =
      "--calibrate must be followed by \"A,B=YEARS\": two languages of the matrix and the years since "
      "their split, from 1 to 1000000";
  // The rate is tried at both ends of its range and one step beyond each, the years one step
  // beyond. A sign, a decimal point, an absent value, an absent comma and an absent equals sign
  // must each be refused.
  const std::vector<Case> cases = {
      {{"data", "--date", "810"}, ""},
      {{"data", "--date=1"}, ""},
      {{"data", "--date", "999"}, ""},
      {{"data", "--date", "0"}, badRate},
      {{"data", "--date", "1000"}, badRate},
      {{"data", "--date", "-5"}, badRate},
      {{"data", "--date", "81.0"}, badRate},
      {{"data", "--date"}, badRate},
      {{"data", "--calibrate", "A,B=1200"}, ""},
      {{"data", "--calibrate", "A,B=0"}, badCalibration},
      {{"data", "--calibrate", "A,B=1000001"}, badCalibration},
      {{"data", "--calibrate", "AB=1200"}, badCalibration},
      {{"data", "--calibrate", "A,B"}, badCalibration},
      {{"data", "--date", "810", "--calibrate", "A,B=1"},
       "--date and --calibrate cannot be given together: the rate is either given or fitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size() > 1 ? c.words[1] + " " + (c.words.size() > 2 ? c.words[2] : "") : "");
    std::string refusal;
    const std::optional<DatingRequest> request = Read(c.words, refusal);
    // The text and the absence of a request are checked together, as a caller needs both to agree.
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(request.has_value(), c.refusal.empty());
  }
  std::string refusal;
  // With neither option there is no request, and the empty refusal shows that nothing was wrong.
  EXPECT_FALSE(Read({"data"}, refusal).has_value());
  EXPECT_EQ(refusal, "");
}

TEST(Dating, CalibratedLanguagesAreFoundInTheMatrix) {
  const LanguageNames names = Names({"North, Upper", "South", "East"});
  std::string refusal;
  // The first pair holds two commas. Cutting at the first would leave "North", which is not in the
  // list, so the second has to be found.
  DatingRequest request = *Read({"data", "--calibrate", "North, Upper,East=700", "--calibrate", "East,South=300"},
                                refusal);
  EXPECT_EQ(FindCalibrated(request, names, 3, "DATA.PC"), std::nullopt);
  EXPECT_EQ(request.calibrations[0].a, 1);
  EXPECT_EQ(request.calibrations[0].b, 3);
  EXPECT_EQ(request.calibrations[1].first, "East");
  // The key names the same calibrations whatever their order.
  DatingRequest reversed = *Read({"data", "--calibrate", "South,East=300", "--calibrate", "East,North, Upper=700"},
                                 refusal);
  EXPECT_EQ(FindCalibrated(reversed, names, 3, "DATA.PC"), std::nullopt);
  // Sorted by language numbers, and not in the order given: the reversed request lists 300 before
  // 700 and turns both pairs round, yet has the same key.
  EXPECT_EQ(RequestKey(request), "--calibrate 1,3=700 --calibrate 2,3=300");
  EXPECT_EQ(RequestKey(reversed), RequestKey(request));

  DatingRequest unknown = *Read({"data", "--calibrate", "South,West=300"}, refusal);
  EXPECT_EQ(FindCalibrated(unknown, names, 3, "DATA.PC"), "--calibrate: DATA.PC has no language West.");
  DatingRequest one = *Read({"data", "--calibrate", "South,South=300"}, refusal);
  EXPECT_EQ(FindCalibrated(one, names, 3, "DATA.PC"),
            "--calibrate South,South=300: a split needs two different languages.");
}

TEST(Dating, TheIntervalOfTheReplicates) {
  std::vector<float> dates;
  // These are 201 dates, 1000 to 1200, so the interval is at positions 5 and 195. If the NaN added
  // next were counted, there would be 202.
  for (int k = 0; k <= 200; ++k) dates.push_back(static_cast<float>(1000 + k));
  dates.push_back(NAN);  // a replicate without a date
  const Interval interval = *IntervalOf(dates);
  EXPECT_EQ(interval.low, 1005);
  EXPECT_EQ(interval.high, 1195);
  EXPECT_FALSE(IntervalOf({NAN, NAN}).has_value());
}

TEST(Dating, TheFileOfASupportRunReadsBack) {
  ScratchDir scratch;
  BootDates dates;
  dates.heading = "Dates of the branchings over 100 replicates, seed 7";
  dates.key = "--date 810";
  dates.names = {"ALPHA", "BETA", "GAMMA"};
  dates.sides = {{{1, 2}, {3}}, {{1}, {2}}};
  dates.dates = {1350, 350};
  // Fractions on purpose: the file holds whole years, so 1500.6 is written, and later read back,
  // as 1501.
  dates.intervals = {{1200.4, 1500.6}, {300, 410}};
  const std::vector<std::string> lines = BootDatesLines(dates);
  EXPECT_EQ(lines, (std::vector<std::string>{"Dates of the branchings over 100 replicates, seed 7", "--date 810",
                                             "3 languages", "ALPHA", "BETA", "GAMMA", "1 2 / 3: 1350 1200 1501",
                                             "1 / 2: 350 300 410"}));
  auto write = [](const std::vector<std::string>& text) {
    // Binary mode keeps the "\r\n" endings as they are on any platform. Opening the file anew
    // replaces its former content, so each case below stands alone.
    std::ofstream file("DATA.BDT", std::ios::binary);
    for (const std::string& line : text) file << line << "\r\n";
  };
  write(lines);
  const std::optional<BootDates> read = ReadBootDates("DATA.BDT");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->key, dates.key);
  EXPECT_EQ(read->names, dates.names);
  EXPECT_EQ(read->sides, dates.sides);
  EXPECT_EQ(read->dates, dates.dates);
  EXPECT_EQ(read->intervals[0].high, 1501);
  // Files that are not of this kind.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"heading", "--date 810"},
                                             {"heading", "--date 810", "many languages"},
                                             {"heading", "--date 810", "2 languages", "A"},
                                             {"heading", "--date 810", "2 languages", "A", "B", "1 / 3: 1 1 2"},
                                             {"heading", "--date 810", "2 languages", "A", "B", "1 2: 1 1 2"},
                                             {"heading", "--date 810", "2 languages", "A", "B", "1 / 2: 3 5 2"},
                                             {"heading", "--date 810", "2 languages", "A", "B", "1 / 2 1 1 2"},
                                             {"heading", "--date 810", "2 languages", "A", "B", "1 / 2: 1 2"}}) {
    // In turn the files lack the count, have a count that is no number, lack a name, use language
    // 3 of 2, have one side only, have a high bound 2 under a low bound 5, lack the colon, and
    // give two numbers in place of three.
    SCOPED_TRACE(bad.back());
    write(bad);
    EXPECT_FALSE(ReadBootDates("DATA.BDT").has_value());
  }
}

TEST(Dating, CalibrationsThatGiveNoRateAreRefused) {
  // Percentages 99 (2-1), 40 (3-1), 40 (3-2).
  const PercentageMatrix distances = DistancesOf({{}, {99}, {40, 40}});
  // The second branching parts A from B, so its height alone sets the rate in every case here.
  const std::vector<Sides> sides = {{{1, 2}, {3}}, {{1}, {2}}};
  const LanguageNames names = Names({"A", "B", "C"});
  struct Case {
    const char* calibration;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"A,B=700", ""},
      // Words shared by 99 % over a million years: a rate of 999.995.
      {"A,B=1000000", "--calibrate: the calibrations give a retention of 999.995 per 1000 years, outside 1 to 999."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calibration);
    std::string refusal;
    DatingRequest request = *Read({"data", "--calibrate", c.calibration}, refusal);
    ASSERT_EQ(FindCalibrated(request, names, 3, "DATA.PC"), std::nullopt);
    // The distance for 99 % is 10 and the height 5. Over 700 years that gives a rate of about
    // 992.9, which is accepted; over a million years it gives 999.995, above the limit of 999.
    const std::optional<Dates> dates = DateBranchings(sides, distances, request, refusal);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(dates.has_value(), c.refusal.empty());
  }
  // Languages that share every word: their split is at the present.
  const PercentageMatrix same = DistancesOf({{}, {100}, {40, 40}});
  std::string refusal;
  DatingRequest request = *Read({"data", "--calibrate", "A,B=700"}, refusal);
  ASSERT_EQ(FindCalibrated(request, names, 3, "DATA.PC"), std::nullopt);
  // A distance of 0 makes the height 0, which has no logarithm to fit, so the refusal comes from
  // FittedRate and not from the range of rates.
  EXPECT_FALSE(DateBranchings(sides, same, request, refusal).has_value());
  EXPECT_EQ(refusal, "--calibrate: the distances place a calibrated split at the present, so they give no rate.");
}
