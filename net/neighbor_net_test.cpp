#include "net/neighbor_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "net/circular_order.h"
#include "net/circular_splits.h"
#include "net/delta_score.h"
#include "net/split_weights.h"

namespace {

// A small generator of our own, the same sequence everywhere.
class Numbers {
 public:
  explicit Numbers(std::uint64_t seed) : state_(seed) {}
  double Uniform(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  int Below(int count) { return std::min(count - 1, static_cast<int>(Uniform(0, count))); }

 private:
  std::uint64_t state_;
};

using Side = std::set<int>;

// A split named by its side without language 0.
Side Normalized(const Side& side, int n) {
  if (!side.contains(0)) return side;
  Side other;
  for (int i = 0; i < n; ++i) {
    if (!side.contains(i)) other.insert(i);
  }
  return other;
}

std::map<Side, double> SplitsOf(const Network& network, int n) {
  std::map<Side, double> splits;
  for (const NetworkSplit& split : network.splits) {
    splits[Normalized(Side(split.side.begin(), split.side.end()), n)] = split.weight;
  }
  return splits;
}

SquareTable DistancesOfSplits(int n, const std::map<Side, double>& splits) {
  SquareTable d(n);
  for (const auto& [side, weight] : splits) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (side.contains(i) != side.contains(j)) d(i, j) += weight;
      }
    }
  }
  return d;
}

// A random binary tree on n languages with branch lengths in [low, high):
// its splits (every branch, the leaves' too) and their lengths. The
// languages join in a random order, so clades are not runs of numbers.
std::map<Side, double> RandomTree(int n, Numbers& numbers, double low, double high) {
  std::vector<Side> clades;
  for (int i = 0; i < n; ++i) clades.push_back({i});
  std::map<Side, double> splits;
  while (clades.size() > 2) {
    const int a = numbers.Below(static_cast<int>(clades.size()));
    int b = numbers.Below(static_cast<int>(clades.size()) - 1);
    if (b >= a) ++b;
    for (const Side& clade : {clades[static_cast<std::size_t>(a)], clades[static_cast<std::size_t>(b)]}) {
      splits[Normalized(clade, n)] = numbers.Uniform(low, high);
    }
    Side joined = clades[static_cast<std::size_t>(a)];
    joined.insert(clades[static_cast<std::size_t>(b)].begin(), clades[static_cast<std::size_t>(b)].end());
    clades.erase(clades.begin() + std::max(a, b));
    clades.erase(clades.begin() + std::min(a, b));
    clades.push_back(joined);
  }
  // The last two clades meet on one branch.
  splits[Normalized(clades[0], n)] = numbers.Uniform(low, high);
  return splits;
}

double LargestDistance(const SquareTable& d) {
  return *std::max_element(d.cells.begin(), d.cells.end());
}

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

bool Contiguous(const std::vector<int>& order, const Side& clade) {
  // A run on the circle: the members' positions, once around, change from
  // inside to outside at most twice.
  int changes = 0;
  const std::size_t n = order.size();
  for (std::size_t p = 0; p < n; ++p) {
    if (clade.contains(order[p]) != clade.contains(order[(p + 1) % n])) ++changes;
  }
  return changes <= 2;
}

TEST(NeighborNetTest, TreeMetricGivesItsTreeWithItsLengthsAndAFullFit) {
  for (int n : {4, 5, 9, 30, 120}) {
    Numbers numbers(static_cast<std::uint64_t>(n) * 7919);
    const std::map<Side, double> tree = RandomTree(n, numbers, 1, 300);
    const SquareTable d = DistancesOfSplits(n, tree);
    const Network network = NeighborNet(d);
    SCOPED_TRACE(n);
    ExpectSameSplits(tree, SplitsOf(network, n), LargestDistance(d));
    EXPECT_NEAR(network.fitPercent, 100, 1e-9);
    for (const auto& [clade, length] : tree) EXPECT_TRUE(Contiguous(network.order, clade));
  }
}

TEST(NeighborNetTest, SumOfCircularSplitsIsRecoveredSplitForSplit) {
  for (int n : {5, 8, 12, 25}) {
    Numbers numbers(static_cast<std::uint64_t>(n) * 104729);
    // A circle in a random order, every trivial split and a third of the
    // others, with weights.
    std::vector<int> circle;
    for (int i = 0; i < n; ++i) circle.push_back(i);
    for (int i = n - 1; i > 0; --i) std::swap(circle[static_cast<std::size_t>(i)], circle[static_cast<std::size_t>(numbers.Below(i + 1))]);
    std::map<Side, double> splits;
    for (int first = 1; first < n; ++first) {
      for (int last = first; last < n; ++last) {
        const bool trivial = first == last || (first == 1 && last == n - 1);
        if (!trivial && numbers.Uniform(0, 1) > 0.33) continue;
        Side side;
        for (int p = first; p <= last; ++p) side.insert(circle[static_cast<std::size_t>(p)]);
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
TEST(NeighborNetTest, FourLanguagesWorkedByHand) {
  SquareTable d(4);
  const double values[4][4] = {{0, 4, 7, 7}, {4, 0, 7, 9}, {7, 7, 0, 8}, {7, 9, 8, 0}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) d(i, j) = values[i][j];
  }
  const Network network = NeighborNet(d);
  EXPECT_EQ(network.order, (std::vector<int>{0, 1, 2, 3}));
  const std::map<Side, double> expected = {{{1}, 2}, {{2}, 3}, {{3}, 4}, {{1, 2, 3}, 1},
                                           {{2, 3}, 2}, {{1, 2}, 1}};
  ExpectSameSplits(expected, SplitsOf(network, 4), 1);
  EXPECT_NEAR(network.fitPercent, 100, 1e-12);
  const DeltaScores delta = ComputeDeltaScores(d);
  EXPECT_DOUBLE_EQ(delta.whole, 0.5);
  for (double score : delta.ofLanguage) EXPECT_DOUBLE_EQ(score, 0.5);
}

// Distances that no weights fit exactly: whichever order the agglomeration
// picks, its weights are the optimum.
TEST(NeighborNetTest, WeightsMeetTheOptimalityConditions) {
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

TEST(NeighborNetTest, WeightsAreTheBestOfEveryNonNegativeSolutionOnFivePositions) {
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

TEST(NeighborNetTest, FastProductsMatchTheDesignMatrix) {
  const int n = 7;
  Numbers numbers(5);
  std::vector<double> weights(static_cast<std::size_t>(CircularSplitCount(n)));
  for (double& w : weights) w = numbers.Uniform(0, 10);
  const SquareTable fast = DistancesOfWeights(n, weights);
  SquareTable y(n);
  for (int p = 0; p < n; ++p) {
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
      EXPECT_EQ(PairsSeparatedByBoth(n, split, SplitAt(n, l)), both);
    }
  }
}

TEST(NeighborNetTest, DeltaOfATreeMetricIsZero) {
  Numbers numbers(3);
  const int n = 25;
  const SquareTable d = DistancesOfSplits(n, RandomTree(n, numbers, 1, 100));
  const DeltaScores delta = ComputeDeltaScores(d);
  EXPECT_NEAR(delta.whole, 0, 1e-12);
  ASSERT_EQ(delta.ofLanguage.size(), 25u);
  for (double score : delta.ofLanguage) EXPECT_NEAR(score, 0, 1e-12);
}

TEST(NeighborNetTest, DeltaOfEachLanguageIsTheMeanOfItsQuartets) {
  Numbers numbers(11);
  const int n = 7;
  SquareTable d(n);
  for (int i = 0; i < n; ++i) {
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
  for (int x = 0; x < n; ++x) EXPECT_NEAR(delta.ofLanguage[static_cast<std::size_t>(x)], sums[static_cast<std::size_t>(x)] / counts[static_cast<std::size_t>(x)], 1e-12);
}

}  // namespace
