#include "tree/distances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"
#include "tree/tree_fixtures.h"

TEST(DistanceOfPercent, TableFollowsTheLogarithm) {
  for (int p = 1; p <= 100; ++p) {
    SCOPED_TRACE(p);
    double exact = 1000.0 * std::log(100.0 / p);
    EXPECT_EQ(DistanceOfPercent(static_cast<std::int16_t>(p)), static_cast<int>(std::floor(exact + 0.5)));
  }
  struct Case {
    std::int16_t percent;
    std::int16_t distance;
  };
  const Case cases[] = {
      {100, 0},   {99, 10},   {50, 693},  {3, 3507}, {2, 3912},
      {1, 4605},  {0, 6000},  // nothing shared: below the missing pair's distance
      {-1, 7000}, {-32768, 7000},          // a missing pair
      {101, 0},   {1000, 0},  {32767, 0},  // above 100 counts as 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(DistanceOfPercent(c.percent), c.distance);
  }
}

// The lexical distances and the times of splits in triangular form, as the
// tree program's earlier working files showed them.
std::string Triangular(const PercentageMatrix& matrix, const LanguageNames& names) {
  WriteTriangular(AtOnce(), matrix, names, "SHOWN.TXT");
  return ReadBytes("SHOWN.TXT");
}

// Percentages 80 (1-2), 40 (1-3) and 40 (2-3).
TEST(Distances, ThreeLanguagesThroughTheWorkingFiles) {
  ScratchDir scratch;
  WriteBytes("THREE.PC", "3 lists\r\n% (cognates per hundred)\r\nA\r\n2 B\r\n  80\r\n3 C\r\n  40  40\r\n");
  TreeRun run(AtOnce());
  run.baseName = "THREE";
  std::int32_t languages = 0;
  TextReader input(run.InputFile());
  ASSERT_TRUE(ComputeLexicalDistances(run, input, languages));
  EXPECT_EQ(languages, 3);
  EXPECT_EQ(Triangular(run.distances, run.names),
            "3 lists\r\nD (Lexical distances)\r\nA\r\n2 B\r\n   223\r\n3 C\r\n   916   916\r\n");
  EXPECT_FALSE(Exists("THREE.D$$"));

  // R = 1139, 1139, 1832. Pair (2,1): h = 0, 223 / 2 = 111.5 gives 112 both
  // ways. Pair (3,1): h = 693, A(3,1) = 805 and A(1,3) = 111.5, so 112.
  ComputeAncestorDistances(run);
  EXPECT_EQ(ReadBytes("THREE.A$$"),
            "3 lists\r\n\r\nA (Distances from Ancestors)\r\n"
            "1\r\n     0   112   112\r\n"
            "2\r\n   112     0   112\r\n"
            "3\r\n   805   805     0\r\n");

  // n div 3 = 1: each language's root distance is its largest distance to an
  // ancestor (112, 112, 805), and every split lies at the root.
  ComputeSplitTimes(run);
  EXPECT_EQ(Triangular(run.splitTimes, run.names),
            "3 lists\r\nS (Split times)\r\nA\r\n2 B\r\n     0\r\n3 C\r\n     0     0\r\n");
  EXPECT_FALSE(Exists("THREE.S$$"));
}

// Against a sort, on rows of every kind: the extremes of 16 bits, values of
// one high byte, many equal ones, negative ones.
TEST(SumOfLargest, EqualsTheSumOfTheFirstOfASort) {
  std::vector<std::vector<std::int16_t>> rows = {
      {-32768, 32767, -32767, 0, -1, 255, 256, -256, -255},
      {5, 5, 5, 5, 5},
      {7},
  };
  std::uint32_t seed = 7;
  for (const int spread : {3, 300, 65536}) {
    for (const int size : {2, 20, 181}) {
      std::vector<std::int16_t> row;
      for (int k = 0; k < size; ++k) {
        seed = seed * 1103515245u + 12345u;
        const auto drawn = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(spread));
        row.push_back(static_cast<std::int16_t>(drawn - spread / 2));
      }
      rows.push_back(row);
    }
  }
  for (const std::vector<std::int16_t>& row : rows) {
    std::vector<std::int16_t> sorted = row;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::int32_t expected = 0;
    for (std::size_t count = 1; count <= row.size(); ++count) {
      expected += sorted[count - 1];
      SCOPED_TRACE(testing::Message() << row.size() << " values, the " << count << " largest");
      EXPECT_EQ(SumOfLargest(row, static_cast<int>(count)), expected);
    }
  }
}

TEST(SplitTimes, MeansOfTheLargestAndTruncatedHalves) {
  // Six languages: each root distance is the mean of the two largest
  // distances to ancestors, the language itself left out.
  PercentageMatrix ancestors = SquareMatrix({
      {0, 12, 0, 0, 0, 0},           // (12 + 0) / 2 = 6
      {2, 0, 0, 0, 0, 0},            // 1
      {0, 0, 0, 0, 7, 0},            // 3.5 rounds to 4
      {0, 0, 0, 0, 0, 6},            // 3
      {0, 0, 0, 0, 0, 0},            // 0
      {-10, -10, -10, -10, -10, 0},  // -10: its own 0 does not count
  });
  const PercentageMatrix splits = SplitTimes(ancestors);
  EXPECT_EQ(splits.kind, "S (Split times)");
  struct Case {
    int i, j, time;
  };
  const Case cases[] = {
      {2, 1, -3},  // (6 - 12) + (1 - 2) = -7 halves to -3, toward zero
      {4, 3, 3},   // 4 + 3 = 7 halves to 3
      {5, 3, -1},  // 0 + (4 - 7) = -3 halves to -1
      {3, 1, 5},   // (4 - 0) + (6 - 0)
      {6, 5, 0},   // (-10 + 10) + 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
    EXPECT_EQ(splits.Cell(c.i, c.j), c.time);
    EXPECT_EQ(splits.Cell(c.j, c.i), c.time);
  }
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(splits.Cell(i, i), 0);
}

TEST(ComputeLexicalDistances, RefusesTooFewAndTooManyLanguagesWritingNothing) {
  ScratchDir scratch;
  TreeRun run(AtOnce());
  run.baseName = "M";
  std::int32_t languages = 0;
  WriteBytes("M.PC", "2 lists\r\n%\r\nA\r\n2 B\r\n  50\r\n");
  TextReader two(run.InputFile());
  EXPECT_FALSE(ComputeLexicalDistances(run, two, languages));
  EXPECT_EQ(languages, 2);
  WriteBytes("M.PC", "10002 lists\r\n%\r\n");
  TextReader many(run.InputFile());
  EXPECT_FALSE(ComputeLexicalDistances(run, many, languages));
  EXPECT_EQ(languages, 10002);
  EXPECT_FALSE(Exists("M.D$$"));
}
