#include "tree/neighbour_joining.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/tree_fixtures.h"

namespace {

LanguageNames Letters(int n) {
  LanguageNames names;
  for (int i = 1; i <= n; ++i) names[i] = std::string(1, static_cast<char>('A' + i - 1));
  return names;
}

}  // namespace

// A tree worked by hand: ((A:2,B:3):4,(C:5,D:1)) gives d(A,B) = 5,
// d(A,C) = 11, d(A,D) = 7, d(B,C) = 12, d(B,D) = 8, d(C,D) = 6. Then
// R = 23, 25, 29, 21 and Q(A,B) = Q(C,D) = -38 (the others -30): the tie
// goes to A, B, which make node 5 with branches 2.5 - 0.5 and 2.5 + 0.5.
// d(5,C) = 9, d(5,D) = 5; the centre 6 gets 4, 5 and 1. The plain joining
// and the fast one alike.
TEST(NeighbourJoin, ATreeWorkedByHand) {
  PercentageMatrix distances = SquareMatrix({{0, 5, 11, 7}, {5, 0, 12, 8}, {11, 12, 0, 6}, {7, 8, 6, 0}});
  for (const JoinedTree& tree : {PlainNeighbourJoin(distances), NeighbourJoin(distances)}) {
    ASSERT_EQ(tree.branches.size(), 5u);
    const JoinedTree::Branch expected[] = {{1, 5, 2}, {2, 5, 3}, {3, 6, 5}, {4, 6, 1}, {5, 6, 4}};
    for (std::size_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(tree.branches[k].from, expected[k].from);
      EXPECT_EQ(tree.branches[k].to, expected[k].to);
      EXPECT_DOUBLE_EQ(tree.branches[k].length, expected[k].length);
    }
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
