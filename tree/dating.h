// Dates of the branchings of a reconstructed tree, in years before present
// (glottochronology).
//
// Two languages that parted t years ago have each kept a word of their
// common ancestor with the probability r^(t/1000), r the retention per 1000
// years, so they share the fraction p = r^(2t/1000) of their words, and
// their lexical distance (tree/distances.h, thousandths of a natural
// logarithm) is 1000 ln(1/p) = 2t ln(1/r). Half of it is the height of their
// split above the present: t = height / ln(1/r). The tree's distances from
// ancestors split each pair's distance into the two languages' ways up to
// their common ancestor, and the two halves add up to the distance; the
// times of splits count down from the root, whose height is only estimated.
// So the height of a branching is taken straight from the distances: the
// mean, over every pair of languages on two different sides of it, of half
// their distance. A pair whose percentage is missing says nothing and is
// left out.
//
// The one rate is either given (--date RATE, thousandths per 1000 years) or
// fitted to known dates of splits (--calibrate "A,B=YEARS", repeatable): the
// rate whose dates of those splits are nearest the given ones by least
// squares on the logarithms, a geometric mean of height over years.
//
// A support run (FENKBOOT) with the same option dates the branchings of its
// whole data's tree in every replicate and writes the 95 % interval of each
// date into a file of its own (.BDT), which the tree program reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "platform/command_line.h"
#include "tree/rooted_tree.h"

inline constexpr std::string_view kDateOption = "--date";
inline constexpr std::string_view kCalibrateOption = "--calibrate";
inline constexpr OptionSpec kDateOptionSpec = {kDateOption, true};
inline constexpr OptionSpec kCalibrateOptionSpec = {kCalibrateOption, true};
inline constexpr const char* kDatesFile = ".DAT";       // the dates of the branchings
inline constexpr const char* kDatedNewickFile = ".DNW";  // the tree in years, Newick
inline constexpr const char* kBootDatesFile = ".BDT";   // the intervals of a support run

// A known split: languages a and b (1 .. n) parted `years` before present.
struct Calibration {
  std::string pair;    // "A,B" as given
  std::string first;   // A and B, once found in the matrix
  std::string second;
  std::int32_t years = 0;
  int a = 0;  // found in the matrix
  int b = 0;
};

// What the command line asks: a rate, or the calibrations to fit it to.
struct DatingRequest {
  std::int32_t rate = 0;  // 1 .. 999 when given
  std::vector<Calibration> calibrations;
};

// Reads --date and --calibrate. Nothing when neither is given; else the
// request, or `refusal` set to the console line that refuses it.
std::optional<DatingRequest> ReadDatingRequest(const CommandLine& line, std::string& refusal);

// Finds the calibrations' languages among names 1 .. n. Answers the
// refusal when a name is not there or both name one language.
std::optional<std::string> FindCalibrated(DatingRequest& request, const LanguageNames& names,
                                          int n, const std::string& matrixFile);

// The option as a text that names it whatever the order of the
// calibrations and of their languages: "--date 810", "--calibrate 1,4=2500".
std::string RequestKey(const DatingRequest& request);

// The languages on each side of a branching, each side in the drawing's
// order.
using Sides = std::vector<std::vector<int>>;

// The branchings of a rooted tree (its inner nodes, in its order) and the
// node each is.
struct Branchings {
  std::vector<Sides> sides;
  std::vector<int> nodes;
};
Branchings BranchingsOf(const RootedTree& tree);

// Half the mean lexical distance of the pairs across the sides whose
// percentage was measured; nothing when none was.
std::optional<double> HeightAcross(const Sides& sides, const PercentageMatrix& distances);

// The years of a height at a retention rate, thousandths per 1000 years.
double YearsOfHeight(double height, double rate);

// The rate that dates the calibrated splits best: heights[k] is the height
// of the split of calibration k. Nothing when a height is missing or not
// above 0.
std::optional<double> FittedRate(const std::vector<std::optional<double>>& heights,
                                 const std::vector<Calibration>& calibrations);

// The branching that separates languages a and b: the last one in the
// tree's order whose sides hold both, on different sides.
int SeparatingBranching(const std::vector<Sides>& sides, int a, int b);

// The dates of the branchings in years (nothing where a height is missing),
// and the rate used. Nothing, with `refusal` set to the console line, when
// the calibrations give no rate from 1 to 999: a calibrated split that the
// distances do not place above the present, or dates that no such rate
// reaches.
struct Dates {
  double rate = 0;
  std::vector<std::optional<double>> years;
  std::vector<std::optional<double>> calibratedYears;  // of calibration k, fitted
};
std::optional<Dates> DateBranchings(const std::vector<Sides>& sides, const PercentageMatrix& distances,
                                    const DatingRequest& request, std::string& refusal);

// The tree with its lengths in years: every leaf at the present, every inner
// node at its date (a branching without one at the latest date below it).
RootedTree TreeInYears(const RootedTree& tree, const Branchings& branchings, const Dates& dates);

// The 95 % interval of a date over the replicates.
struct Interval {
  double low = 0;
  double high = 0;
};
// From the dates of the replicates where there was one; nothing when there
// was none.
std::optional<Interval> IntervalOf(std::vector<float> dates);

// The file of a support run's intervals, the lines as written:
//   FENKBOOT: dates of the branchings over 1000 replicates, seed 7
//   --date 810
//   6 languages
//   ALPHA               (one line per language, as the matrix names them)
//   ...
//   1 2 3 / 4 5 6: 3012 2810 3204
// (the languages of each side by their numbers, then the date of the whole
// data and the interval, in whole years: a tree of the same percentages
// dates the branching alike).
struct BootDates {
  std::string heading;               // its first line
  std::string key;                   // RequestKey of the option
  std::vector<std::string> names;    // languages 1 .. n
  std::vector<Sides> sides;
  std::vector<std::int32_t> dates;   // of the whole data
  std::vector<Interval> intervals;
};
std::vector<std::string> BootDatesLines(const BootDates& dates);
// Nothing for a file that is not one of these.
std::optional<BootDates> ReadBootDates(const std::string& fileName);
