/*
 * Checks the fast products of the circular splits against plain sums over pairs and splits, in
 * which Separates and SplitAt stand in for the design matrix.
 */
#include "net/circular_splits.h"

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

TEST(CircularSplits, FastProductsMatchTheDesignMatrix) {
  // Seven positions give 21 splits and 21 pairs, few enough to count every pair for every two
  // splits.
  const int n = 7;
  Numbers numbers(5);
  std::vector<double> weights(static_cast<std::size_t>(CircularSplitCount(n)));
  for (double& w : weights) w = numbers.Uniform(0, 10);
  const SquareTable fast = DistancesOfWeights(n, weights);
  SquareTable y(n);
  for (int p = 0; p < n; ++p) {
    // Both halves are filled because SumsAcrossSplits reads whole rows and relies on symmetry.
    for (int q = p + 1; q < n; ++q) y(p, q) = y(q, p) = numbers.Uniform(0, 10);
  }
  const std::vector<double> across = SumsAcrossSplits(y);
  for (int p = 0; p < n; ++p) {
    for (int q = p + 1; q < n; ++q) {
      double d = 0;
      for (std::int64_t k = 0; k < CircularSplitCount(n); ++k) {
        if (Separates(SplitAt(n, k), p, q)) d += weights[static_cast<std::size_t>(k)];
      }
      EXPECT_NEAR(fast(p, q), d, 1e-9);
    }
  }
  for (std::int64_t k = 0; k < CircularSplitCount(n); ++k) {
    const CircularSplit split = SplitAt(n, k);
    // The numbering must survive the round trip: k = 6 is [2, 2], after the six intervals that
    // begin at 1.
    EXPECT_EQ(SplitIndex(n, split), k);
    double sum = 0;
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) sum += Separates(split, p, q) ? y(p, q) : 0;
    }
    EXPECT_NEAR(across[static_cast<std::size_t>(k)], sum, 1e-9);
    for (std::int64_t l = 0; l < CircularSplitCount(n); ++l) {
      int both = 0;
      for (int p = 0; p < n; ++p) {
        for (int q = p + 1; q < n; ++q) both += Separates(split, p, q) && Separates(SplitAt(n, l), p, q) ? 1 : 0;
      }
      // Exact equality holds here, since these small whole numbers have no rounding in a double.
      EXPECT_EQ(PairsSeparatedByBoth(n, split, SplitAt(n, l)), both);
    }
  }
}

}  // namespace
