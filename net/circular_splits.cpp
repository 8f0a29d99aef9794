#include "net/circular_splits.h"

#include <algorithm>
#include <cstddef>

namespace {

std::size_t At(std::int64_t index) { return static_cast<std::size_t>(index); }

// Where the intervals that begin at `first` start in the list of splits.
std::int64_t FirstIndex(int n, int first) {
  // The intervals beginning at 1 .. first-1: (n-1) + (n-2) + ... + (n-first+1).
  const std::int64_t before = first - 1;
  return before * n - before * (before + 1) / 2;
}

}  // namespace

std::int64_t CircularSplitCount(int n) { return std::int64_t{n} * (n - 1) / 2; }

std::int64_t SplitIndex(int n, CircularSplit split) {
  return FirstIndex(n, split.first) + (split.last - split.first);
}

CircularSplit SplitAt(int n, std::int64_t index) {
  int first = 1;
  // Few calls, on the splits that are kept: a walk is enough.
  while (first < n - 1 && FirstIndex(n, first + 1) <= index) ++first;
  return {first, first + static_cast<int>(index - FirstIndex(n, first))};
}

bool Separates(CircularSplit split, int p, int q) {
  const bool hasP = p >= split.first && p <= split.last;
  const bool hasQ = q >= split.first && q <= split.last;
  return hasP != hasQ;
}

SquareTable DistancesOfWeights(int n, const std::vector<double>& weights) {
  SquareTable both(n);
  SquareTable distances(n);
  DistancesOfWeights(n, weights, both, distances);
  return distances;
}

void DistancesOfWeights(int n, const std::vector<double>& weights, SquareTable& both, SquareTable& distances) {
  // Two positions p < q are as far apart as the weight of the intervals that
  // hold p, plus that of the intervals that hold q, less twice that of the
  // intervals that hold both. Both(p, q), the weight of the intervals
  // [first <= p, last >= q], grows from the corner q = n-1 by the sum rule
  // of a two-sided cumulative table.
  // The entry just made goes on to the next in a register (through the
  // table it would wait for its own store).
  for (int p = 1; p < n; ++p) {
    const double* split = &weights[At(FirstIndex(n, p))];  // split[q - p] is [p, q]
    double* row = &both.cells[At(std::int64_t{p} * n)];
    const double* above = &both.cells[At(std::int64_t{p - 1} * n)];
    double next = split[n - 1 - p] + (p > 1 ? above[n - 1] : 0.0);
    row[n - 1] = next;
    for (int q = n - 2; q >= p; --q) {
      next = split[q - p] + next + (p > 1 ? above[q] - above[q + 1] : 0.0);
      row[q] = next;
    }
  }
  // The weight of the intervals that hold each position, in a row of its
  // own: the rows below read it whole.
  std::vector<double> own(At(n), 0.0);  // position 0 lies in no interval
  for (int p = 1; p < n; ++p) own[At(p)] = both(p, p);
  for (int p = 0; p < n; ++p) {
    const double* row = &both.cells[At(std::int64_t{p} * n)];
    double* out = &distances.cells[At(std::int64_t{p} * n)];
    out[p] = 0;
    for (int q = p + 1; q < n; ++q) {
      out[q] = own[At(p)] + own[At(q)] - (p == 0 ? 0.0 : 2 * row[q]);
    }
  }
  // The lower half mirrors the upper, a square of a few rows and columns at
  // a time so that the columns read stay in the cache.
  constexpr int kTile = 16;
  for (int p0 = 0; p0 < n; p0 += kTile) {
    for (int q0 = 0; q0 <= p0; q0 += kTile) {
      for (int p = p0; p < std::min(p0 + kTile, n); ++p) {
        for (int q = q0; q < std::min(q0 + kTile, p); ++q) distances(p, q) = distances(q, p);
      }
    }
  }
}

std::vector<double> SumsAcrossSplits(const SquareTable& byPosition) {
  std::vector<double> within;
  std::vector<double> sums;
  SumsAcrossSplits(byPosition, within, sums);
  return sums;
}

void SumsAcrossSplits(const SquareTable& byPosition, std::vector<double>& within, std::vector<double>& sums) {
  // The sum across [a, b] is what its members have with everyone, less
  // twice what they have among themselves.
  const int n = byPosition.size;
  within.assign(2 * static_cast<std::size_t>(n), 0.0);
  // Each row's sum over q in turn, the diagonal adding 0: the table is
  // symmetric, so its row q gives every row its term q, and the rows' sums
  // go together.
  double* rowSums = &within[static_cast<std::size_t>(n)];
  for (int q = 0; q < n; ++q) {
    const double* rowQ = &byPosition.cells[At(std::int64_t{q} * n)];
    for (int p = 0; p < q; ++p) rowSums[p] += rowQ[p];
    rowSums[q] += 0.0;
    for (int p = q + 1; p < n; ++p) rowSums[p] += rowQ[p];
  }
  sums.resize(At(CircularSplitCount(n)));
  // For a fixed end b, within[a] holds the sum among [a, b]: the sum
  // among [a, b-1] and the pairs of b with a .. b-1. Two ends b, b + 1 go
  // together (two independent runs of sums), each within[a] taking b's term
  // before b + 1's as one end after the other would.
  struct End {
    int b;
    const double* row;
    double column = 0;   // the sum of y(x, b) for a <= x < b
    double members = 0;  // the sum of the row sums of [a, b]
  };
  auto step = [&](End& end, int a) {
    if (a < end.b) end.column += end.row[a];
    end.members += rowSums[a];
    within[static_cast<std::size_t>(a)] += end.column;
    sums[At(FirstIndex(n, a) + (end.b - a))] = end.members - 2 * within[static_cast<std::size_t>(a)];
  };
  for (int b = 1; b < n; b += 2) {
    End first{b, &byPosition.cells[At(std::int64_t{b} * n)]};
    if (b + 1 == n) {
      for (int a = b; a >= 1; --a) step(first, a);
      break;
    }
    End second{b + 1, &byPosition.cells[At(std::int64_t{b + 1} * n)]};
    step(second, b + 1);
    for (int a = b; a >= 1; --a) {
      step(first, a);
      step(second, a);
    }
  }
}

double PairsSeparatedByBoth(int n, CircularSplit one, CircularSplit other) {
  const int overlap = std::max(0, std::min(one.last, other.last) - std::max(one.first, other.first) + 1);
  const int sizeOne = one.last - one.first + 1;
  const int sizeOther = other.last - other.first + 1;
  // Pairs with one member in both intervals and the other in neither, or
  // one in each interval only.
  const double inBoth = overlap;
  const double inNeither = n - sizeOne - sizeOther + overlap;
  return inBoth * inNeither + static_cast<double>(sizeOne - overlap) * (sizeOther - overlap);
}

SquareTable ByPosition(const SquareTable& byLanguage, const std::vector<int>& order) {
  const int n = byLanguage.size;
  SquareTable table(n);
  for (int p = 0; p < n; ++p) {
    for (int q = 0; q < n; ++q) {
      table(p, q) = byLanguage(order[static_cast<std::size_t>(p)], order[static_cast<std::size_t>(q)]);
    }
  }
  return table;
}
