#include "tree/neighbour_joining.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tree/tree_fixtures.h"

namespace {

LanguageNames Letters(int n) {
  LanguageNames names;
  for (int i = 1; i <= n; ++i) names[i] = std::string(1, static_cast<char>('A' + i - 1));
  return names;
}

// The joining done the plain way, every value an exact fraction and every
// pair tried in number order: what the fast joining must agree with.
JoinedTree PlainNeighbourJoin(const PercentageMatrix& distances) {
  const int n = distances.rows;
  std::vector<std::vector<mpq_class>> d(static_cast<std::size_t>(2 * n), std::vector<mpq_class>(static_cast<std::size_t>(2 * n)));
  std::vector<int> current;
  for (int i = 1; i <= n; ++i) {
    current.push_back(i);
    for (int j = 1; j <= n; ++j) d[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = distances.Cell(i, j);
  }
  auto D = [&](int a, int b) -> mpq_class& { return d[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]; };
  auto total = [&](int a) {
    mpq_class sum = 0;
    for (int k : current) sum += D(a, k);
    return sum;
  };
  JoinedTree tree;
  tree.languages = n;
  int next = n + 1;
  while (current.size() > 3) {
    const int r = static_cast<int>(current.size());
    std::vector<mpq_class> totals(static_cast<std::size_t>(next));
    for (int k : current) totals[static_cast<std::size_t>(k)] = total(k);
    auto R = [&](int a) { return totals[static_cast<std::size_t>(a)]; };
    mpq_class best;
    int bi = 0;
    int bj = 0;
    for (std::size_t x = 0; x < current.size(); ++x) {
      for (std::size_t y = x + 1; y < current.size(); ++y) {
        mpq_class q = (r - 2) * D(current[x], current[y]) - R(current[x]) - R(current[y]);
        if (bi == 0 || q < best) {
          best = q;
          bi = current[x];
          bj = current[y];
        }
      }
    }
    mpq_class first = D(bi, bj) / 2 + (R(bi) - R(bj)) / (2 * (r - 2));
    tree.branches.push_back({bi, next, first.get_d()});
    tree.branches.push_back({bj, next, mpq_class(D(bi, bj) - first).get_d()});
    for (int k : current) {
      if (k == bi || k == bj) continue;
      D(next, k) = D(k, next) = (D(bi, k) + D(bj, k) - D(bi, bj)) / 2;
    }
    current.erase(std::find(current.begin(), current.end(), bi));
    current.erase(std::find(current.begin(), current.end(), bj));
    current.push_back(next);
    ++next;
  }
  for (int a = 0; a < 3; ++a) {
    const int x = current[static_cast<std::size_t>(a)];
    const int y = current[static_cast<std::size_t>((a + 1) % 3)];
    const int z = current[static_cast<std::size_t>((a + 2) % 3)];
    tree.branches.push_back({x, next, mpq_class((D(x, y) + D(x, z) - D(y, z)) / 2).get_d()});
  }
  return tree;
}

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
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = matrix.Cell(j, i) = static_cast<std::int16_t>(distance(i, j));
  }
  return matrix;
}

// Branches by the nodes they join, for comparing two trees.
std::vector<std::pair<int, int>> Topology(const JoinedTree& tree) {
  std::vector<std::pair<int, int>> joins;
  for (const JoinedTree::Branch& branch : tree.branches) joins.emplace_back(branch.from, branch.to);
  return joins;
}

}  // namespace

// A tree worked by hand: ((A:2,B:3):4,(C:5,D:1)) gives d(A,B) = 5,
// d(A,C) = 11, d(A,D) = 7, d(B,C) = 12, d(B,D) = 8, d(C,D) = 6. Then
// R = 23, 25, 29, 21 and Q(A,B) = Q(C,D) = -38 (the others -30): the tie
// goes to A, B, which make node 5 with branches 2.5 - 0.5 and 2.5 + 0.5.
// d(5,C) = 9, d(5,D) = 5; the centre 6 gets 4, 5 and 1.
TEST(NeighbourJoin, ATreeWorkedByHand) {
  PercentageMatrix distances = SquareMatrix({{0, 5, 11, 7}, {5, 0, 12, 8}, {11, 12, 0, 6}, {7, 8, 6, 0}});
  const JoinedTree tree = NeighbourJoin(distances);
  ASSERT_EQ(tree.branches.size(), 5u);
  const JoinedTree::Branch expected[] = {{1, 5, 2}, {2, 5, 3}, {3, 6, 5}, {4, 6, 1}, {5, 6, 4}};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(tree.branches[k].from, expected[k].from);
    EXPECT_EQ(tree.branches[k].to, expected[k].to);
    EXPECT_DOUBLE_EQ(tree.branches[k].length, expected[k].length);
  }
}

TEST(MidpointRooted, WorkedByHand) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> distances;
    std::string newick;
  };
  const std::vector<Case> cases = {
      // The tree above: the longest path is B-C (3 + 4 + 5 = 12); its middle,
      // 6 from B, lies 3 along the branch from node 5 to the centre.
      {"on a branch", {{0, 5, 11, 7}, {5, 0, 12, 8}, {11, 12, 0, 6}, {7, 8, 6, 0}}, "((A:2,B:3):3,(C:5,D:1):1);"},
      // (A:4,B:1) meet at x, x-y 2, y holds C:2 and D:6: the longest path
      // A-D (12) has its middle 6 from A, on y, which becomes the root.
      {"on a node", {{0, 5, 8, 12}, {5, 0, 5, 9}, {8, 5, 0, 8}, {12, 9, 8, 0}}, "((A:4,B:1):2,C:2,D:6);"},
      // All four 10 apart: every Q ties, A and B make node 5 (5 each), which
      // meets C and D (5 each) with a branch of 0. Every path is 10 long; the
      // middle of the first, A-B, is node 5.
      {"equal paths", {{0, 10, 10, 10}, {10, 0, 10, 10}, {10, 10, 0, 10}, {10, 10, 10, 0}},
       "(A:5,B:5,(C:5,D:5):0);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PercentageMatrix distances = SquareMatrix(c.distances);
    EXPECT_EQ(NewickText(MidpointRooted(NeighbourJoin(distances), Letters(4))), c.newick);
  }
}

// d(A,B) = 4, d(A,C) = 10, d(A,D) = 9, d(B,C) = 3, d(B,D) = 6, d(C,D) = 10:
// Q(A,D) = Q(B,C) = -30 is the smallest, A and D make node 5 (4 and 5 long),
// d(5,B) = 0.5 and d(5,C) = 5.5, and the centre gives 5 1.5, C 4 and B
// (0.5 + 3 - 5.5) / 2 = -1. Taken as 0, the longest path is C-D
// (4 + 1.5 + 5 = 10.5), cut 5.25 from C, 1.25 beyond the centre.
TEST(MidpointRooted, NegativeBranchesCountAsZero) {
  PercentageMatrix distances = SquareMatrix({{0, 4, 10, 9}, {4, 0, 3, 6}, {10, 3, 0, 10}, {9, 6, 10, 0}});
  const JoinedTree joined = NeighbourJoin(distances);
  ASSERT_EQ(joined.branches.size(), 5u);
  EXPECT_EQ(joined.branches[2].from, 2);
  EXPECT_DOUBLE_EQ(joined.branches[2].length, -1);
  EXPECT_EQ(NewickText(MidpointRooted(joined, Letters(4))), "((A:4,D:5):0.25,(B:0,C:4):1.25);");
}

// The fast joining agrees with the plain exact one, ties and all: small
// distances that tie often, and a comb whose joins nest so deep that
// doubles could no longer hold the halves exactly.
TEST(NeighbourJoin, AgreesWithExactFractionsEverywhere) {
  struct Case {
    const char* what;
    int n;
    std::function<int(int, int, Random&)> distance;
    bool beyondDoubles;
    std::uint32_t seeds;
  };
  const std::vector<Case> cases = {
      {"ties among 5", 5, [](int, int, Random& r) { return 1 + r.Below(3); }, false, 5},
      {"ties among 12", 12, [](int, int, Random& r) { return 1 + r.Below(4); }, false, 5},
      {"all equal", 9, [](int, int, Random&) { return 7000; }, false, 1},
      {"a matrix of 40", 40, [](int, int, Random& r) { return 100 + r.Below(6900); }, false, 5},
      {"a comb of 64 with noise", 64,
       [](int i, int j, Random& r) { return 30 * (std::max(i, j) - std::min(i, j)) + 11 + r.Below(5); }, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(seed);
      Random random{seed};
      PercentageMatrix distances = Symmetric(c.n, [&](int i, int j) { return c.distance(i, j, random); });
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
