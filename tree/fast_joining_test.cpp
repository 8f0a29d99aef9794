// The speed layer against the plain joining: the same joins, in the same
// order, with the same lengths. Built twice: with the other tests of the
// tree program, and optimised as the release build compiles the programs
// (tree/CMakeLists.txt), since what the optimiser makes of the doubles and
// their SIMD minima is what decides the programs' trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tree/neighbour_joining.h"

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

struct Random {
  std::uint32_t state;
  int Below(int bound) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
  }
};

PercentageMatrix Symmetric(int n, const std::function<int(int, int)>& distance) {
  PercentageMatrix matrix(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "");
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      matrix.Cell(i, j) = matrix.Cell(j, i) = static_cast<std::int16_t>(distance(i, j));
    }
  }
  return matrix;
}

// The distances of a family grown as a tree, as the matrices of real
// studies are: each group of languages splits in two, neither under a third
// of it, the parts splitting again lower down; two languages are twice the
// height of the split that parts them apart, and a little noise.
PercentageMatrix Family(int n, Random& random) {
  std::vector<std::vector<int>> parted(At(n + 1), std::vector<int>(At(n + 1)));
  std::function<void(int, int, int)> grow = [&](int first, int last, int height) {
    const int size = last - first;
    if (size < 2) return;
    const int least = std::max(1, size / 3);
    const int middle = first + least + random.Below(size - 2 * least + 1);
    for (int i = middle; i < last; ++i) {
      for (int j = first; j < middle; ++j) parted[At(i)][At(j)] = height;
    }
    grow(first, middle, height * (45 + random.Below(30)) / 100);
    grow(middle, last, height * (45 + random.Below(30)) / 100);
  };
  grow(1, n + 1, 2500);
  return Symmetric(n, [&](int i, int j) {
    return 2 * parted[At(i)][At(j)] + random.Below(5);
  });
}

// Branches by the nodes they join, for comparing two trees.
std::vector<std::pair<int, int>> Topology(const JoinedTree& tree) {
  std::vector<std::pair<int, int>> joins;
  for (const JoinedTree::Branch& branch : tree.branches) joins.emplace_back(branch.from, branch.to);
  return joins;
}

}  // namespace

// Ties and all: small distances that tie often, matrices up to the largest
// the programs take (181 languages), a family grown as a tree, and a comb
// whose joins nest so deep that doubles could no longer hold the halves
// exactly.
TEST(NeighbourJoin, AgreesWithThePlainJoining) {
  struct Case {
    const char* what;
    int n;
    std::function<PercentageMatrix(int, Random&)> matrix;
    bool beyondDoubles;
    std::uint32_t seeds;
  };
  auto drawn = [](std::function<int(int, int, Random&)> distance) {
    return [distance](int n, Random& random) {
      return Symmetric(n, [&](int i, int j) { return distance(i, j, random); });
    };
  };
  auto few = [drawn](int values) { return drawn([values](int, int, Random& r) { return 1 + r.Below(values); }); };
  auto spread = drawn([](int, int, Random& r) { return 100 + r.Below(6900); });
  auto comb = drawn([](int i, int j, Random& r) { return 30 * std::abs(i - j) + 11 + r.Below(5); });
  const std::vector<Case> cases = {
      {"ties among 5", 5, few(3), false, 5},
      {"ties among 12", 12, few(4), false, 5},
      {"all equal", 9, drawn([](int, int, Random&) { return 7000; }), false, 1},
      {"a matrix of 40", 40, spread, false, 5},
      {"a comb of 64 with noise", 64, comb, true, 2},
      {"a matrix of 181", 181, spread, false, 1},
      {"a family of 181", 181, Family, false, 1},
      {"ties among 181", 181, few(4), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(seed);
      Random random{seed};
      const PercentageMatrix distances = c.matrix(c.n, random);
      const JoinedTree fast = NeighbourJoin(distances);
      const JoinedTree plain = PlainNeighbourJoin(distances);
      ASSERT_EQ(Topology(fast), Topology(plain));
      for (std::size_t k = 0; k < fast.branches.size(); ++k) {
        EXPECT_NEAR(fast.branches[k].length, plain.branches[k].length, 1e-6) << k;
      }
      EXPECT_EQ(fast.exactSteps > 0, c.beyondDoubles);
    }
  }
}

#ifdef SUITE_RELEASE_TESTS
// At 3,000 languages, beyond what the fractions of the plain joining can do
// in a test (hours), the plain algorithm in 128-bit fixed point is the
// reference, on a family grown as a tree, whose joins nest deep enough that
// the speed layer decides some of them exactly (some 4 x 10^9 Q of the
// plain joining: seconds, built optimised only, tree/CMakeLists.txt).
TEST(NeighbourJoin, AgreesWithThePlainJoiningAtThreeThousandLanguages) {
  Random random{3};
  const PercentageMatrix distances = Family(3000, random);
  const std::optional<JoinedTree> plain = PlainNeighbourJoinInFixedPoint(distances);
  ASSERT_TRUE(plain) << "a join beyond 64 binary places";
  const JoinedTree fast = NeighbourJoin(distances);
  EXPECT_GT(fast.exactSteps, 0);
  ASSERT_EQ(Topology(fast), Topology(*plain));
  for (std::size_t k = 0; k < fast.branches.size(); ++k) {
    ASSERT_NEAR(fast.branches[k].length, plain->branches[k].length, 1e-6) << k;
  }
}
#endif
