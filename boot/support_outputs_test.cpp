/*
 * Checks the exact text that the support drawing, the two Newick forms and the weak groups table
 * give for small trees. No replicate is drawn here: each test fills a Support by hand, with sets
 * and counts at matching positions, so every expected percentage can be worked out from the
 * counts.
 */
#include "boot/support_outputs.h"

#include <gtest/gtest.h>

#include "tree/tree_fixtures.h"

namespace {

// Bits are language numbers counted from 1, so bit 0 stays clear.
LanguageSet Set(std::initializer_list<int> languages) {
  LanguageSet set;
  for (int language : languages) set.set(static_cast<std::size_t>(language));
  return set;
}

// The six-language family's tree: {1, 2, 3} and {4, 5, 6}, then {1, 2} and
// {5, 6}, with its lengths by level.
struct SixLanguages {
  // One row per language, one column per level; languages with the same number at a level are in
  // one group there, as 5 and 6 with 36 at level 2.
  GroupPaths paths = PathsOf({{33, 33, 33}, {33, 33, 34}, {33, 34, 35},
                              {34, 35, 36}, {34, 36, 37}, {34, 36, 38}});
  // The Newick shows these lengths as they are, while the drawing shows 1000 * e^(-length / 1000):
  // 234 becomes 791, and 140 becomes 869.
  PercentageMatrix lengths = SquareMatrix({{234, 140, 92}, {234, 140, 72}, {234, 273, 0},
                                           {264, 176, 0}, {264, 48, 144}, {264, 48, 185}});
  LanguageNames names;
  Support support;

  SixLanguages() {
    const char* six[] = {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA"};
    for (int i = 1; i <= 6; ++i) names[i] = six[i - 1];
    lengths.columns = 3;
    support.replicates = 200;
    support.groups = {Set({1, 2, 3}), Set({4, 5, 6}), Set({1, 2}), Set({5, 6})};
    support.groupsHeld = {194, 200, 110, 139};  // 97 %, 100 %, 55 %, 69.5 % = 70 %
  }
};

}  // namespace

// A language alone on its branch is not among support.groups, so its branch has a figure but no
// parentheses.
TEST(SupportDrawing, EveryGroupsSupportOnItsBranchTheColumnsInLine) {
  const SixLanguages six;
  EXPECT_EQ(SupportDrawing(six.lengths, six.paths, six.names, six.support),
            (std::vector<std::string>{
                "  ALPHA -912-----:-869(55)-:-791(97)-:",
                "   BETA -931-----'         |         |",
                "  GAMMA -----------761-----'         |",
                "  DELTA -----------839-----:-768(100)'",
                "EPSILON -866-----:-953(70)-'          ",
                "   ZETA -831-----'                    ",
            }));
}

TEST(SupportNewick, TheTreesNewickWithTheSupportAsLabels) {
  const SixLanguages six;
  EXPECT_EQ(SupportNewick(six.lengths, six.paths, six.names, six.support),
            "(((ALPHA:92,BETA:72)55:140,GAMMA:273)97:234,(DELTA:176,(EPSILON:144,ZETA:185)70:48)100:264);");
}

// The node over A and B is looked up by the other side of its division, {3, 4, 5}: 9 of 10 gives
// 90.
TEST(JoiningSupportNewick, EachNodeTheSupportOfItsDivision) {
  // 6 = (1, 2), 7 = (3, 4); 6, 5 and 7 meet in the centre, 8, which is the
  // midpoint of the longest way (1 to 3, 4 long).
  JoinedTree joined;
  joined.languages = 5;
  joined.branches = {{1, 6, 1}, {2, 6, 1}, {3, 7, 1}, {4, 7, 1}, {5, 8, 1}, {6, 8, 1}, {7, 8, 1}};
  LanguageNames names;
  for (int i = 1; i <= 5; ++i) names[i] = std::string(1, static_cast<char>('A' + i - 1));
  Support support;
  support.replicates = 10;
  support.divisions = {Set({3, 4, 5}), Set({3, 4})};  // as the joined tree's divisions come
  support.divisionsHeld = {9, 4};
  EXPECT_EQ(JoiningSupportNewick(joined, names, support), "((A:1,B:1)90:1,(C:1,D:1)40:1,E:1);");
}

// Percentages are rounded before they are compared and shown, so 45 of 1000, 4.5 %, is listed as
// 5. A fourth name would bring the first line from 63 to 82 characters, so the line breaks before
// it.
TEST(WeakGroupsTable, GroupsUnder70PercentTheirNamesWithin79Columns) {
  Support support;
  support.replicates = 1000;
  LanguageNames names;
  LanguageSet many;
  for (int i = 1; i <= 12; ++i) {
    names[i] = "Language number " + std::to_string(i);
    many.set(static_cast<std::size_t>(i));
  }
  support.groups = {Set({1, 2}), many, Set({3, 4})};
  support.groupsHeld = {699, 45, 700};  // 69.9 % is 70 %: firm
  EXPECT_EQ(WeakGroupsTable(support, names, 12),
            (std::vector<std::string>{
                "Groups held by fewer than 70 % of the replicates:",
                "   5 %  Language number 1, Language number 2, Language number 3,",
                "        Language number 4, Language number 5, Language number 6,",
                "        Language number 7, Language number 8, Language number 9,",
                "        Language number 10, Language number 11, Language number 12",
            }));
  // Exactly 70 % is already firm.
  support.groupsHeld = {1000, 700, 999};
  EXPECT_EQ(WeakGroupsTable(support, names, 12),
            std::vector<std::string>{"Every group is held by at least 70 % of the replicates."});
}

TEST(WeakGroupsTable, NamesAlikeInTheMatrixCarryTheirNumbersAsInTheNewickFiles) {
  // Two names cut to the 20 characters a matrix keeps, and two alike but for
  // the case of their letters; the third language's name is its own.
  Support support;
  support.replicates = 10;
  LanguageNames names;
  names[1] = "Semitic language of ";
  names[2] = "Semitic language of ";
  names[3] = "Amharic";
  names[4] = "QUECHUA";
  names[5] = "Quechua";
  support.groups = {Set({1, 2, 3}), Set({4, 5})};
  // The number in parentheses is the language's place in the matrix, not in its group; Amharic,
  // alike to none, goes without.
  support.groupsHeld = {5, 6};
  EXPECT_EQ(WeakGroupsTable(support, names, 5),
            (std::vector<std::string>{
                "Groups held by fewer than 70 % of the replicates:",
                "  50 %  Semitic language of  (1), Semitic language of  (2), Amharic",
                "  60 %  QUECHUA (4), Quechua (5)",
            }));
}
