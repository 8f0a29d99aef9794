#include "tree/readable_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two languages that meet at the deepest of `depth` levels: above it the
// pair is one group, so those branches have no length (figure 1000).
struct Pair {
  PercentageMatrix lengths;
  GroupPaths paths = GroupPaths(3);
  LanguageNames names;
};

Pair DeepPair(int depth, std::size_t nameWidth) {
  Pair pair;
  pair.lengths = PercentageMatrix(2, static_cast<std::int16_t>(depth), "L");
  pair.paths[1] = GroupPath(static_cast<std::size_t>(depth), u'!');
  pair.paths[2] = GroupPath(static_cast<std::size_t>(depth - 1), u'!') + u'"';
  pair.names[1] = std::string(nameWidth, 'A');
  pair.names[2] = "B";
  return pair;
}

}  // namespace

TEST(DrawTree, ColumnWidthFromNamesAndDepth) {
  struct Case {
    std::size_t nameWidth;
    int depth;
    int fw;
  };
  const Case cases[] = {
      {7, 3, 8},    // (79 - 7) div 4 - 2 = 16: at most 8
      {1, 8, 6},    // 78 div 9 - 2
      {19, 29, 0},  // 60 div 30 = 2: no room for a figure
      {19, 30, 8},  // 60 div 31 = 1: a negative width becomes 8
      {20, 58, 8},  // 59 div 59 = 1
      {19, 59, 8},  // deeper than 49 levels: the grid widens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nameWidth << " wide, " << c.depth << " deep");
    Pair pair = DeepPair(c.depth, c.nameWidth);
    std::vector<std::string> lines = DrawTree(pair.lengths, pair.paths, pair.names);
    ASSERT_EQ(lines.size(), 2u);
    const std::size_t width = c.nameWidth + 1 + static_cast<std::size_t>(c.depth * (c.fw + 2));
    EXPECT_EQ(lines[0].size(), width);
    EXPECT_EQ(lines[1].size(), width);
    // The first segment: fw + 1 dashes (figure 1000), then the junction.
    EXPECT_EQ(lines[0].substr(c.nameWidth + 1, static_cast<std::size_t>(c.fw + 2)),
              std::string(static_cast<std::size_t>(c.fw + 1), '-') + ":");
    EXPECT_EQ(lines[1].substr(0, c.nameWidth + 1), std::string(c.nameWidth - 1, ' ') + "B ");
  }
}

TEST(DrawTree, FiguresWiderThanTheColumnAreWrittenWhole) {
  Pair pair = DeepPair(29, 19);  // fw = 0
  pair.lengths.Cell(1, 29) = 92;   // 912 per 1000
  pair.lengths.Cell(2, 29) = -50;  // 1051: a negative length, more than kept
  std::vector<std::string> lines = DrawTree(pair.lengths, pair.paths, pair.names);
  std::string first = std::string(19, 'A') + " -912:";
  for (int c = 28; c >= 1; --c) first += "--";
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], std::string(18, ' ') + "B -1051'" + std::string(56, ' '));
}

// Path characters above code 127 (languages 96 and up) sort after the others,
// byte by byte, so the rows keep the languages' order.
TEST(DrawTree, RowsFollowThePathsByteByByte) {
  const PercentageMatrix lengths(181, 1, "L");
  GroupPaths paths(182);
  LanguageNames names;
  for (int i = 1; i <= 181; ++i) {
    paths[static_cast<std::size_t>(i)] = GroupPath(1, static_cast<char16_t>(32 + i));
    names[i] = "L" + std::to_string(i);
  }
  std::vector<std::string> lines = DrawTree(lengths, paths, names);
  ASSERT_EQ(lines.size(), 181u);
  for (int k = 1; k <= 181; ++k) {
    std::string name = "L" + std::to_string(k);
    EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)].substr(4 - name.size(), name.size()), name);
  }
  // One junction over all rows in the root column.
  EXPECT_EQ(lines[0].back(), ':');
  EXPECT_EQ(lines[90].back(), '|');
  EXPECT_EQ(lines[180].back(), '\'');
}

// A label follows the figure of the branch it is given for, in the row of
// the group's first language; a column widens to its widest text in every
// row, so that the junctions stay in line.
TEST(DrawTree, LabelsFollowTheirBranchesFigure) {
  Pair pair = DeepPair(3, 5);  // fw 8
  pair.lengths.Cell(1, 1) = 223;  // 800 per 1000; level 2 keeps length 0 (1000)
  pair.lengths.Cell(1, 3) = 92;
  pair.lengths.Cell(2, 3) = 72;
  const std::vector<std::string> plain = DrawTree(pair.lengths, pair.paths, pair.names);
  EXPECT_EQ(plain[0], "AAAAA -912-----:-----------800------");
  const std::vector<std::string> lines =
      DrawTree(pair.lengths, pair.paths, pair.names, [](int language, int level) {
        if (language == 1 && level == 1) return std::string("(100)");
        if (language == 1 && level == 2) return std::string("(7)");
        if (language == 2 && level == 3) return std::string("(123456789)");  // wider than fw
        return std::string();
      });
  EXPECT_EQ(lines[0], "AAAAA -912-----------:-(7)-------800(100)-");
  EXPECT_EQ(lines[1], "    B -931(123456789)'" + std::string(20, ' '));
  EXPECT_EQ(plain[1], "    B -931-----'                    ");
}
