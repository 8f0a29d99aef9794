#include "tree/branchings.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "common/arithmetic.h"

namespace {

constexpr std::int16_t kNoPairYet = 32767;

std::size_t At(int language) { return static_cast<std::size_t>(language); }

// Language numbers (up to 10001) fit 16 bits; 0 is "none" in every list.
using LanguageList = std::vector<std::uint16_t>;

struct Partition {
  explicit Partition(int n) : clusterHead(At(n) + 1, 0), nextMember(At(n) + 1, 0) {}
  int clusterCount = 0;
  LanguageList clusterHead;  // first member of cluster c
  LanguageList nextMember;   // the member after i in its cluster's list
};

// What a level records about each language while it clusters.
struct LevelState {
  explicit LevelState(int n)
      : taken(At(n) + 1, false), isRepresentative(At(n) + 1, false), weight(At(n) + 1, 0),
        chain(At(n) + 1, 0) {}
  std::vector<bool> taken;             // merged into another language
  std::vector<bool> isRepresentative;  // heads a branch of this level
  LanguageList weight;                 // languages merged into i, i included: at most n
  LanguageList chain;                  // next language of i's branch
};

std::uint16_t Number(int language) { return static_cast<std::uint16_t>(language); }

// One cluster's turn at one level, on a table of its own: the values of its
// members' pairs by their places in the cluster's list, which merging
// changes (the values of the whole matrix stay as they are for the next
// cluster and level).
//
// The closest pair is kept row by row: for each member (a row), the member
// after it in the list with the smallest value, the first one among equal
// values; the closest pair is the first row's of the smallest value. That is
// the pair a scan of every member and every member after it finds when a
// pair replaces the best only if strictly smaller. After a merge only the
// rows that saw the two merged languages are looked at again.
// The lists of a turn, kept from one turn to the next: a level has as many
// turns as clusters, and each turn's lists are no longer than n.
struct TurnLists {
  std::vector<int> members;    // the cluster's list
  std::vector<int> live;       // places of the members not merged
  std::vector<std::int16_t> bestValue;  // of each row
  std::vector<int> bestAt;              // where that value's member stands
  std::vector<const std::int16_t*> rows;  // of the members in the matrix
};

class ClusterTurn {
 public:
  // table: room for n x n values, shared by the turns. The value of a
  // pair stands above the diagonal, in the row of the smaller number, or,
  // for belowDiagonal, below it, in the row of the larger.
  ClusterTurn(const PercentageMatrix& values, bool belowDiagonal, const Partition& partition, int head,
              std::vector<std::int16_t>& table, TurnLists& lists)
      : members_(lists.members), live_(lists.live), bestValue_(lists.bestValue), bestAt_(lists.bestAt),
        table_(table) {
    // Sized by the cluster.
    members_.clear();
    live_.clear();
    for (int x = head; x != 0; x = partition.nextMember[At(x)]) {
      members_.push_back(x);
      live_.push_back(count_);
      ++count_;
    }
    bestValue_.resize(At(count_));
    bestAt_.resize(At(count_));
    liveCount_ = count_;
    std::vector<const std::int16_t*>& rows = lists.rows;
    rows.resize(At(count_));
    for (int p = 0; p < count_; ++p) rows[At(p)] = values.Row(members_[At(p)]).data();
    for (int p = 0; p < count_; ++p) {
      const int x = members_[At(p)];
      for (int q = p + 1; q < count_; ++q) {
        const int y = members_[At(q)];
        const std::int16_t v = (x < y) != belowDiagonal ? rows[At(p)][y - 1] : rows[At(q)][x - 1];
        Value(p, q) = v;
        Value(q, p) = v;
        if (v == kMissingValue) continue;
        sum_ += v;
        ++counted_;
      }
    }
  }

  // The mean of the values of every pair, those missing left out.
  double ClusterMean() const {
    if (counted_ == 0) return kMissingValue;
    return RoundHalfAway(static_cast<double>(sum_) / counted_);
  }

  // Merges the closest pair while it is strictly closer than the mean.
  void MergeBelow(double mean, LevelState& level) {
    for (int k = 0; k < liveCount_; ++k) Rescan(k);
    int p = 0;
    int q = 0;
    while (FindClosest(p, q) && Value(p, q) < mean) {
      Merge(p, q, level);
      Merged(p, q);
    }
  }

 private:
  static bool Eligible(std::int16_t v) { return v != kMissingValue && v < kNoPairYet; }
  // p x count + q < 10001 x 10001, which 32 bits hold.
  std::int16_t& Value(int p, int q) { return table_[At(p * count_ + q)]; }
  std::int16_t Value(int p, int q) const { return table_[At(p * count_ + q)]; }

  // Places are in list order; live_[0 .. liveCount_) holds those of the
  // members not merged yet, in that order.
  bool FindClosest(int& first, int& second) const {
    std::int16_t best = kNoPairYet;
    for (int k = 0; k < liveCount_; ++k) {
      const int p = live_[At(k)];
      if (bestValue_[At(p)] < best) {
        best = bestValue_[At(p)];
        first = p;
      }
    }
    if (best == kNoPairYet) return false;
    second = bestAt_[At(first)];
    return true;
  }

  // The member at q merges into the one at p: its branch follows p's, and p
  // stands for both by the weighted mean of their values. A value missing on
  // either side stays as it is, so a missing value is never averaged.
  void Merge(int p, int q, LevelState& level) {
    const int x = members_[At(p)];
    const int y = members_[At(q)];
    int last = x;
    while (level.chain[At(last)] != 0) last = level.chain[At(last)];
    level.chain[At(last)] = Number(y);
    level.taken[At(y)] = true;
    // q leaves the live places.
    int* const end = live_.data() + liveCount_;
    int* const gone = std::lower_bound(live_.data(), end, q);
    std::copy(gone + 1, end, gone);
    --liveCount_;
    const std::int32_t wx = level.weight[At(x)];
    const std::int32_t wy = level.weight[At(y)];
    for (int k = 0; k < liveCount_; ++k) {
      const int r = live_[At(k)];
      if (r == p) continue;
      const std::int16_t a = Value(p, r);
      const std::int16_t b = Value(q, r);
      if (a == kMissingValue || b == kMissingValue) continue;
      // At most 10001 x 32767 on the two sides together: 32 bits hold it.
      const std::int32_t weighted = wx * a + wy * b;
      const std::int16_t merged = CheckedInt16(RoundHalfAway(weighted, wx + wy));
      Value(p, r) = merged;
      Value(r, p) = merged;
    }
    level.weight[At(x)] = Number(wx + wy);
  }

  // After the merge of q into p: p's values with every other member have
  // changed, and q is gone.
  void Merged(int p, int q) {
    for (int k = 0; k < liveCount_; ++k) {
      const int r = live_[At(k)];
      if (r == p || bestAt_[At(r)] == p || bestAt_[At(r)] == q) {
        Rescan(k);
      } else if (r < p) {
        // Only the value of r with p changed.
        const std::int16_t v = Value(r, p);
        if (Eligible(v) && (v < bestValue_[At(r)] || (v == bestValue_[At(r)] && p < bestAt_[At(r)]))) {
          bestValue_[At(r)] = v;
          bestAt_[At(r)] = p;
        }
      }
    }
  }

  // The closest member after the live place k, in list order.
  void Rescan(int k) {
    const int p = live_[At(k)];
    std::int16_t best = kNoPairYet;
    int at = count_;
    for (int next = k + 1; next < liveCount_; ++next) {
      const int q = live_[At(next)];
      const std::int16_t v = Value(p, q);
      if (Eligible(v) && v < best) {
        best = v;
        at = q;
      }
    }
    bestValue_[At(p)] = best;
    bestAt_[At(p)] = at;
  }

  int count_ = 0;
  int liveCount_ = 0;
  // Of the values of every pair not missing: up to 5 x 10^7 pairs of 16-bit
  // values at 10,000 languages, beyond 32 bits (181 languages stayed within).
  std::int64_t sum_ = 0;
  std::int32_t counted_ = 0;  // those values
  std::vector<int>& members_;
  std::vector<int>& live_;
  std::vector<std::int16_t>& bestValue_;
  std::vector<int>& bestAt_;
  std::vector<std::int16_t>& table_;  // the values of places p and q at p x count + q
};

}  // namespace

GroupPaths FindBranchings(const PercentageMatrix& values) {
  const int n = values.rows;
  GroupPaths paths(At(n) + 1);
  Partition partition(n);
  partition.clusterCount = 1;
  partition.clusterHead[1] = 1;
  for (int i = 1; i <= n; ++i) partition.nextMember[At(i)] = Number(i < n ? i + 1 : 0);

  // The first level clusters the values above the diagonal, every later one
  // the values as read, below it.
  bool belowDiagonal = false;
  std::vector<std::int16_t> table(At(n) * At(n));
  TurnLists lists;
  lists.members.reserve(At(n));
  lists.live.reserve(At(n));

  do {
    LevelState level(n);
    for (int i = 1; i <= n; ++i) level.weight[At(i)] = 1;
    for (int c = 1; c <= partition.clusterCount; ++c) {
      // The mean is taken once, at the start of the turn.
      ClusterTurn turn(values, belowDiagonal, partition, partition.clusterHead[At(c)], table, lists);
      turn.MergeBelow(turn.ClusterMean(), level);
    }

    // Branch numbers run over the whole level, so a character at a given
    // position of the paths names exactly one group.
    int k = 0;
    for (int i = 1; i <= n; ++i) {
      if (level.taken[At(i)]) continue;
      ++k;
      level.isRepresentative[At(i)] = true;
      paths[At(i)].push_back(static_cast<char16_t>(32 + k));
      for (int m = level.chain[At(i)]; m != 0; m = level.chain[At(m)]) paths[At(m)] = paths[At(i)];
    }
    if (k == partition.clusterCount && k != n) {
      // No group split at this level, so none ever would: the groups are split
      // into their single languages here, and the tree ends.
      for (int i = 1; i <= n; ++i) paths[At(i)].back() = static_cast<char16_t>(32 + i);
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

    belowDiagonal = true;
  } while (partition.clusterCount != n);
  return paths;
}

PercentageMatrix ClusteringValues(PercentageMatrix splitTimes) {
  const int n = splitTimes.rows;
  for (int i = 1; i <= n; ++i) {
    const std::span<std::int16_t> row = splitTimes.Row(i);
    for (std::size_t j = 0; j + 1 < At(i); ++j) row[j] = CheckedInt16(-std::int32_t{row[j]});
    row[At(i - 1)] = kMissingValue;
  }
  splitTimes.MirrorLowerTriangle(n);
  return splitTimes;
}

void ComputeBranchings(TreeRun& run) {
  // The last stage to use the times of splits: their values are made in place.
  run.groupPaths = FindBranchings(ClusteringValues(std::move(run.splitTimes)));
}
