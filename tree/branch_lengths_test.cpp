#include "tree/branch_lengths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/tree_fixtures.h"

namespace {

// The six-language family: {1, 2, 3} and {4, 5, 6}, then {1, 2}, {3}, {4}, {5, 6}.
GroupPaths SixPaths() {
  return PathsOf({{33, 33, 33}, {33, 33, 34}, {33, 34, 35}, {34, 35, 36}, {34, 36, 37}, {34, 36, 38}});
}

}  // namespace

TEST(BranchLengthsOf, SixLanguages) {
  // Distances from ancestors of the six languages with the percentages
  // 85; 60, 62; 40, 41, 42; 38, 40, 39, 70; 37, 36, 40, 66, 72.
  PercentageMatrix ancestors = SquareMatrix({
      {0, 92, 235, 471, 489, 482},   {72, 0, 209, 449, 453, 485},  {276, 270, 0, 468, 497, 463},
      {445, 443, 401, 0, 171, 180},  {479, 463, 446, 187, 0, 144}, {513, 537, 453, 237, 185, 0},
  });
  const PercentageMatrix lengths = BranchLengthsOf(ancestors, SixPaths());
  EXPECT_EQ(lengths.rows, 6);
  EXPECT_EQ(lengths.columns, 3);
  EXPECT_EQ(lengths.kind, "L (Lengths of branches)");
  // Levels 1, 2, 3. GAMMA (3) and DELTA (4) stand alone below level 2: their
  // level-3 branches have no length of their own.
  const int expected[6][3] = {{234, 140, 92}, {234, 140, 72}, {234, 273, 0},
                              {264, 176, 0},  {264, 48, 144}, {264, 48, 185}};
  for (int i = 1; i <= 6; ++i) {
    for (int l = 1; l <= 3; ++l) {
      EXPECT_EQ(lengths.Cell(i, l), expected[i - 1][l - 1]) << i << " at level " << l;
    }
  }

  const PercentageMatrix theoretical = TheoreticalPercentagesOf(lengths, SixPaths());
  EXPECT_EQ(theoretical.kind, "^% Theoretical cognate percentages");
  const std::vector<std::vector<int>> percent = {
      {85}, {60, 62}, {40, 41, 39}, {40, 41, 38, 69}, {38, 39, 37, 66, 72}};
  for (int i = 2; i <= 6; ++i) {
    for (int j = 1; j < i; ++j) {
      EXPECT_EQ(theoretical.Cell(i, j), percent[static_cast<std::size_t>(i - 2)][static_cast<std::size_t>(j - 1)])
          << i << "-" << j;
      EXPECT_EQ(theoretical.Cell(j, i), theoretical.Cell(i, j));
    }
  }
}

TEST(TheoreticalPercentagesOf, WayLengthsAtTheEdges) {
  struct Case {
    int first, second;  // the two branches of a family of two
    int percent;
  };
  const Case cases[] = {
      {0, 0, 100},         // no way at all
      {3001, 3001, 0},     // beyond 6000: held at 6000, 100 e^-6 = 0.25
      {3000, 3000, 0},
      {693, 0, 50},        // 49.9..., rounded
      {-50, 0, 105},       // negative lengths predict more than 100
      {-1150, -1150, 997}, // 100 e^2.3 = 997.4
      {-1200, -1200, 999}, // 1102 would fill its field of four: held at 999
      {-9000, -9000, 999}, // and no overflow, however long the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
    PercentageMatrix lengths(2, 1, "L");
    lengths.Cell(1, 1) = static_cast<std::int16_t>(c.first);
    lengths.Cell(2, 1) = static_cast<std::int16_t>(c.second);
    const PercentageMatrix theoretical = TheoreticalPercentagesOf(lengths, PathsOf({{33}, {34}}));
    EXPECT_EQ(theoretical.Cell(2, 1), c.percent);
  }
}
