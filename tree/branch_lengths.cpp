#include "tree/branch_lengths.h"

#include <array>
#include <cmath>

#include "common/arithmetic.h"

namespace {

constexpr std::int32_t kLongestWay = 6000;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Position l (1 .. D) of a path; level 0, the root, is common to all.
char GroupAt(const GroupPaths& paths, int language, int level) {
  return paths[At(language)][At(level - 1)];
}

bool SameGroup(const GroupPaths& paths, int a, int b, int level) {
  return level == 0 || GroupAt(paths, a, level) == GroupAt(paths, b, level);
}

}  // namespace

PercentageMatrix BranchLengthsOf(const PercentageMatrix& ancestors, const GroupPaths& paths) {
  const int n = ancestors.rows;
  const int depth = static_cast<int>(paths[1].size());
  PercentageMatrix lengths(ancestors.rows, CheckedInt16(depth), "L (Lengths of branches)");
  // What the levels below have given each language so far. A sum of lengths,
  // so it is held in 32 bits.
  std::array<std::int32_t, kMatrixSize + 1> below{};
  std::array<int, kMatrixSize + 1> representative{};
  std::array<std::int32_t, kMatrixSize + 1> sum{};
  std::array<std::int32_t, kMatrixSize + 1> count{};

  for (int l = depth; l >= 1; --l) {
    // The smallest language number of each group at this level stands for it.
    for (int i = 1; i <= n; ++i) representative[At(i)] = i;
    for (int i = 1; i < n; ++i) {
      if (representative[At(i)] != i) continue;
      for (int j = i + 1; j <= n; ++j) {
        if (SameGroup(paths, i, j, l)) representative[At(j)] = i;
      }
    }
    sum.fill(0);
    count.fill(0);
    for (int i = 1; i <= n; ++i) {
      for (int j = i + 1; j <= n; ++j) {
        if (!SameGroup(paths, i, j, l - 1) || SameGroup(paths, i, j, l)) continue;
        std::size_t ri = At(representative[At(i)]);
        std::size_t rj = At(representative[At(j)]);
        sum[ri] += ancestors.Cell(i, j) - below[At(i)];
        count[ri] += 1;
        sum[rj] += ancestors.Cell(j, i) - below[At(j)];
        count[rj] += 1;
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

PercentageMatrix TheoreticalPercentagesOf(const PercentageMatrix& lengths, const GroupPaths& paths) {
  const int n = lengths.rows;
  const int depth = lengths.columns;
  PercentageMatrix theoretical(lengths.rows, lengths.rows, "^% Theoretical cognate percentages");
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      // Up from both languages to their lowest common group.
      std::int32_t way = 0;
      for (int l = depth; l >= 1 && !SameGroup(paths, i, j, l); --l) {
        way += lengths.Cell(j, l) + lengths.Cell(i, l);
      }
      if (way > kLongestWay) way = kLongestWay;
      // Negative lengths can make the way negative and the percentage exceed
      // 100; beyond three digits it is held at 999, so that the file stays
      // readable and the value fits.
      double percent = 100.0 * std::exp(-0.001 * way);
      std::int16_t t = percent >= kLargestTheoretical
                           ? kLargestTheoretical
                           : CheckedInt16(RoundHalfAway(percent));
      theoretical.Cell(i, j) = t;
      theoretical.Cell(j, i) = t;
    }
    theoretical.Cell(i, i) = 0;
  }
  return theoretical;
}

PercentageMatrix DifferencesOf(PercentageMatrix observed, const PercentageMatrix& theoretical) {
  const int n = observed.rows;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      // A missing observed value is not set apart: its difference is formed
      // like any other, in 16 bits.
      std::int32_t difference = observed.Cell(i, j) - theoretical.Cell(i, j);
      observed.Cell(i, j) = WrapInt16(difference);
      observed.Cell(j, i) = WrapInt16(difference);
    }
  }
  observed.kind = "D% Differences between observed and theoretical percentages";
  return observed;
}

void ComputeBranchLengths(TreeRun& run) {
  WriteSquare(BranchLengthsOf(ReadBackSquare(run, kAncestorsFile), run.groupPaths),
              run.File(kLengthsFile));
}

void ComputeTheoreticalPercentages(TreeRun& run) {
  const PercentageMatrix theoretical =
      TheoreticalPercentagesOf(ReadBackSquare(run, kLengthsFile), run.groupPaths);
  WriteTriangular(theoretical, run.names, run.File(run.theoreticalExtension));
  WriteTriangular(DifferencesOf(ReadBackTriangular(run, run.inputExtension), theoretical),
                  run.names, run.File(run.differencesExtension));
}
