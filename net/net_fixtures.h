// Test helper: families of languages whose splits are known, for the
// network's tests: a generator of our own (the same sequence everywhere),
// splits named by their side without language 0, the distances that
// weighted splits give, a random tree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "net/neighbor_net.h"
#include "net/square_table.h"

namespace net_fixtures {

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
inline Side Normalized(const Side& side, int n) {
  if (!side.contains(0)) return side;
  Side other;
  for (int i = 0; i < n; ++i) {
    if (!side.contains(i)) other.insert(i);
  }
  return other;
}

inline std::map<Side, double> SplitsOf(const Network& network, int n) {
  std::map<Side, double> splits;
  for (const NetworkSplit& split : network.splits) {
    splits[Normalized(Side(split.side.begin(), split.side.end()), n)] = split.weight;
  }
  return splits;
}

inline SquareTable DistancesOfSplits(int n, const std::map<Side, double>& splits) {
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
inline std::map<Side, double> RandomTree(int n, Numbers& numbers, double low, double high) {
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

inline double LargestDistance(const SquareTable& d) {
  return *std::max_element(d.cells.begin(), d.cells.end());
}

inline bool Contiguous(const std::vector<int>& order, const Side& clade) {
  // A run on the circle: the members' positions, once around, change from
  // inside to outside at most twice.
  int changes = 0;
  const std::size_t n = order.size();
  for (std::size_t p = 0; p < n; ++p) {
    if (clade.contains(order[p]) != clade.contains(order[(p + 1) % n])) ++changes;
  }
  return changes <= 2;
}

}  // namespace net_fixtures
