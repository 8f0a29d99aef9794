#include "tree/branchings.h"

#include <algorithm>
#include <array>

#include "common/arithmetic.h"

namespace {

constexpr std::int16_t kNoPairYet = 32767;

// Language numbers fit 8 bits; 0 is "none" in every list.
using LanguageList = std::array<std::uint8_t, kMatrixSize + 1>;

struct Partition {
  int clusterCount = 0;
  LanguageList clusterHead{};  // first member of cluster c
  LanguageList nextMember{};   // the member after i in its cluster's list
};

// What a level records about each language while it clusters.
struct LevelState {
  std::array<bool, kMatrixSize + 1> taken{};             // merged into another language
  std::array<bool, kMatrixSize + 1> isRepresentative{};  // heads a branch of this level
  std::array<std::uint8_t, kMatrixSize + 1> weight{};    // languages merged into i, i included
  LanguageList chain{};                                  // next language of i's branch
};

std::size_t At(int language) { return static_cast<std::size_t>(language); }
std::uint8_t Number(int language) { return static_cast<std::uint8_t>(language); }

// The working value of a pair is kept above the diagonal.
std::int16_t& Working(PercentageMatrix& values, int x, int y) {
  return values.Cell(std::min(x, y), std::max(x, y));
}

double ClusterMean(PercentageMatrix& values, const Partition& partition, int head) {
  std::int32_t sum = 0;
  std::int32_t count = 0;
  for (int x = head; x != 0; x = partition.nextMember[At(x)]) {
    for (int y = partition.nextMember[At(x)]; y != 0; y = partition.nextMember[At(y)]) {
      std::int16_t v = Working(values, x, y);
      if (v == kMissingValue) continue;
      sum += v;
      ++count;
    }
  }
  if (count == 0) return kMissingValue;
  return RoundHalfAway(static_cast<double>(sum) / count);
}

// Merges y into x: y's chain follows x's, and x stands for both by the
// weighted mean of their values. A value missing on either side stays as it
// is, so a missing value is never averaged.
void Merge(PercentageMatrix& values, const Partition& partition, LevelState& level, int head,
           int x, int y) {
  int last = x;
  while (level.chain[At(last)] != 0) last = level.chain[At(last)];
  level.chain[At(last)] = Number(y);
  level.taken[At(y)] = true;
  const std::int32_t wx = level.weight[At(x)];
  const std::int32_t wy = level.weight[At(y)];
  for (int e = head; e != 0; e = partition.nextMember[At(e)]) {
    if (e == x || e == y || level.taken[At(e)]) continue;
    std::int16_t& a = Working(values, x, e);
    std::int16_t b = Working(values, y, e);
    if (a == kMissingValue || b == kMissingValue) continue;
    std::int32_t weighted = wx * a + wy * b;
    a = CheckedInt16(RoundHalfAway(static_cast<double>(weighted) / (wx + wy)));
  }
  level.weight[At(x)] = Number(wx + wy);
}

// One cluster's turn: merge its closest pair while that pair is strictly
// closer than the cluster's mean, taken once at the start of the turn.
void ClusterGroup(PercentageMatrix& values, const Partition& partition, LevelState& level,
                  int head) {
  const double mean = ClusterMean(values, partition, head);
  for (;;) {
    std::int16_t best = kNoPairYet;
    int bestX = 0;
    int bestY = 0;
    for (int x = head; x != 0; x = partition.nextMember[At(x)]) {
      if (level.taken[At(x)]) continue;
      for (int y = partition.nextMember[At(x)]; y != 0; y = partition.nextMember[At(y)]) {
        if (level.taken[At(y)]) continue;
        std::int16_t v = Working(values, x, y);
        // Strictly smaller: among equal values the first pair in list order wins.
        if (v != kMissingValue && v < best) {
          best = v;
          bestX = x;
          bestY = y;
        }
      }
    }
    if (bestX == 0 || !(best < mean)) return;
    Merge(values, partition, level, head, bestX, bestY);
  }
}

}  // namespace

GroupPaths FindBranchings(PercentageMatrix values) {
  const int n = values.rows;
  GroupPaths paths;
  Partition partition;
  partition.clusterCount = 1;
  partition.clusterHead[1] = 1;
  for (int i = 1; i <= n; ++i) partition.nextMember[At(i)] = Number(i < n ? i + 1 : 0);

  do {
    LevelState level;
    for (int i = 1; i <= n; ++i) level.weight[At(i)] = 1;
    for (int c = 1; c <= partition.clusterCount; ++c) {
      ClusterGroup(values, partition, level, partition.clusterHead[At(c)]);
    }

    // Branch numbers run over the whole level, so a character at a given
    // position of the paths names exactly one group.
    int k = 0;
    for (int i = 1; i <= n; ++i) {
      if (level.taken[At(i)]) continue;
      ++k;
      level.isRepresentative[At(i)] = true;
      paths[At(i)].push_back(static_cast<char>(32 + k));
      for (int m = level.chain[At(i)]; m != 0; m = level.chain[At(m)]) paths[At(m)] = paths[At(i)];
    }
    if (k == partition.clusterCount && k != n) {
      // No group split at this level, so none ever would: the groups are split
      // into their single languages here, and the tree ends.
      for (int i = 1; i <= n; ++i) paths[At(i)].back() = static_cast<char>(32 + i);
      k = n;
    }
    partition.clusterCount = k;

    int c = 0;
    for (int j = 1; j <= n; ++j) {
      if (!level.isRepresentative[At(j)]) continue;
      ++c;
      partition.clusterHead[At(c)] = Number(j);
      for (int m = j; m != 0; m = level.chain[At(m)]) partition.nextMember[At(m)] = level.chain[At(m)];
    }

    // The next level clusters from the values as read.
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j < i; ++j) values.Cell(j, i) = values.Cell(i, j);
    }
  } while (partition.clusterCount != n);
  return paths;
}

PercentageMatrix ClusteringValues(PercentageMatrix splitTimes) {
  const int n = splitTimes.rows;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      std::int16_t v = CheckedInt16(-std::int32_t{splitTimes.Cell(i, j)});
      splitTimes.Cell(i, j) = v;
      splitTimes.Cell(j, i) = v;
    }
    splitTimes.Cell(i, i) = kMissingValue;
  }
  return splitTimes;
}

void ComputeBranchings(TreeRun& run) {
  run.groupPaths = FindBranchings(ClusteringValues(ReadBackTriangular(run, kSplitTimesFile)));
}
