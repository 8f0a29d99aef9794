#include "tree/branch_lengths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "common/arithmetic.h"

namespace {

constexpr std::int32_t kLongestWay = 6000;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Position l (1 .. D) of a path; level 0, the root, is common to all.
char16_t GroupAt(const GroupPaths& paths, int language, int level) {
  return paths[At(language)][At(level - 1)];
}

}  // namespace

PercentageMatrix BranchLengthsOf(const PercentageMatrix& ancestors, const GroupPaths& paths) {
  const int n = ancestors.rows;
  const int depth = static_cast<int>(paths[1].size());
  PercentageMatrix lengths(ancestors.rows, CheckedInt16(depth), "L (Lengths of branches)");
  // What the levels below have given each language so far. A sum of lengths,
  // so it is held in 32 bits.
  std::vector<std::int32_t> below(At(n) + 1, 0);
  std::vector<int> representative(At(n) + 1, 0);
  // A representative's sum runs over the pairs between its group and the
  // others of the group above: up to (n/2)^2 = 2.5 x 10^7 values of 16 bits
  // at 10,000 languages, beyond 32 bits (181 languages stayed within).
  std::vector<std::int64_t> sum(At(n) + 1, 0);
  std::vector<std::int32_t> count(At(n) + 1, 0);
  // Each language's group at this level and at the level above (0 for the
  // root), and the languages of each group above in index order. A level's
  // group codes run from 33 to 32 + n.
  const std::size_t codes = At(n) + 33;
  std::vector<char16_t> group(At(n) + 1, 0);
  std::vector<char16_t> groupAbove(At(n) + 1, 0);
  std::vector<std::vector<int>> membersAbove(codes);

  std::vector<int> first(codes, 0);
  // The table of distances from ancestors read directly: every i and j
  // below is a language, within the table's room.
  const std::int16_t* const cells = ancestors.Row(1).data();
  const std::size_t room = ancestors.Room();
  for (int l = depth; l >= 1; --l) {
    std::fill(first.begin(), first.end(), 0);
    for (std::vector<int>& members : membersAbove) members.clear();
    for (int i = 1; i <= n; ++i) {
      group[At(i)] = GroupAt(paths, i, l);
      groupAbove[At(i)] = l == 1 ? 0 : GroupAt(paths, i, l - 1);
      membersAbove[groupAbove[At(i)]].push_back(i);
      // The smallest language number of each group at this level stands for it.
      if (first[group[At(i)]] == 0) first[group[At(i)]] = i;
      representative[At(i)] = first[group[At(i)]];
    }
    std::fill(sum.begin(), sum.end(), 0);
    std::fill(count.begin(), count.end(), 0);
    // Every pair in one group above and in two groups here.
    for (const std::vector<int>& members : membersAbove) {
      for (std::size_t a = 0; a < members.size(); ++a) {
        const int i = members[a];
        const std::int16_t* const rowI = cells + (At(i) - 1) * room;
        for (std::size_t b = a + 1; b < members.size(); ++b) {
          const int j = members[b];
          if (group[At(i)] == group[At(j)]) continue;
          std::size_t ri = At(representative[At(i)]);
          std::size_t rj = At(representative[At(j)]);
          sum[ri] += rowI[At(j) - 1] - below[At(i)];
          count[ri] += 1;
          sum[rj] += cells[(At(j) - 1) * room + (At(i) - 1)] - below[At(j)];
          count[rj] += 1;
        }
      }
    }
    for (int i = 1; i <= n; ++i) {
      std::size_t r = At(representative[At(i)]);
      if (count[r] == 0) continue;  // the only branch of its group: no length of its own
      std::int32_t length = RoundHalfAway(static_cast<double>(sum[r]) / count[r]);
      below[At(i)] += length;
      lengths.Cell(i, l) = CheckedInt16(length);
    }
  }
  return lengths;
}

// The percentage the tree predicts for a way of that length.
std::int16_t PercentOfWay(std::int32_t way) {
  if (way > kLongestWay) way = kLongestWay;
  // Negative lengths can make the way negative and the percentage exceed
  // 100; beyond three digits it is held at 999, so that the file stays
  // readable and the value fits.
  double percent = 100.0 * std::exp(-0.001 * way);
  return percent >= kLargestTheoretical ? kLargestTheoretical : CheckedInt16(RoundHalfAway(percent));
}

PercentageMatrix TheoreticalPercentagesOf(const PercentageMatrix& lengths, const GroupPaths& paths) {
  const int n = lengths.rows;
  const int depth = lengths.columns;
  PercentageMatrix theoretical(lengths.rows, lengths.rows, "^% Theoretical cognate percentages");
  // Many pairs share the length of their way: each length up to the longest
  // is worked out once.
  constexpr std::int32_t kShortestKept = -1000;
  constexpr std::int16_t kNotYet = -1;
  std::vector<std::int16_t> percentOfWay(At(kLongestWay - kShortestKept + 1), kNotYet);
  // Each language's way up from itself to its group at every level: below[i]
  // at l is the sum of its lengths at the levels deeper than l.
  std::vector<std::int32_t> below(At((n + 1) * (depth + 1)), 0);
  const auto wayUp = [&](int i, int l) -> std::int32_t& { return below[At(i * (depth + 1) + l)]; };
  for (int i = 1; i <= n; ++i) {
    for (int l = depth - 1; l >= 0; --l) wayUp(i, l) = wayUp(i, l + 1) + lengths.Cell(i, l + 1);
  }
  for (int i = 1; i <= n; ++i) {
    const char16_t* const pathI = paths[At(i)].data();
    const std::span<std::int16_t> row = theoretical.Row(i);
    for (int j = 1; j < i; ++j) {
      // Up from both languages to their lowest common group: two languages
      // that are in one group at a level are in one group at every level
      // above it.
      const char16_t* const pathJ = paths[At(j)].data();
      int common = 0;
      while (common < depth && pathI[common] == pathJ[common]) ++common;
      const std::int32_t way = std::min(wayUp(i, common) + wayUp(j, common), kLongestWay);
      std::int16_t t = 0;
      if (way < kShortestKept) {
        t = PercentOfWay(way);
      } else {
        std::int16_t& kept = percentOfWay[At(way - kShortestKept)];
        if (kept == kNotYet) kept = PercentOfWay(way);
        t = kept;
      }
      row[At(j - 1)] = t;
    }
    row[At(i - 1)] = 0;
  }
  theoretical.MirrorLowerTriangle(n);
  return theoretical;
}

PercentageMatrix DifferencesOf(PercentageMatrix observed, const PercentageMatrix& theoretical) {
  const int n = observed.rows;
  for (int i = 1; i <= n; ++i) {
    const std::span<std::int16_t> row = observed.Row(i);
    const std::span<const std::int16_t> predicted = theoretical.Row(i);
    for (int j = 1; j < i; ++j) {
      // A missing observed value is not set apart: its difference is formed
      // like any other, in 16 bits.
      const std::int32_t difference = row[At(j - 1)] - predicted[At(j - 1)];
      row[At(j - 1)] = WrapInt16(difference);
    }
  }
  observed.MirrorLowerTriangle(n);
  observed.kind = "D% Differences between observed and theoretical percentages";
  return observed;
}

void ComputeBranchLengths(TreeRun& run) {
  {
    // The last stage to use the distances from ancestors: their memory is
    // free for the matrices still to come.
    const PercentageMatrix ancestors = std::move(run.ancestors);
    run.lengths = BranchLengthsOf(ancestors, run.groupPaths);
  }
  WriteSquare(run.outputs, run.lengths, run.File(kLengthsFile));
}

void ComputeTheoreticalPercentages(TreeRun& run) {
  const PercentageMatrix theoretical = TheoreticalPercentagesOf(run.lengths, run.groupPaths);
  WriteTriangular(run.outputs, theoretical, run.names, run.File(run.theoreticalExtension));
  // The last stage to use the observed matrix: the differences are made in place.
  WriteTriangular(run.outputs, DifferencesOf(std::move(run.observed), theoretical), run.names,
                  run.File(run.differencesExtension));
}
