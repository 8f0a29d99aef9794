/*
 * Checks the sets of languages taken from grouped, joined and rooted trees against small
 * hand-worked examples. Set builds each expected set from plain language numbers. The results are
 * compared as whole vectors, so the order of the sets is tested as well as their members.
 */
#include "boot/language_sets.h"

#include <gtest/gtest.h>

#include "tree/tree_fixtures.h"

namespace {

LanguageSet Set(std::initializer_list<int> languages) {
  LanguageSet set;
  for (int language : languages) set.set(static_cast<std::size_t>(language));
  return set;
}

}  // namespace

TEST(GroupsOfTree, EveryGroupOnceWithoutTheRootAndTheLanguages) {
  // Six languages: {1, 2, 3} and {4, 5, 6}, then {1, 2}, {3}, {4}, {5, 6}.
  const GroupPaths six = PathsOf({{33, 33, 33}, {33, 33, 34}, {33, 34, 35},
                                  {34, 35, 36}, {34, 36, 37}, {34, 36, 38}});
  // Level 1 comes before level 2, so the sets of three lead. Groups of one language fall below the
  // minimum of two and are dropped.
  EXPECT_EQ(GroupsOfTree(six, 6),
            (std::vector<LanguageSet>{Set({1, 2, 3}), Set({4, 5, 6}), Set({1, 2}), Set({5, 6})}));
  EXPECT_EQ(GroupAt(six, 6, 5, 2), Set({5, 6}));
  EXPECT_EQ(GroupAt(six, 6, 5, 1), Set({4, 5, 6}));
  // {1, 2} goes down two levels without dividing: one group. The five of
  // level 1 are not the root, the last language stands alone.
  const GroupPaths deep = PathsOf({{33, 33, 33}, {33, 33, 34}, {33, 34, 35}, {33, 35, 36},
                                   {33, 36, 37}, {34, 37, 38}});
  EXPECT_EQ(GroupsOfTree(deep, 6),
            (std::vector<LanguageSet>{Set({1, 2, 3, 4, 5}), Set({1, 2})}));
}

TEST(DivisionsOfJoinedTree, EachInnerBranchAsItsSideWithoutLanguageOne) {
  // ((1,2),(3,4)) joined as 6 = (1,2), 7 = (3,4), then 6, 5 and 7 meet in 8.
  JoinedTree joined;
  joined.languages = 5;
  joined.branches = {{1, 6, 1}, {2, 6, 1}, {3, 7, 1}, {4, 7, 1}, {5, 8, 1}, {6, 8, 1}, {7, 8, 1}};
  // Branch 6 to 8 has {1, 2} below it. That side holds language 1, so the other side, {3, 4, 5},
  // is kept; {3, 4} below node 7 stays as it is.
  EXPECT_EQ(DivisionsOfJoinedTree(joined), (std::vector<LanguageSet>{Set({3, 4, 5}), Set({3, 4})}));
  EXPECT_EQ(DivisionSide(Set({1, 2}), 5), Set({3, 4, 5}));
  EXPECT_EQ(DivisionSide(Set({3, 4}), 5), Set({3, 4}));
  // Four languages have one inner branch; three have none.
  joined.languages = 4;
  joined.branches = {{1, 5, 1}, {2, 5, 1}, {3, 6, 1}, {4, 6, 1}, {5, 6, 1}};
  EXPECT_EQ(DivisionsOfJoinedTree(joined), (std::vector<LanguageSet>{Set({3, 4})}));
  joined.languages = 3;
  joined.branches = {{1, 4, 1}, {2, 4, 1}, {3, 4, 1}};
  // All three branches start at a language, and those are passed over.
  EXPECT_TRUE(DivisionsOfJoinedTree(joined).empty());
}

TEST(LanguagesBelow, EveryNodeOfARootedTree) {
  RootedTree tree;
  tree.nodes.resize(5);
  // Node numbers are not language numbers: node 4 holds language 1. Nodes 0 and 1 get no language,
  // so their sets come from their children alone.
  tree.nodes[0].children = {1, 4};
  tree.nodes[1].children = {2, 3};
  tree.nodes[2].language = 2;
  tree.nodes[3].language = 3;
  tree.nodes[4].language = 1;
  EXPECT_EQ(LanguagesBelow(tree),
            (std::vector<LanguageSet>{Set({1, 2, 3}), Set({2, 3}), Set({2}), Set({3}), Set({1})}));
}
