#include "tree/neighbour_joining.h"

#include <gmpxx.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "tree/exact_numbers.h"

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

}  // namespace

namespace {

// The plain algorithm in exact numbers of either kind (tree/exact_numbers.h);
// nothing when Fixed could not hold a value.
template <typename Number>
std::optional<JoinedTree> PlainJoin(const PercentageMatrix& distances) {
  const int n = distances.rows;
  bool lost = false;
  // The distances of nodes a and b: the languages 1 .. n, then the n - 3
  // joins, each filled in as it is made (the centre, node 2n - 2, needs none).
  std::vector<std::vector<Number>> table(At(2 * n - 2), std::vector<Number>(At(2 * n - 2)));
  auto d = [&](int a, int b) -> Number& { return table[At(a)][At(b)]; };
  std::vector<int> current;  // in number order: each new node is the highest
  for (int i = 1; i <= n; ++i) {
    current.push_back(i);
    for (int j = 1; j <= n; ++j) d(i, j) = distances.Cell(i, j);
  }
  JoinedTree tree;
  tree.languages = n;
  int next = n + 1;
  while (current.size() > 3) {
    const int r = static_cast<int>(current.size());
    // R(a): the sum of a's distances to the other current nodes.
    std::vector<Number> total(At(next));
    for (int a : current) {
      for (int k : current) {
        if (k != a) total[At(a)] = total[At(a)] + d(a, k);
      }
    }
    // The pair of the smallest Q, the first in number order among equal ones.
    int i = 0;
    int j = 0;
    Number best;
    Number q;
    for (std::size_t x = 0; x < current.size(); ++x) {
      for (std::size_t y = x + 1; y < current.size(); ++y) {
        const int a = current[x];
        const int b = current[y];
        q = (r - 2) * d(a, b) - total[At(a)] - total[At(b)];
        if (i == 0 || q < best) {
          best = q;
          i = a;
          j = b;
        }
      }
    }
    const Number between = d(i, j);
    const mpq_class first =
        FractionOf(between) / 2 + (FractionOf(total[At(i)]) - FractionOf(total[At(j)])) / (2 * (r - 2));
    tree.branches.push_back({i, next, first.get_d()});
    tree.branches.push_back({j, next, mpq_class(FractionOf(between) - first).get_d()});
    for (int k : current) {
      if (k != i && k != j) d(next, k) = d(k, next) = Half(d(i, k) + d(j, k) - between, lost);
    }
    if (lost) return std::nullopt;
    std::erase(current, i);
    std::erase(current, j);
    current.push_back(next);
    ++next;
  }
  // The last three meet in the centre.
  for (int k = 0; k < 3; ++k) {
    const int x = current[At(k)];
    const int y = current[At((k + 1) % 3)];
    const int z = current[At((k + 2) % 3)];
    const mpq_class length = FractionOf(d(x, y) + d(x, z) - d(y, z)) / 2;
    tree.branches.push_back({x, next, length.get_d()});
  }
  return tree;
}

}  // namespace

JoinedTree PlainNeighbourJoin(const PercentageMatrix& distances) {
  return *PlainJoin<mpq_class>(distances);
}

std::optional<JoinedTree> PlainNeighbourJoinInFixedPoint(const PercentageMatrix& distances) {
  return PlainJoin<Fixed>(distances);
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
