/*
 * Checks FindBranchings in three ways: on small matrices whose paths are written out by hand, on a
 * six-language study run from its percentages, and on random matrices against a second, slower
 * implementation. Values and Path build the inputs and expected results of the hand-made cases.
 * PlainBranchings shares no clustering code with FindBranchings, so a change to the clustering
 * rules has to be made in both, or the random comparison fails.
 */
#include "tree/branchings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tree/tree_fixtures.h"

namespace {

constexpr int M = kMissingValue;

// rows[i - 1] holds v(i, i + 1) .. v(i, n): the pairs above the diagonal.
PercentageMatrix Values(const std::vector<std::vector<int>>& rows) {
  // The number of rows is the number of languages, so the last language needs its empty row too.
  const int n = static_cast<int>(rows.size());
  PercentageMatrix values(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "");
  for (int i = 1; i <= n; ++i) {
    values.Cell(i, i) = kMissingValue;
    for (int j = i + 1; j <= n; ++j) {
      auto v = static_cast<std::int16_t>(rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - i - 1)]);
      values.Cell(i, j) = v;
      values.Cell(j, i) = v;
    }
  }
  return values;
}

// A path written as its character codes, level by level.
GroupPath Path(std::initializer_list<int> codes) {
  GroupPath path;
  for (int code : codes) path.push_back(static_cast<char16_t>(code));
  return path;
}

}  // namespace

// In the mean-once case the six values sum to 13, a mean of 2. Languages 3 and 4 merge at -2,
// which makes the value of 1 with 3 (-1 + 4) / 2 = 1.5, rounded to 2, and 2 is not below 2. A mean
// taken again would be 11 / 3, rounded to 4, and 1 would join them.
TEST(FindBranchings, ClusteringRules) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> values;
    std::vector<GroupPath> paths;
  };
  // In the weighting case the mean is -7 / 5, rounded to -1. After 2 and then 4 have joined 1, the
  // value with 3 is (2 x -1 + 1 x -2) / 3, rounded to -1, so 3 stays apart; unweighted, -1.5 would
  // round to -2 and 3 would merge. In the last case 4-2 and 2-3 tie at -2 on level 2. The list
  // order puts 4-2 first, and 4 then heads the pair, which is why its group is numbered after that
  // of 3.
  const std::vector<Case> cases = {
      {"no pair below the mean (0 is not below 1/3 rounded to 0): all split at once",
       {{0, 1}, {0}, {}},
       {Path({33}), Path({34}), Path({35})}},
      {"a tie for the closest pair goes to the first in list order, (1,2) before (1,3)",
       {{2, 2}, {6}, {}},
       {Path({33, 33}), Path({33, 34}), Path({34, 35})}},
      {"a missing value is never averaged; a lone language gains a character per level",
       {{M, 2}, {3}, {}},
       {Path({33, 33}), Path({34, 34}), Path({33, 35})}},
      {"the mean is taken once per turn, not after every merge",
       {{6, -1, 4}, {4, 2}, {-2}, {}},
       {Path({33, 33}), Path({34, 34}), Path({35, 35}), Path({35, 36})}},
      {"merged values are weighted by the languages they stand for",
       {{-2, 1, -2}, {-2, M}, {-2}, {}},
       {Path({33, 33}), Path({33, 34}), Path({34, 35}), Path({33, 36})}},
      {"each level starts again from the values as read",
       {{1, 3, -1}, {3, -1}, {2}, {}},
       {Path({33, 33, 33}), Path({33, 34, 34}), Path({34, 35, 35}), Path({33, 33, 36})}},
      {"a cluster's list runs in the order of merging (1, 4, 2, 3), not by number",
       {{0, 1, -1, 6}, {-2, -2, 2}, {0, M}, {2}, {}},
       {Path({33, 33, 33}), Path({33, 35, 34}), Path({33, 34, 35}), Path({33, 35, 36}),
        Path({34, 36, 37})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GroupPaths paths = FindBranchings(Values(c.values));
    for (std::size_t i = 0; i < c.paths.size(); ++i) EXPECT_EQ(paths[i + 1], c.paths[i]) << i + 1;
    EXPECT_EQ(paths.size(), c.paths.size() + 1);
  }
}

// A group whose languages all merge into one would be clustered the same way
// at every level: such a level splits its groups into single languages.
TEST(FindBranchings, ALevelThatSplitsNoGroupEndsTheTree) {
  {
    SCOPED_TRACE("the whole family merges at level 1");
    const GroupPaths paths =
        FindBranchings(Values({{1, -2, -2, 0}, {-3, -3, -3}, {0, 0}, {-2}, {}}));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(paths[static_cast<std::size_t>(i)], Path({32 + i}));
  }
  {
    SCOPED_TRACE("{1..5} and {6} at level 1, then {1..5} merges whole");
    const GroupPaths paths =
        FindBranchings(Values({{0, -2, -1, -1, 1}, {-1, -3, -3, 1}, {0, -2, 4}, {-1, 2}, {0}, {}}));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(paths[static_cast<std::size_t>(i)], Path({33, 32 + i}));
    // Language 6 already stood alone, yet its last character is rewritten as well: 32 + 6 = 38,
    // where the level's own numbering gave 34.
    EXPECT_EQ(paths[6], Path({34, 38}));
  }
}

TEST(ComputeBranchings, SixLanguagesFromTheirPercentages) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  TreeRun run = RunToBranchings("DATA");
  GroupPaths expected =
      PathsOf({{33, 33, 33}, {33, 33, 34}, {33, 34, 35}, {34, 35, 36}, {34, 36, 37}, {34, 36, 38}});
  EXPECT_EQ(run.groupPaths, expected);
  EXPECT_EQ(run.names[5], "EPSILON");
}

namespace {

// The branchings by a plain reading of the rules, every closest pair found
// by a scan of the whole cluster: what FindBranchings must give.
GroupPaths PlainBranchings(PercentageMatrix values) {
  const int n = values.rows;
  // Reaches only the cell above the diagonal, whichever way round the pair is given. Merging
  // overwrites those cells, while the ones below keep the values as read.
  auto value = [&](int x, int y) -> std::int16_t& { return values.Cell(std::min(x, y), std::max(x, y)); };
  std::vector<std::vector<int>> clusters = {{}};
  for (int i = 1; i <= n; ++i) clusters[0].push_back(i);
  GroupPaths paths(static_cast<std::size_t>(n) + 1);
  for (;;) {
    std::vector<bool> taken(static_cast<std::size_t>(n) + 1, false);
    std::vector<int> weight(static_cast<std::size_t>(n) + 1, 1);
    std::vector<std::vector<int>> chain(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) chain[static_cast<std::size_t>(i)] = {i};
    for (const std::vector<int>& list : clusters) {
      std::int32_t sum = 0;
      std::int32_t count = 0;
      for (std::size_t a = 0; a < list.size(); ++a) {
        for (std::size_t b = a + 1; b < list.size(); ++b) {
          if (value(list[a], list[b]) == kMissingValue) continue;
          sum += value(list[a], list[b]);
          ++count;
        }
      }
      const double mean = count == 0 ? kMissingValue : std::round(static_cast<double>(sum) / count);
      for (;;) {
        int best = 32767;
        int x = 0;
        int y = 0;
        for (std::size_t a = 0; a < list.size(); ++a) {
          for (std::size_t b = a + 1; b < list.size(); ++b) {
            if (taken[static_cast<std::size_t>(list[a])] || taken[static_cast<std::size_t>(list[b])]) continue;
            const int v = value(list[a], list[b]);
            // Strictly smaller keeps the first of equal pairs in list order, the tie rule that
            // FindBranchings must match.
            if (v != kMissingValue && v < best) {
              best = v;
              x = list[a];
              y = list[b];
            }
          }
        }
        // x is still 0 when fewer than two languages are left or every remaining pair is missing.
        if (x == 0 || !(best < mean)) break;
        std::vector<int>& into = chain[static_cast<std::size_t>(x)];
        const std::vector<int>& from = chain[static_cast<std::size_t>(y)];
        into.insert(into.end(), from.begin(), from.end());
        taken[static_cast<std::size_t>(y)] = true;
        const int wx = weight[static_cast<std::size_t>(x)];
        const int wy = weight[static_cast<std::size_t>(y)];
        for (int e : list) {
          if (e == x || e == y || taken[static_cast<std::size_t>(e)]) continue;
          if (value(x, e) == kMissingValue || value(y, e) == kMissingValue) continue;
          // std::round takes halves away from zero: -1 and -2 at equal weights give -1.5, stored
          // as -2. Later merges of the turn build on this rounded value, so rounding at another
          // point could change the tree.
          value(x, e) = static_cast<std::int16_t>(
              std::round(static_cast<double>(wx * value(x, e) + wy * value(y, e)) / (wx + wy)));
        }
        weight[static_cast<std::size_t>(x)] = wx + wy;
      }
    }
    std::vector<std::vector<int>> next;
    for (int i = 1; i <= n; ++i) {
      if (taken[static_cast<std::size_t>(i)]) continue;
      next.push_back(chain[static_cast<std::size_t>(i)]);
      for (int m : next.back()) paths[static_cast<std::size_t>(m)].push_back(static_cast<char16_t>(32 + next.size()));
    }
    // As many groups as before means that no cluster split, so the characters just added are
    // replaced by one per language. The test against n matters only for a family of one.
    if (next.size() == clusters.size() && static_cast<int>(next.size()) != n) {
      for (int i = 1; i <= n; ++i) paths[static_cast<std::size_t>(i)].back() = static_cast<char16_t>(32 + i);
      return paths;
    }
    if (static_cast<int>(next.size()) == n) return paths;
    clusters = next;
    // Copies the values as read back above the diagonal; without this the next level would cluster
    // the averages left by this one.
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j < i; ++j) values.Cell(j, i) = values.Cell(i, j);
    }
  }
}

}  // namespace

TEST(FindBranchings, AsThePlainScanOfEveryPair) {
  // Few distinct values make ties everywhere; missing values now and then.
  std::mt19937 random(4);
  // The generator's seed is fixed, so a study that fails comes back under the same number in the
  // next run.
  for (int study = 0; study < 300; ++study) {
    const int n = 3 + static_cast<int>(random() % 40);
    const int spread = 1 + static_cast<int>(random() % 12);
    SCOPED_TRACE("study " + std::to_string(study) + ", " + std::to_string(n) + " languages");
    PercentageMatrix values(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "");
    for (int i = 1; i <= n; ++i) {
      values.Cell(i, i) = kMissingValue;
      for (int j = 1; j < i; ++j) {
        const bool missing = random() % 25 == 0;
        // The remainder is made signed before it is negated, since an unsigned one would wrap to a
        // huge number. Values run from 0 down to 1 - spread.
        const auto v = static_cast<std::int16_t>(missing ? kMissingValue : -static_cast<int>(random() % static_cast<unsigned>(spread)));
        values.Cell(i, j) = v;
        values.Cell(j, i) = v;
      }
    }
    const GroupPaths expected = PlainBranchings(values);
    const GroupPaths paths = FindBranchings(values);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(paths[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
  }
}
