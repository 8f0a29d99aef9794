#include "tree/neighbour_joining.h"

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

namespace {

namespace stdx = std::experimental;
using Lanes = stdx::native_simd<double>;

// Doubles hold every value of the joining exactly as long as each is a
// multiple of 2^-bits no larger than `largest` in size and sums of a few
// times r such values stay within the 53 bits of a double's mantissa.
constexpr double kMantissa = 9007199254740992.0;  // 2^53
// Doubles as near as 2^-40 of the largest term to the best Q are decided exactly.
constexpr int kToleranceBits = 40;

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
    Number toMade = (fromS + fromT - between) / 2;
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

class NeighbourJoiner {
 public:
  explicit NeighbourJoiner(const PercentageMatrix& distances)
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

  JoinedTree Run() {
    JoinedTree tree;
    tree.languages = distances_.rows;
    int next = tree.languages + 1;
    while (fast_.size > 3) {
      if (!exact_ && !ExactInDoubles()) StartExact();
      const Pair pair = exact_ ? ExactBest() : FastBest();
      if (exact_) ++tree.exactSteps;
      const auto [first, second] = Lengths(pair);
      const JoinedTree::Branch fromS = {fast_.node[At(pair.s)], next, first};
      const JoinedTree::Branch fromT = {fast_.node[At(pair.t)], next, second};
      // The two branches in number order, as the centre's below.
      tree.branches.push_back(fromS.from < fromT.from ? fromS : fromT);
      tree.branches.push_back(fromS.from < fromT.from ? fromT : fromS);
      joins_.push_back({pair, next});
      const int last = fast_.size - 1;
      Join(fast_, pair.s, pair.t, next);
      if (!exact_) Nearest(pair.s, pair.t, last);
      if (exact_) {
        Join(*exact_, pair.s, pair.t, next);
        Refresh(pair.s);
      }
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
          {fast_.node[At(a)], next, Value((fast_.D(a, b) + fast_.D(a, c) - fast_.D(b, c)) / 2,
                                          [&] { return mpq_class((exact_->D(a, b) + exact_->D(a, c) -
                                                                  exact_->D(b, c)) / 2); })});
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

  // From here on every value is also held as an exact fraction, recomputed
  // from the distances through the joins so far.
  void StartExact() {
    exact_ = StartJoining<mpq_class>(distances_);
    for (const Step& step : joins_) Join(*exact_, step.pair.s, step.pair.t, step.made);
    for (int s = 0; s < fast_.size; ++s) Refresh(s);
  }

  // The doubles nearest the exact values of slot s's distances and of every R.
  void Refresh(int s) {
    for (int k = 0; k < fast_.size; ++k) {
      fast_.total[At(k)] = exact_->total[At(k)].get_d();
      if (k != s) fast_.D(s, k) = exact_->D(s, k).get_d();
    }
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
  // fractions decide among them.
  Pair ExactBest() const {
    const double others = fast_.size - 2;
    double largestTotal = 0;
    for (int k = 0; k < fast_.size; ++k) largestTotal = std::max(largestTotal, std::fabs(fast_.total[At(k)]));
    const double tolerance = std::ldexp(others * largest_ + 2 * largestTotal, -kToleranceBits);
    double best = std::numeric_limits<double>::infinity();
    std::vector<Pair> candidates;
    for (int s = 0; s < fast_.size; ++s) {
      for (int t = s + 1; t < fast_.size; ++t) {
        const double q = others * fast_.D(s, t) - fast_.total[At(s)] - fast_.total[At(t)];
        if (q < best - tolerance) {
          candidates.assign(1, {s, t});
          best = q;
        } else if (q <= best + tolerance) {
          candidates.push_back({s, t});
          best = std::min(best, q);
        }
      }
    }
    if (candidates.size() == 1) return candidates[0];
    Pair chosen;
    mpq_class smallest;
    for (Pair p : candidates) {
      mpq_class q = exact_->D(p.s, p.t) * (fast_.size - 2) - exact_->total[At(p.s)] - exact_->total[At(p.t)];
      if (chosen.s < 0 || q < smallest || (q == smallest && ComesFirst(fast_.node, p, chosen))) {
        smallest = q;
        chosen = p;
      }
    }
    return chosen;
  }

  // The value computed in doubles, or from the exact fractions once they are held.
  template <typename Exact>
  double Value(double fast, Exact exact) const {
    return exact_ ? exact().get_d() : fast;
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
    const double first = Value(
        fast_.D(p.s, p.t) / 2 + (fast_.total[At(p.s)] - fast_.total[At(p.t)]) / (2.0 * others), [&] {
          return mpq_class(exact_->D(p.s, p.t) / 2 +
                           (exact_->total[At(p.s)] - exact_->total[At(p.t)]) / (2 * others));
        });
    const double second = Value(fast_.D(p.s, p.t) - first, [&] {
      return mpq_class(exact_->D(p.s, p.t) / 2 -
                       (exact_->total[At(p.s)] - exact_->total[At(p.t)]) / (2 * others));
    });
    return {first, second};
  }

  const PercentageMatrix& distances_;
  Joining<double> fast_;
  std::optional<Joining<mpq_class>> exact_;
  std::vector<double> nearest_;  // of each slot, while the doubles decide
  std::vector<Step> joins_;
  double largest_ = 0;
  int bits_ = 0;
};

}  // namespace

JoinedTree NeighbourJoin(const PercentageMatrix& distances) {
  return NeighbourJoiner(distances).Run();
}

namespace {

struct Neighbour {
  int node = 0;
  double length = 0;
};

class MidpointRooter {
 public:
  MidpointRooter(const JoinedTree& joined, const LanguageNames& names)
      : languages_(joined.languages), names_(names) {
    int nodes = languages_;
    for (const JoinedTree::Branch& branch : joined.branches) nodes = std::max(nodes, branch.to);
    nodeCount_ = nodes + 1;
    up_.assign(At(nodeCount_), {0, 0});
    // Every node's neighbours in one table, in the order of the branches:
    // node v's from firstNeighbour_[v] up to firstNeighbour_[v + 1].
    firstNeighbour_.assign(At(nodeCount_) + 1, 0);
    for (const JoinedTree::Branch& branch : joined.branches) {
      ++firstNeighbour_[At(branch.from) + 1];
      ++firstNeighbour_[At(branch.to) + 1];
    }
    for (std::size_t v = 1; v < firstNeighbour_.size(); ++v) firstNeighbour_[v] += firstNeighbour_[v - 1];
    neighbours_.resize(At(firstNeighbour_.back()));
    std::vector<int> filled(firstNeighbour_.begin(), firstNeighbour_.end() - 1);
    for (const JoinedTree::Branch& branch : joined.branches) {
      const double length = std::max(0.0, branch.length);
      neighbours_[At(filled[At(branch.from)]++)] = {branch.to, length};
      neighbours_[At(filled[At(branch.to)]++)] = {branch.from, length};
      up_[At(branch.from)] = {branch.to, length};
    }
  }

  // Rooted on the branch that parts the outgroup (languages, each once)
  // from the other languages, at its middle; no nodes when no branch does.
  RootedTree OnOutgroup(const std::vector<int>& outgroup) {
    const int wanted = static_cast<int>(outgroup.size());
    std::vector<int> leaves(At(nodeCount_), 0);  // below each node, away from the centre
    std::vector<int> inGroup(At(nodeCount_), 0);
    for (int leaf = 1; leaf <= languages_; ++leaf) leaves[At(leaf)] = 1;
    for (int language : outgroup) inGroup[At(language)] = 1;
    // Every join comes after its parts, the centre last.
    for (int node = 1; node < nodeCount_; ++node) {
      const int up = up_[At(node)].node;
      if (up == 0) continue;
      leaves[At(up)] += leaves[At(node)];
      inGroup[At(up)] += inGroup[At(node)];
    }
    for (int node = 1; node < nodeCount_; ++node) {
      const int up = up_[At(node)].node;
      if (up == 0) continue;
      const bool below = inGroup[At(node)] == wanted && leaves[At(node)] == wanted;
      const bool above = inGroup[At(node)] == 0 && languages_ - leaves[At(node)] == wanted;
      if (!below && !above) continue;
      const double half = up_[At(node)].length / 2;
      tree_.nodes.emplace_back();
      std::vector<std::pair<int, int>> sides = {Add(node, up, half), Add(up, node, half)};
      std::sort(sides.begin(), sides.end());
      tree_.nodes[0].children = {sides[0].second, sides[1].second};
      return tree_;
    }
    return tree_;
  }

  RootedTree Run() {
    const auto [from, to] = LongestPath();
    // The way from `from` to `to`: up to the node where they meet, then down.
    std::vector<int> path;
    std::vector<int> tail;
    for (int node = from; node != 0; node = up_[At(node)].node) path.push_back(node);
    for (int node = to; std::find(path.begin(), path.end(), node) == path.end(); node = up_[At(node)].node) {
      tail.push_back(node);
    }
    path.erase(std::find(path.begin(), path.end(), up_[At(tail.back())].node) + 1, path.end());
    path.insert(path.end(), tail.rbegin(), tail.rend());
    std::vector<double> distance = {0};  // from `from`, along the way
    for (std::size_t k = 1; k < path.size(); ++k) {
      const int child = up_[At(path[k - 1])].node == path[k] ? path[k - 1] : path[k];
      distance.push_back(distance.back() + up_[At(child)].length);
    }

    tree_.nodes.reserve(At(nodeCount_));  // every node, and a root between two
    const double half = distance.back() / 2;
    std::size_t k = 1;
    while (distance[k] < half) ++k;
    const int x = path[k - 1];
    const int y = path[k];
    if (distance[k] == half && y != to) {
      Add(y, 0, 0);
    } else {
      tree_.nodes.emplace_back();
      std::vector<std::pair<int, int>> sides = {Add(x, y, half - distance[k - 1]),
                                                Add(y, x, distance[k] - half)};
      std::sort(sides.begin(), sides.end());
      tree_.nodes[0].children = {sides[0].second, sides[1].second};
    }
    return tree_;
  }

 private:
  struct Up {
    int node = 0;  // 0 above the centre
    double length = 0;
  };
  struct Reach {
    int leaf = 0;
    double distance = 0;
  };

  // The two leaves farthest apart; among equal ones the pair that comes
  // first in number order. Each pair is met once, at the join where their
  // ways meet (the joins come in number order, after their parts).
  std::pair<int, int> LongestPath() const {
    std::vector<std::vector<Reach>> below(At(nodeCount_));
    for (int leaf = 1; leaf <= languages_; ++leaf) below[At(leaf)] = {{leaf, 0}};
    std::pair<int, int> pair = {0, 0};
    double longest = -1;
    for (int node = languages_ + 1; node < nodeCount_; ++node) {
      std::vector<Reach>& reach = below[At(node)];
      // Its parts: the neighbours below it (in the order of the branches,
      // which makes no difference to the pair found).
      for (int at = firstNeighbour_[At(node)]; at < firstNeighbour_[At(node) + 1]; ++at) {
        const int part = neighbours_[At(at)].node;
        if (up_[At(part)].node != node) continue;
        const double length = up_[At(part)].length;
        for (const Reach& b : below[At(part)]) {
          const double farther = b.distance + length;
          for (const Reach& a : reach) {
            const double way = a.distance + farther;
            if (way < longest) continue;
            const std::pair<int, int> key = std::minmax(a.leaf, b.leaf);
            if (way > longest || key < pair) {
              longest = way;
              pair = key;
            }
          }
        }
        reach.reserve(reach.size() + below[At(part)].size());
        for (const Reach& b : below[At(part)]) reach.push_back({b.leaf, b.distance + length});
        below[At(part)].clear();
      }
    }
    return pair;
  }

  // The node reached from `from` with a branch of `length`, and everything
  // beyond it. Answers the smallest language below it and its index.
  std::pair<int, int> Add(int node, int from, double length) {
    const int index = static_cast<int>(tree_.nodes.size());
    tree_.nodes.emplace_back();
    tree_.nodes.back().length = length;
    if (node <= languages_) {
      tree_.nodes.back().language = node;
      tree_.nodes.back().name = names_[node];
      return {node, index};
    }
    std::vector<std::pair<int, int>> children;
    for (int at = firstNeighbour_[At(node)]; at < firstNeighbour_[At(node) + 1]; ++at) {
      const Neighbour next = neighbours_[At(at)];
      if (next.node != from) children.push_back(Add(next.node, node, next.length));
    }
    std::sort(children.begin(), children.end());
    for (const auto& child : children) tree_.nodes[At(index)].children.push_back(child.second);
    return {children.front().first, index};
  }

  int languages_;
  const LanguageNames& names_;
  int nodeCount_ = 0;  // nodes 0 .. nodeCount_ - 1, 0 unused
  std::vector<int> firstNeighbour_;
  std::vector<Neighbour> neighbours_;
  std::vector<Up> up_;  // towards the centre, the last node
  RootedTree tree_;
};

}  // namespace

RootedTree MidpointRooted(const JoinedTree& joined, const LanguageNames& names) {
  return MidpointRooter(joined, names).Run();
}

RootedTree OutgroupRooted(const JoinedTree& joined, const LanguageNames& names, const std::vector<int>& outgroup) {
  return MidpointRooter(joined, names).OnOutgroup(outgroup);
}
