// The speed layer of neighbour-joining: the tree of PlainNeighbourJoin
// (tree/neighbour_joining.cpp), the same joins in the same order with the
// same lengths, some 600 times as fast (under a millisecond for 181
// languages, where the plain joining takes a quarter of a second). Four
// things make it fast, each where it acts below:
//
// - Doubles in place of fractions. The distances are whole numbers and a
//   join halves sums of them, so every value is a multiple of 2^-bits, bits
//   growing with the joins nested below it. While every value, every R and
//   every Q fit the 53 bits of a double's mantissa, the doubles are exact
//   and decide as the fractions would (ExactInDoubles).
// - The exact switch. Once they might not (deep nests of joins make ever
//   finer halves), every value is also held exactly, recomputed from the
//   distances through the joins so far; from then on the doubles only pick
//   the pairs whose Q may be the smallest, still passing over rows by their
//   bounds, and the exact values decide among them (StartExact,
//   ExactBest). Exactly first means whole numbers of 2^-64ths in 128 bits
//   (Fixed), as fast as doubles; only a join that would need a 65th binary
//   digit turns to GMP fractions.
// - Row bounds (FastBest). The bound is the one of the bounded search of
//   rapid neighbour-joining (Simonsen, Mailund and Pedersen 2008):
//   Q(i,j) = (r - 2) d(i,j) - R(i) - R(j) is at least
//   (r - 2) d(i,j) - R(i) - max R(j), so a pair whose bound is above the
//   best Q found cannot be the best. They sort each row and stop along it
//   where the bound passes the best Q; here the bound is taken with a
//   bound from below of the row's smallest distance (kept up to date join
//   by join, Nearest) and passes over whole rows. That costs no sorting
//   after every join and leaves the rows that are searched in memory
//   order, for the next point.
// - SIMD (ScanRow). A row that is searched is searched for its smallest Q
//   alone first, as many pairs at once as the processor takes; only a row
//   that reaches the best Q so far is gone through pair by pair, for the
//   rule among equal Q.
#include "tree/neighbour_joining.h"
#include "tree/exact_numbers.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <experimental/simd>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

namespace stdx = std::experimental;
using Lanes = stdx::native_simd<double>;

// Doubles hold every value of the joining exactly as long as each is a
// multiple of 2^-bits no larger than `largest` in size and sums of a few
// times r such values stay within the 53 bits of a double's mantissa.
constexpr double kMantissa = 9007199254740992.0;  // 2^53
// Doubles as near as 2^-40 of the largest term to the best Q are decided exactly.
constexpr int kToleranceBits = 40;
// Fixed holds the values while none is larger than this, in whole units.
constexpr double kFixedLargest = 1e12;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// The current nodes of a joining in slots 0 .. size - 1: their numbers,
// distances and sums of distances R. The distance of a pair of slots is
// held once, in row s of the table for s < t: row s holds those of the
// slots after s, s + 1 first (the table of the n languages, which the slots
// fill ever less of).
template <typename Number>
struct Joining {
  int size = 0;
  std::vector<int> node;
  std::vector<Number> d;
  std::vector<std::size_t> rowStart;  // where row s holds slot s + 1
  std::vector<Number> total;
  bool lost = false;  // a halving that the numbers could not hold exactly

  // s and t differ.
  Number& D(int s, int t) { return d[Index(s, t)]; }
  const Number& D(int s, int t) const { return d[Index(s, t)]; }
  // The distances of slot s to s + 1, s + 2, ...
  const Number* Row(int s) const { return &d[rowStart[At(s)]]; }
  // visit(k, distance) for the distance of slot s to every other slot k, in
  // the order of k: down the column of s in the rows before it, then along
  // its own row.
  template <typename Visit>
  void ForEachOf(int s, Visit visit) const {
    for (int k = 0; k < s; ++k) visit(k, d[rowStart[At(k)] + At(s - k - 1)]);
    const Number* const row = Row(s);
    for (int k = s + 1; k < size; ++k) visit(k, row[k - s - 1]);
  }

 private:
  std::size_t Index(int s, int t) const {
    if (s > t) std::swap(s, t);
    return rowStart[At(s)] + At(t - s - 1);
  }
};

template <typename Number>
Joining<Number> StartJoining(const PercentageMatrix& distances) {
  Joining<Number> joining;
  const int n = distances.rows;
  joining.size = n;
  // n (n - 1) / 2 < 5 x 10^7 at 10001 languages: within 32 bits.
  joining.d.reserve(At(n * (n - 1) / 2));
  for (int s = 0; s < n; ++s) {
    joining.node.push_back(s + 1);
    joining.rowStart.push_back(joining.d.size());
    const std::span<const std::int16_t> row = distances.Row(s + 1);
    for (int t = s + 1; t < n; ++t) joining.d.push_back(Number(row[At(t)]));
    // R from the row of the matrix, the diagonal left out whatever it
    // holds; whole numbers, summed exactly.
    std::int32_t sum = 0;
    for (int t = 0; t < n; ++t) {
      if (t != s) sum += row[At(t)];
    }
    joining.total.push_back(Number(sum));
  }
  return joining;
}

// Joins slots s < t into node `made`, which takes slot s; the last slot moves
// into slot t.
template <typename Number>
void Join(Joining<Number>& joining, int s, int t, int made) {
  const Number between = joining.D(s, t);
  Number madeTotal = 0;
  for (int k = 0; k < joining.size; ++k) {
    if (k == s || k == t) continue;
    Number& fromS = joining.D(s, k);
    const Number& fromT = joining.D(t, k);
    Number toMade = Half(fromS + fromT - between, joining.lost);
    Number& total = joining.total[At(k)];
    total = total - fromS - fromT + toMade;
    madeTotal += toMade;
    fromS = toMade;
  }
  joining.total[At(s)] = madeTotal;
  joining.node[At(s)] = made;
  const int last = joining.size - 1;
  if (t != last) {
    for (int k = 0; k < last; ++k) {
      if (k != t) joining.D(t, k) = joining.D(last, k);
    }
    joining.total[At(t)] = joining.total[At(last)];
    joining.node[At(t)] = joining.node[At(last)];
  }
  joining.size = last;
}

struct Pair {
  int s = -1;
  int t = -1;
};

// Number order of two pairs of slots: by their lower node, then their higher.
bool ComesFirst(const std::vector<int>& node, Pair a, Pair b) {
  if (b.s < 0) return true;
  auto key = [&](Pair p) {
    const int x = node[At(p.s)];
    const int y = node[At(p.t)];
    return std::make_pair(std::min(x, y), std::max(x, y));
  };
  return key(a) < key(b);
}

// The number of binary fractional digits of a double (0 for a whole number),
// read from its bits: the value is its mantissa times 2 to its exponent.
int FractionBits(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto field = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (field != 0) mantissa |= std::uint64_t{1} << 52;
  if (mantissa == 0) return 0;
  const int exponent = (field != 0 ? field : 1) - 1075 + std::countr_zero(mantissa);
  return exponent < 0 ? -exponent : 0;
}

class FastJoiner {
 public:
  explicit FastJoiner(const PercentageMatrix& distances)
      : distances_(distances), fast_(StartJoining<double>(distances)) {
    nearest_.assign(At(fast_.size), std::numeric_limits<double>::infinity());
    double largest = 0;
    for (int s = 0; s + 1 < fast_.size; ++s) {
      const double* const row = fast_.Row(s);
      double nearest = nearest_[At(s)];
      for (int t = s + 1; t < fast_.size; ++t) {
        const double value = row[t - s - 1];
        largest = std::max(largest, std::fabs(value));
        nearest = std::min(nearest, value);
        nearest_[At(t)] = std::min(nearest_[At(t)], value);
      }
      nearest_[At(s)] = nearest;
    }
    largest_ = largest;
  }

  bool Exact() const { return fixed_.has_value() || exact_.has_value(); }
  // work(the exact joining), whichever holds the values.
  template <typename Work>
  decltype(auto) OnExact(Work work) const {
    return fixed_ ? work(*fixed_) : work(*exact_);
  }
  template <typename Work>
  decltype(auto) OnExact(Work work) {
    return fixed_ ? work(*fixed_) : work(*exact_);
  }

  JoinedTree Run() {
    JoinedTree tree;
    tree.languages = distances_.rows;
    int next = tree.languages + 1;
    while (fast_.size > 3) {
      if (!Exact() && !ExactInDoubles()) StartExact();
      const Pair pair = Exact() ? ExactBest() : FastBest();
      if (Exact()) ++tree.exactSteps;
      const auto [first, second] = Lengths(pair);
      const JoinedTree::Branch fromS = {fast_.node[At(pair.s)], next, first};
      const JoinedTree::Branch fromT = {fast_.node[At(pair.t)], next, second};
      // The two branches in number order, as the centre's below.
      tree.branches.push_back(fromS.from < fromT.from ? fromS : fromT);
      tree.branches.push_back(fromS.from < fromT.from ? fromT : fromS);
      joins_.push_back({pair, next});
      const int last = fast_.size - 1;
      Join(fast_, pair.s, pair.t, next);
      if (Exact()) {
        OnExact([&](auto& exact) { Join(exact, pair.s, pair.t, next); });
        if (fixed_ && (fixed_->lost || largest_ > kFixedLargest)) {
          StartFractions();
        } else {
          Refresh(pair.s);
        }
      }
      Nearest(pair.s, pair.t, last);
      double largest = largest_;
      int bits = bits_;
      fast_.ForEachOf(pair.s, [&](int, double value) {
        largest = std::max(largest, std::fabs(value));
        if (!exact_) bits = std::max(bits, FractionBits(value));
      });
      largest_ = largest;
      bits_ = bits;
      ++next;
    }
    // The last three nodes meet in the centre.
    std::vector<int> slots = {0, 1, 2};
    std::sort(slots.begin(), slots.end(), [&](int x, int y) { return fast_.node[At(x)] < fast_.node[At(y)]; });
    for (int k = 0; k < 3; ++k) {
      const int a = slots[At(k)];
      const int b = slots[At((k + 1) % 3)];
      const int c = slots[At((k + 2) % 3)];
      tree.branches.push_back(
          {fast_.node[At(a)], next,
           Value((fast_.D(a, b) + fast_.D(a, c) - fast_.D(b, c)) / 2, [&] {
             return OnExact([&](const auto& exact) {
               return mpq_class((FractionOf(exact.D(a, b)) + FractionOf(exact.D(a, c)) -
                                 FractionOf(exact.D(b, c))) / 2);
             });
           })});
    }
    return tree;
  }

 private:
  struct Step {
    Pair pair;
    int made = 0;
  };

  // Every Q, every R and the update of a join are exact in doubles: values
  // up to 1.5 times the largest, one more fractional digit for the new ones.
  bool ExactInDoubles() const {
    return std::ldexp(6.0 * fast_.size * largest_, bits_ + 1) <= kMantissa;
  }

  // From here on every value is also held exactly, recomputed from the
  // distances through the joins so far: as Fixed while they hold it.
  void StartExact() {
    if (largest_ <= kFixedLargest) {
      fixed_ = StartJoining<Fixed>(distances_);
      for (const Step& step : joins_) Join(*fixed_, step.pair.s, step.pair.t, step.made);
      if (!fixed_->lost) {
        for (int s = 0; s < fast_.size; ++s) Refresh(s);
        return;
      }
    }
    StartFractions();
  }

  // As GMP fractions, for good.
  void StartFractions() {
    fixed_.reset();
    exact_ = StartJoining<mpq_class>(distances_);
    for (const Step& step : joins_) Join(*exact_, step.pair.s, step.pair.t, step.made);
    for (int s = 0; s < fast_.size; ++s) Refresh(s);
  }

  // The doubles nearest the exact values of slot s's distances and of every R.
  void Refresh(int s) {
    OnExact([&](const auto& exact) {
      for (int k = 0; k < fast_.size; ++k) {
        fast_.total[At(k)] = exact.total[At(k)].get_d();
        if (k != s) fast_.D(s, k) = exact.D(s, k).get_d();
      }
    });
  }

  // Row by row: the smallest of (r - 2) d(s,t) - R(t) over t > s, then, in
  // a row that reaches the best Q so far, the pairs that give it. No Q of
  // row s is smaller than (r - 2) times s's smallest distance, less R(s) and
  // the largest R of the slots after s: a row whose bound is larger than
  // the best Q so far is passed over (every value is exact in doubles
  // here). The row with the smallest bound goes first, so that the best Q
  // is near from the start and the bound passes over more rows.
  Pair FastBest() const {
    const int size = fast_.size;
    const double others = size - 2;
    const double* total = fast_.total.data();
    // The running values in registers, not read back from the tables: each
    // step would wait for the store of the one before.
    std::array<double, kMatrixSize + 1> largestAfter;
    double largest = -std::numeric_limits<double>::infinity();
    largestAfter[At(size)] = largest;
    for (int k = size - 1; k >= 0; --k) {
      largest = std::max(largest, total[k]);
      largestAfter[At(k)] = largest;
    }
    std::array<double, kMatrixSize> bound;
    int first = 0;
    double firstBound = std::numeric_limits<double>::infinity();
    for (int s = 0; s < size - 1; ++s) {
      bound[At(s)] = others * nearest_[At(s)] - largestAfter[At(s + 1)] - total[s];
      if (s == 0 || bound[At(s)] < firstBound) {
        firstBound = bound[At(s)];
        first = s;
      }
    }
    double best = std::numeric_limits<double>::infinity();
    Pair chosen;
    ScanRow(first, best, chosen);
    for (int s = 0; s < size - 1; ++s) {
      if (s != first && bound[At(s)] <= best) ScanRow(s, best, chosen);
    }
    return chosen;
  }

  // The pairs of row s that reach the best Q so far, over t > s.
  void ScanRow(int s, double& best, Pair& chosen) const {
    const int size = fast_.size;
    const double others = size - 2;
    // Slots s + 1 onward, their distances from s and their R side by side.
    const double* const row = fast_.Row(s);
    const double* const total = fast_.total.data() + s + 1;
    const int after = size - s - 1;
    // Two running minima of as many values at once as the processor takes
    // (two doubles with SSE2), then the rest one by one.
    constexpr int kLanes = static_cast<int>(Lanes::size());
    Lanes least0 = std::numeric_limits<double>::infinity();
    Lanes least1 = least0;
    int u = 0;
    for (; u + 2 * kLanes <= after; u += 2 * kLanes) {
      least0 = stdx::min(least0, others * Lanes(row + u, stdx::element_aligned) -
                                     Lanes(total + u, stdx::element_aligned));
      least1 = stdx::min(least1, others * Lanes(row + u + kLanes, stdx::element_aligned) -
                                     Lanes(total + u + kLanes, stdx::element_aligned));
    }
    double least = stdx::hmin(stdx::min(least0, least1));
    for (; u < after; ++u) least = std::min(least, others * row[u] - total[u]);
    if (least - fast_.total[At(s)] > best) return;
    for (u = 0; u < after; ++u) {
      const double q = others * row[u] - total[u] - fast_.total[At(s)];
      const int t = s + 1 + u;
      if (q < best || (q == best && ComesFirst(fast_.node, {s, t}, chosen))) {
        best = q;
        chosen = {s, t};
      }
    }
  }

  // The doubles pick every pair that may have the smallest Q, the exact
  // values decide among them. Rows are passed over by their bounds as in
  // FastBest, with the tolerance: the doubles are within a few units of
  // their last digit of the exact values, far less than it.
  Pair ExactBest() const {
    const int size = fast_.size;
    const double others = size - 2;
    const double* total = fast_.total.data();
    double largestTotal = 0;
    for (int k = 0; k < size; ++k) largestTotal = std::max(largestTotal, std::fabs(total[k]));
    const double tolerance = std::ldexp(others * largest_ + 2 * largestTotal, -kToleranceBits);
    std::vector<double> largestAfter(At(size) + 1);
    double largest = -std::numeric_limits<double>::infinity();
    largestAfter[At(size)] = largest;
    for (int k = size - 1; k >= 0; --k) {
      largest = std::max(largest, total[k]);
      largestAfter[At(k)] = largest;
    }
    std::vector<double> bound(At(size));
    int first = 0;
    for (int s = 0; s < size - 1; ++s) {
      bound[At(s)] = others * nearest_[At(s)] - largestAfter[At(s + 1)] - total[s];
      if (bound[At(s)] < bound[At(first)]) first = s;
    }
    double best = std::numeric_limits<double>::infinity();
    std::vector<Pair> candidates;
    const auto scan = [&](int s) {
      const double* const row = fast_.Row(s);
      for (int t = s + 1; t < size; ++t) {
        const double q = others * row[t - s - 1] - total[s] - total[t];
        if (q < best - tolerance) {
          candidates.assign(1, {s, t});
          best = q;
        } else if (q <= best + tolerance) {
          candidates.push_back({s, t});
          best = std::min(best, q);
        }
      }
    };
    scan(first);
    for (int s = 0; s < size - 1; ++s) {
      if (s != first && bound[At(s)] - tolerance <= best + tolerance) scan(s);
    }
    if (candidates.size() == 1) return candidates[0];
    return OnExact([&](const auto& exact) {
      Pair chosen;
      std::decay_t<decltype(exact.D(0, 1))> smallest;
      for (Pair p : candidates) {
        const auto q = std::decay_t<decltype(exact.D(0, 1))>(exact.D(p.s, p.t) * (size - 2) -
                                                             exact.total[At(p.s)] - exact.total[At(p.t)]);
        if (chosen.s < 0 || q < smallest || (q == smallest && ComesFirst(fast_.node, p, chosen))) {
          smallest = q;
          chosen = p;
        }
      }
      return chosen;
    });
  }

  // The value computed in doubles, or from the exact fractions once they are held.
  template <typename ExactValue>
  double Value(double fast, ExactValue exact) const {
    return Exact() ? exact().get_d() : fast;
  }

  // After the join of slots s and t, whose node now stands in slot s and the
  // last slot's in slot t: a bound from below of each slot's smallest
  // distance to another, which a join can only raise apart from the new
  // node's distances.
  void Nearest(int s, int t, int last) {
    if (t != last) nearest_[At(t)] = nearest_[At(last)];
    // The new node's own, in a register: kept in the table, every step would
    // wait for the one before.
    double nearest = std::numeric_limits<double>::infinity();
    fast_.ForEachOf(s, [&](int k, double value) {
      nearest = std::min(nearest, value);
      nearest_[At(k)] = std::min(nearest_[At(k)], value);
    });
    nearest_[At(s)] = nearest;
  }

  // The branches from the pair's nodes to the node they make:
  // d(i,j) / 2 + (R(i) - R(j)) / (2 (r - 2)), and the rest of d(i,j).
  std::pair<double, double> Lengths(Pair p) const {
    const int others = fast_.size - 2;
    const auto exactHalves = [&](int sign) {
      return OnExact([&](const auto& exact) {
        const mpq_class between = FractionOf(exact.D(p.s, p.t));
        const mpq_class apart = FractionOf(exact.total[At(p.s)]) - FractionOf(exact.total[At(p.t)]);
        return mpq_class(between / 2 + sign * apart / (2 * others));
      });
    };
    const double first = Value(
        fast_.D(p.s, p.t) / 2 + (fast_.total[At(p.s)] - fast_.total[At(p.t)]) / (2.0 * others),
        [&] { return exactHalves(1); });
    const double second = Value(fast_.D(p.s, p.t) - first, [&] { return exactHalves(-1); });
    return {first, second};
  }

  const PercentageMatrix& distances_;
  Joining<double> fast_;
  std::optional<Joining<Fixed>> fixed_;
  std::optional<Joining<mpq_class>> exact_;
  std::vector<double> nearest_;  // of each slot
  std::vector<Step> joins_;
  double largest_ = 0;
  int bits_ = 0;
};

}  // namespace

JoinedTree NeighbourJoin(const PercentageMatrix& distances) {
  return FastJoiner(distances).Run();
}
