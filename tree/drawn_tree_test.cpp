/*
 * Runs small tables of branch lengths and group paths through DrawnTree and compares the result,
 * as Newick text, with the expected tree. That one string checks the grouping, the order of
 * children and the summed lengths together. A second pass over the nodes ties each leaf's name to
 * its language number.
 */
#include "tree/drawn_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/tree_fixtures.h"

namespace {

LanguageNames NamesOf(const std::vector<std::string>& list) {
  LanguageNames names;
  // Languages count from 1, the list from 0.
  for (std::size_t i = 0; i < list.size(); ++i) names[static_cast<int>(i) + 1] = list[i];
  return names;
}

}  // namespace

TEST(DrawnTree, TheDrawingsGroupsAndTheLengthsBehindItsFigures) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> lengths;  // by level, languages 1 .. n
    // Codes by level: {33, 33} and {33, 34} share a group at level 1 and part at level 2.
    std::vector<std::vector<int>> paths;
    std::vector<std::string> names;
    std::string newick;
  };
  const std::vector<Case> cases = {
      {"the six languages, drawn -912-----:-869-----:-791-----: ...",
       {{234, 140, 92}, {234, 140, 72}, {234, 273, 0}, {264, 176, 0}, {264, 48, 144}, {264, 48, 185}},
       {{33, 33, 33}, {33, 33, 34}, {33, 34, 35}, {34, 35, 36}, {34, 36, 37}, {34, 36, 38}},
       {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA"},
       "(((ALPHA:92,BETA:72):140,GAMMA:273):234,(DELTA:176,(EPSILON:144,ZETA:185):48):264);"},
      {"rows in the drawing's order, not the languages' numbers",
       {{300, 0}, {200, 50}, {200, 60}},
       {{34, 35}, {33, 33}, {33, 34}},
       {"LAST", "FIRST", "SECOND"},
       "((FIRST:50,SECOND:60):200,LAST:300);"},
      {"a root that stays whole at the first level",
       {{0, 70}, {0, 80}, {0, 90}},
       {{33, 33}, {33, 34}, {33, 35}},
       {"A", "B", "C"},
       "(A:70,B:80,C:90);"},
      {"negative lengths stay as they are",
       {{-5, 20}, {-5, 30}, {40, 0}},
       {{33, 33}, {33, 34}, {34, 35}},
       {"A", "B", "C"},
       "((A:20,B:30):-5,C:40);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PercentageMatrix lengths = SquareMatrix(c.lengths);
    // Columns are levels, not languages: three languages with two lengths each need 2.
    lengths.columns = static_cast<std::int16_t>(c.lengths[0].size());
    const RootedTree tree = DrawnTree(lengths, PathsOf(c.paths), NamesOf(c.names));
    EXPECT_EQ(NewickText(tree), c.newick);
    for (const TreeNode& node : tree.nodes) {
      // DrawnTree gives a language number to leaves alone, so inner nodes cannot index the names.
      if (node.children.empty()) {
        EXPECT_EQ(node.name, c.names[static_cast<std::size_t>(node.language - 1)]);
      }
    }
  }
}
