#include "net/split_weights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "net/circular_order.h"
#include "net/circular_splits.h"
#include "net/net_fixtures.h"

namespace {

using namespace net_fixtures;

// Distances that no weights fit exactly: whichever order the agglomeration
// picks, its weights are the optimum.
TEST(SplitWeights, WeightsMeetTheOptimalityConditions) {
  for (int n : {4, 6, 10, 40, 100}) {
    Numbers numbers(static_cast<std::uint64_t>(n) * 31);
    // Noisy distances of a tree: not circular, so the fit is not exact and
    // many splits are held at 0.
    const std::map<Side, double> tree = RandomTree(n, numbers, 10, 400);
    SquareTable d = DistancesOfSplits(n, tree);
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) d(i, j) = d(j, i) = std::round(d(i, j) * numbers.Uniform(0.6, 1.4));
    }
    const std::vector<int> order = CircularOrder(d);
    const SquareTable byPosition = ByPosition(d, order);
    const FittedSplits fitted = FitSplitWeights(byPosition);
    SCOPED_TRACE(n);
    EXPECT_LT(OptimalityViolation(byPosition, fitted.weights), 1e-9);
    EXPECT_LT(fitted.fitPercent, 100);
  }
}

// The least squares on a subset of the splits, by Gaussian elimination on
// the normal equations, and its sum of squares.
double SubsetOptimum(const SquareTable& byPosition, const std::vector<std::int64_t>& subset,
                     std::vector<double>& weights) {
  const int n = byPosition.size;
  const std::size_t m = subset.size();
  std::vector<std::vector<double>> system(m, std::vector<double>(m + 1, 0));
  for (std::size_t i = 0; i < m; ++i) {
    const CircularSplit a = SplitAt(n, subset[i]);
    for (std::size_t k = 0; k < m; ++k) system[i][k] = PairsSeparatedByBoth(n, a, SplitAt(n, subset[k]));
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) system[i][m] += Separates(a, p, q) ? byPosition(p, q) : 0;
    }
  }
  for (std::size_t c = 0; c < m; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c; r < m; ++r) {
      if (std::abs(system[r][c]) > std::abs(system[pivot][c])) pivot = r;
    }
    std::swap(system[c], system[pivot]);
    for (std::size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      const double factor = system[r][c] / system[c][c];
      for (std::size_t k = c; k <= m; ++k) system[r][k] -= factor * system[c][k];
    }
  }
  weights.assign(static_cast<std::size_t>(CircularSplitCount(n)), 0);
  for (std::size_t i = 0; i < m; ++i) weights[static_cast<std::size_t>(subset[i])] = system[i][m] / system[i][i];
  const SquareTable fitted = DistancesOfWeights(n, weights);
  double squares = 0;
  for (int p = 0; p < n; ++p) {
    for (int q = p + 1; q < n; ++q) squares += std::pow(byPosition(p, q) - fitted(p, q), 2);
  }
  return squares;
}

TEST(SplitWeights, WeightsAreTheBestOfEveryNonNegativeSolutionOnFivePositions) {
  // Five positions have ten circular splits: every subset's least squares,
  // where all its weights are positive, is a candidate; the method's
  // weights must match the best of them.
  const int n = 5;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Numbers numbers(seed);
    SquareTable byPosition(n);
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) byPosition(p, q) = byPosition(q, p) = numbers.Uniform(100, 3000);
    }
    double best = -1;
    std::vector<double> bestWeights;
    for (int mask = 0; mask < 1 << 10; ++mask) {
      std::vector<std::int64_t> subset;
      for (int k = 0; k < 10; ++k) {
        if (mask & (1 << k)) subset.push_back(k);
      }
      std::vector<double> weights;
      const double squares = SubsetOptimum(byPosition, subset, weights);
      if (std::any_of(weights.begin(), weights.end(), [](double w) { return w < 0; })) continue;
      if (best < 0 || squares < best) {
        best = squares;
        bestWeights = weights;
      }
    }
    const FittedSplits fitted = FitSplitWeights(byPosition);
    SCOPED_TRACE(seed);
    for (std::size_t k = 0; k < bestWeights.size(); ++k) EXPECT_NEAR(fitted.weights[k], bestWeights[k], 1e-7);
    EXPECT_LT(OptimalityViolation(byPosition, fitted.weights), 1e-9);
  }
}

}  // namespace
