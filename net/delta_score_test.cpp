/*
 * Checks ComputeDeltaScores from three sides. A tree metric must score zero, a small table must
 * match a direct count over its quartets, and the thread count must not change a single bit. The
 * generators have fixed seeds, so a failure repeats on the next run.
 */
#include "net/delta_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "net/net_fixtures.h"

namespace {

using namespace net_fixtures;

TEST(DeltaScores, DeltaOfATreeMetricIsZero) {
  Numbers numbers(3);
  const int n = 25;
  const SquareTable d = DistancesOfSplits(n, RandomTree(n, numbers, 1, 100));
  const DeltaScores delta = ComputeDeltaScores(d);
  EXPECT_NEAR(delta.whole, 0, 1e-12);
  ASSERT_EQ(delta.ofLanguage.size(), 25u);
  for (double score : delta.ofLanguage) EXPECT_NEAR(score, 0, 1e-12);
}

TEST(DeltaScores, DeltaOfEachLanguageIsTheMeanOfItsQuartets) {
  Numbers numbers(11);
  const int n = 7;
  SquareTable d(n);
  for (int i = 0; i < n; ++i) {
    // Whole-number distances keep the sums of pairs exact, so ties between them are real ties.
    for (int j = i + 1; j < n; ++j) d(i, j) = d(j, i) = std::round(numbers.Uniform(1, 50));
  }
  std::vector<double> sums(n, 0);
  std::vector<int> counts(n, 0);
  double total = 0;
  int quartets = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      for (int k = j + 1; k < n; ++k) {
        for (int l = k + 1; l < n; ++l) {
          std::vector<double> s = {d(i, j) + d(k, l), d(i, k) + d(j, l), d(i, l) + d(j, k)};
          std::sort(s.begin(), s.end());
          // Sums 10, 13, 15 give (15 - 13) / (15 - 10) = 0.4; three equal sums would divide 0 by
          // 0, hence the test.
          const double delta = s[2] > s[0] ? (s[2] - s[1]) / (s[2] - s[0]) : 0;
          total += delta;
          ++quartets;
          for (int x : {i, j, k, l}) {
            sums[static_cast<std::size_t>(x)] += delta;
            ++counts[static_cast<std::size_t>(x)];
          }
        }
      }
    }
  }
  const DeltaScores delta = ComputeDeltaScores(d);
  EXPECT_NEAR(delta.whole, total / quartets, 1e-12);
  // Of the 35 quartets of 7 languages, each language is in 20.
  for (int x = 0; x < n; ++x) EXPECT_NEAR(delta.ofLanguage[static_cast<std::size_t>(x)], sums[static_cast<std::size_t>(x)] / counts[static_cast<std::size_t>(x)], 1e-12);
}

// The quartets are shared among threads in fixed groups: the same scores,
// bit for bit, on any number of them.
TEST(DeltaScore, SameScoresOnAnyNumberOfThreads) {
  const int n = 70;
  SquareTable d(n);
  std::uint64_t state = 3;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      // The shift leaves 24 bits, which a double holds exactly.
      d(i, j) = d(j, i) = static_cast<double>(state >> 40);
    }
  }
  const DeltaScores alone = ComputeDeltaScores(d, 1);
  // 100 threads are more than the 70 languages.
  for (int threads : {2, 3, 16, 100}) {
    const DeltaScores shared = ComputeDeltaScores(d, threads);
    // Compared exactly, since floating-point sums depend on how their terms are grouped.
    EXPECT_EQ(shared.whole, alone.whole) << threads;
    EXPECT_EQ(shared.ofLanguage, alone.ofLanguage) << threads;
  }
}

}  // namespace
