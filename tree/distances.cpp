#include "tree/distances.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "common/arithmetic.h"
#include "platform/text_file.h"

namespace {

constexpr std::int16_t kMissingDistance = 7000;
constexpr std::int16_t kBelowEveryValue = -32767;

// 1000 ln(100/p) rounded, p = 1 .. 100; entry 0 is the distance of a pair
// that shares nothing.
constexpr std::array<std::int16_t, 101> kDistanceOfPercent = {
    6000, 4605, 3912, 3507, 3219, 2996, 2813, 2659, 2526, 2408,
    2303, 2207, 2120, 2040, 1966, 1897, 1833, 1772, 1715, 1661,
    1609, 1561, 1514, 1470, 1427, 1386, 1347, 1309, 1273, 1238,
    1204, 1171, 1139, 1109, 1079, 1050, 1022, 994,  968,  942,
    916,  892,  868,  844,  821,  799,  777,  755,  734,  713,
    693,  673,  654,  635,  616,  598,  580,  562,  545,  528,
    511,  494,  478,  462,  446,  431,  416,  400,  386,  371,
    357,  342,  329,  315,  301,  288,  274,  261,  248,  236,
    223,  211,  198,  186,  174,  163,  151,  139,  128,  117,
    105,  94,   83,   73,   62,   51,   41,   30,   20,   10,
    0,
};

}  // namespace

std::int32_t SumOfLargest(std::span<const std::int16_t> values, int count) {
  // The count-th largest value is the largest v that `count` values reach;
  // it is found by halving the range of the values, each step a count over
  // all of them, which the compiler makes a loop over vectors of values.
  std::int32_t low = values[0];
  std::int32_t high = values[0];
  for (const std::int16_t v : values) {
    low = std::min<std::int32_t>(low, v);
    high = std::max<std::int32_t>(high, v);
  }
  auto reaching = [values](std::int32_t v) {
    std::int32_t reached = 0;
    for (const std::int16_t x : values) reached += x >= v ? 1 : 0;
    return reached;
  };
  // Always: `count` values reach low, fewer reach high + 1.
  while (low < high) {
    const std::int32_t middle = low + (high - low + 1) / 2;
    if (reaching(middle) >= count) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // Those above it, and as many of its own value as make the count.
  std::int32_t sum = 0;
  std::int32_t above = 0;
  for (const std::int16_t x : values) {
    const bool isAbove = x > low;
    sum += isAbove ? x : 0;
    above += isAbove ? 1 : 0;
  }
  return sum + (count - above) * low;
}

std::int16_t DistanceOfPercent(std::int16_t percent) {
  if (percent < 0) return kMissingDistance;
  // A matrix of similarities may hold values above 100: they count as 100.
  if (percent > 100) return 0;
  return kDistanceOfPercent[static_cast<std::size_t>(percent)];
}

PercentageMatrix LexicalDistances(const PercentageMatrix& observed) {
  const int n = observed.rows;
  PercentageMatrix distances(observed.rows, observed.rows, "D (Lexical distances)");
  // The lower triangle row by row, then the upper one as its mirror.
  for (int i = 1; i <= n; ++i) {
    const std::span<const std::int16_t> percents = observed.Row(i);
    const std::span<std::int16_t> row = distances.Row(i);
    for (std::size_t j = 0; j + 1 < static_cast<std::size_t>(i); ++j) row[j] = DistanceOfPercent(percents[j]);
    row[static_cast<std::size_t>(i - 1)] = 0;
  }
  distances.MirrorLowerTriangle(n);
  return distances;
}

// Each language's distance to the ancestor it shares with another: half the
// pair's distance, shifted by how much farther the one stands from all the
// others than the other does.
PercentageMatrix AncestorDistances(const PercentageMatrix& distances) {
  const int n = distances.rows;
  PercentageMatrix ancestors(distances.rows, distances.rows, "A (Distances from Ancestors)");
  std::vector<std::int32_t> total(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const std::span<const std::int16_t> row = distances.Row(i).first(static_cast<std::size_t>(n));
    // The whole row, then its own cell out: a sum without a test in it.
    std::int32_t sum = 0;
    for (const std::int16_t d : row) sum += d;
    total[static_cast<std::size_t>(i)] = sum - row[static_cast<std::size_t>(i - 1)];
  }
  const std::int32_t others = n - 2;
  for (int i = 1; i <= n; ++i) {
    const std::span<const std::int16_t> row = distances.Row(i);
    const std::span<std::int16_t> toAncestors = ancestors.Row(i);
    for (int j = 1; j < i; ++j) {
      std::int32_t difference = total[static_cast<std::size_t>(i)] - total[static_cast<std::size_t>(j)];
      std::int32_t h = RoundHalfAway(difference, others);
      std::int32_t d = row[static_cast<std::size_t>(j - 1)];
      // The two halves are rounded apart; their sum may miss d by one.
      toAncestors[static_cast<std::size_t>(j - 1)] = CheckedInt16(RoundHalfAway(d + h, 2));
      ancestors.Cell(j, i) = CheckedInt16(RoundHalfAway(d - h, 2));
    }
    toAncestors[static_cast<std::size_t>(i - 1)] = 0;
  }
  return ancestors;
}

// Each language's distance up to the root is estimated as the mean of its
// n div 3 largest distances to ancestors; a split is later the farther both
// languages stand below the root at their common ancestor.
PercentageMatrix SplitTimes(const PercentageMatrix& ancestors) {
  const int n = ancestors.rows;
  const int t = n / 3;
  PercentageMatrix splitTimes(ancestors.rows, ancestors.rows, "S (Split times)");
  std::vector<std::int16_t> rootDistance(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int16_t> row(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const std::span<const std::int16_t> own = ancestors.Row(i).first(static_cast<std::size_t>(n));
    std::copy(own.begin(), own.end(), row.begin());
    row[static_cast<std::size_t>(i - 1)] = kBelowEveryValue;
    const std::int32_t sum = SumOfLargest(row, t);
    rootDistance[static_cast<std::size_t>(i)] = CheckedInt16(RoundHalfAway(static_cast<double>(sum) / t));
  }
  for (int i = 1; i <= n; ++i) {
    const std::span<const std::int16_t> toAncestors = ancestors.Row(i);
    const std::span<std::int16_t> row = splitTimes.Row(i);
    const std::int32_t own = rootDistance[static_cast<std::size_t>(i)];
    for (int j = 1; j < i; ++j) {
      std::int32_t below = (own - toAncestors[static_cast<std::size_t>(j - 1)]) +
                           (rootDistance[static_cast<std::size_t>(j)] - ancestors.Cell(j, i));
      row[static_cast<std::size_t>(j - 1)] = CheckedInt16(below / 2);  // truncates toward zero: -7 gives -3
    }
    row[static_cast<std::size_t>(i - 1)] = 0;
  }
  splitTimes.MirrorLowerTriangle(n);
  return splitTimes;
}

bool ComputeLexicalDistances(TreeRun& run, TextReader& input, std::int32_t& languages) {
  std::optional<PercentageMatrix> observed = ReadTriangular(input, run.names, &run.wholeNames);
  languages = observed ? observed->rows : DeclaredLanguages(input);
  if (!observed || observed->rows < kFewestLanguages) return false;
  run.inputKind = observed->kind;
  run.observed = std::move(*observed);
  run.distances = LexicalDistances(run.observed);
  return true;
}

void ComputeAncestorDistances(TreeRun& run) {
  run.ancestors = AncestorDistances(run.distances);
  WriteSquare(run.outputs, run.ancestors, run.File(kAncestorsFile));
}

void ComputeSplitTimes(TreeRun& run) {
  run.splitTimes = SplitTimes(run.ancestors);
}
