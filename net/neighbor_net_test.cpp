/*
 * Builds distances from splits that are known beforehand and expects NeighborNet to give back the
 * same splits and weights. The inputs go from random trees, through random circular splits, to
 * four languages worked by hand. Splits are compared as maps keyed by the side without language 0,
 * so the direction and start of the found order do not matter.
 */
#include "net/neighbor_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "net/delta_score.h"
#include "net/net_fixtures.h"

namespace {

using namespace net_fixtures;

// Extra splits are reported first, one by one, because the size check after them ends the
// function. The weights may differ by a billionth of the scale, for which callers with random
// input pass the largest distance.
void ExpectSameSplits(const std::map<Side, double>& expected, const std::map<Side, double>& found,
                      double scale) {
  for (const auto& [side, weight] : found) {
    if (!expected.contains(side)) ADD_FAILURE() << "extra split of weight " << weight << " size " << side.size();
  }
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [side, weight] : expected) {
    ASSERT_TRUE(found.contains(side)) << "a split is missing";
    EXPECT_NEAR(found.at(side), weight, 1e-9 * scale);
  }
}

TEST(NeighborNet, TreeMetricGivesItsTreeWithItsLengthsAndAFullFit) {
  for (int n : {4, 5, 9, 30, 120}) {
    Numbers numbers(static_cast<std::uint64_t>(n) * 7919);
    const std::map<Side, double> tree = RandomTree(n, numbers, 1, 300);
    const SquareTable d = DistancesOfSplits(n, tree);
    const Network network = NeighborNet(d);
    SCOPED_TRACE(n);
    ExpectSameSplits(tree, SplitsOf(network, n), LargestDistance(d));
    EXPECT_NEAR(network.fitPercent, 100, 1e-9);
    // Many circular orders suit one tree, so the test asks only that every side of a branch be a
    // run on the circle.
    for (const auto& [clade, length] : tree) EXPECT_TRUE(Contiguous(network.order, clade));
  }
}

TEST(NeighborNet, SumOfCircularSplitsIsRecoveredSplitForSplit) {
  for (int n : {5, 8, 12, 25}) {
    Numbers numbers(static_cast<std::uint64_t>(n) * 104729);
    // A circle in a random order, every trivial split and a third of the
    // others, with weights.
    std::vector<int> circle;
    for (int i = 0; i < n; ++i) circle.push_back(i);
    // A shuffle from the end down, drawn from Numbers because the result of std::shuffle may
    // differ between standard libraries.
    for (int i = n - 1; i > 0; --i) std::swap(circle[static_cast<std::size_t>(i)], circle[static_cast<std::size_t>(numbers.Below(i + 1))]);
    std::map<Side, double> splits;
    for (int first = 1; first < n; ++first) {
      for (int last = first; last < n; ++last) {
        // The interval 1 .. n-1 leaves out position 0 alone, so it is the pendant split of the
        // language there. For n = 5 that makes 5 trivial splits among the 10 intervals.
        const bool trivial = first == last || (first == 1 && last == n - 1);
        if (!trivial && numbers.Uniform(0, 1) > 0.33) continue;
        Side side;
        for (int p = first; p <= last; ++p) side.insert(circle[static_cast<std::size_t>(p)]);
        // Language 0 can stand anywhere on the shuffled circle; when it falls inside the interval,
        // the other side names the split.
        splits[Normalized(side, n)] = numbers.Uniform(2, 50);
      }
    }
    const SquareTable d = DistancesOfSplits(n, splits);
    const Network network = NeighborNet(d);
    SCOPED_TRACE(n);
    ExpectSameSplits(splits, SplitsOf(network, n), LargestDistance(d));
    EXPECT_NEAR(network.fitPercent, 100, 1e-9);
  }
}

// Four languages on the circle A B C D with the splits AB|CD of weight 2,
// AD|BC of weight 1, and pendant branches 1, 2, 3, 4:
//   d(A,B) = 1+2+1 = 4   d(A,C) = 1+3+2+1 = 7   d(A,D) = 1+4+2 = 7
//   d(B,C) = 2+3+2 = 7   d(B,D) = 2+4+2+1 = 9   d(C,D) = 3+4+1 = 8.
// The sums of opposite pairs are AB+CD = 12, AD+BC = 14, AC+BD = 16, so
// the quartet's delta is (16 - 14) / (16 - 12) = 0.5.
TEST(NeighborNet, FourLanguagesWorkedByHand) {
  SquareTable d(4);
  const double values[4][4] = {{0, 4, 7, 7}, {4, 0, 7, 9}, {7, 7, 0, 8}, {7, 9, 8, 0}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) d(i, j) = values[i][j];
  }
  const Network network = NeighborNet(d);
  EXPECT_EQ(network.order, (std::vector<int>{0, 1, 2, 3}));
  // A is language 0, so its pendant branch appears as {1, 2, 3}; {2, 3} is AB|CD and {1, 2} is
  // AD|BC.
  const std::map<Side, double> expected = {{{1}, 2}, {{2}, 3}, {{3}, 4}, {{1, 2, 3}, 1},
                                           {{2, 3}, 2}, {{1, 2}, 1}};
  ExpectSameSplits(expected, SplitsOf(network, 4), 1);
  EXPECT_NEAR(network.fitPercent, 100, 1e-12);
  const DeltaScores delta = ComputeDeltaScores(d);
  // Four languages make a single quartet, so the whole and every language share its delta.
  EXPECT_DOUBLE_EQ(delta.whole, 0.5);
  for (double score : delta.ofLanguage) EXPECT_DOUBLE_EQ(score, 0.5);
}

}  // namespace
