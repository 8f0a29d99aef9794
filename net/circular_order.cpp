#include "net/circular_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Whether a criterion beats the best so far: whether it is under the value
// BeatenUnder gives. Values within rounding of each other are equal (sums
// of the same distances in another order), and the pair found first keeps
// its place.
double BeatenUnder(double best) { return best - 1e-12 * std::abs(best); }
bool Below(double criterion, double best) { return criterion < BeatenUnder(best); }

// The table of the nodes still to be placed. A slot holds one node at a
// time: a reduction of three puts its two new nodes into the slots of the
// first two and frees the third.
struct Agglomeration {
  explicit Agglomeration(const SquareTable& distances)
      : d(distances), node(At(distances.size)), partner(At(distances.size), -1),
        active(At(distances.size), 1) {
    for (int i = 0; i < distances.size; ++i) node[At(i)] = i;
  }

  SquareTable d;              // by slot
  std::vector<int> node;      // the node in each slot
  std::vector<int> partner;   // the slot of its neighbour, -1 for none
  std::vector<char> active;
  // Each reduction: the two new nodes and the three they stand for, in the
  // order u v x y z (u for x, y; v for y, z).
  std::vector<std::vector<int>> reductions;
  int nodes = 0;              // the number of nodes made so far

  // Reduces the chain x - y - z (slots; y and z are neighbours, x joins
  // y) to two neighbours in the slots of x and y.
  void ReduceThree(int x, int y, int z) {
    const int n = d.size;
    const int u = nodes++;
    const int v = nodes++;
    reductions.push_back({u, v, node[At(x)], node[At(y)], node[At(z)]});
    const double between = (d(x, y) + d(x, z) + d(y, z)) / 3.0;
    for (int p = 0; p < n; ++p) {
      if (!active[At(p)] || p == x || p == y || p == z) continue;
      const double toU = (2.0 / 3.0) * d(x, p) + d(y, p) / 3.0;
      const double toV = (2.0 / 3.0) * d(z, p) + d(y, p) / 3.0;
      d(x, p) = d(p, x) = toU;
      d(y, p) = d(p, y) = toV;
    }
    d(x, y) = d(y, x) = between;
    if (partner[At(x)] >= 0 && partner[At(x)] != y) partner[At(partner[At(x)])] = -1;
    active[At(z)] = 0;
    partner[At(z)] = -1;
    node[At(x)] = u;
    node[At(y)] = v;
    partner[At(x)] = y;
    partner[At(y)] = x;
  }

  // The mean distance of the clusters of two slots.
  double ClusterDistance(int p, int q) const {
    const int p2 = partner[At(p)];
    const int q2 = partner[At(q)];
    if (p2 < 0 && q2 < 0) return d(p, q);
    if (q2 < 0) return (d(p, q) + d(p2, q)) / 2.0;
    if (p2 < 0) return (d(p, q) + d(p, q2)) / 2.0;
    return (d(p, q) + d(p, q2) + d(p2, q) + d(p2, q2)) / 4.0;
  }

  // Whether a slot is the one that speaks for its cluster (the lower slot
  // of two neighbours).
  bool Leads(int p) const { return active[At(p)] && (partner[At(p)] < 0 || partner[At(p)] > p); }

  // The mean distances of the clusters (ClusterDistance of the lower slot
  // and the higher), kept by their leading slots in both halves of a table
  // of slots, 0 in the rows and columns of the slots that lead none: only
  // the clusters that a step changes are worked out again, each the same
  // sum as it is from scratch.
  SquareTable between;

  void SetBetween(int p, int q) {
    const double value = p < q ? ClusterDistance(p, q) : ClusterDistance(q, p);
    between(p, q) = between(q, p) = value;
  }

  void StartBetween() {
    between = SquareTable(d.size);
    for (int p = 0; p < d.size; ++p) {
      for (int q = p + 1; q < d.size; ++q) {
        if (Leads(p) && Leads(q)) SetBetween(p, q);
      }
    }
  }

  // After a step that changed the clusters of these slots (-1 for none).
  void RenewBetween(std::initializer_list<int> slots) {
    for (int s : slots) {
      if (s < 0) continue;
      for (int p = 0; p < d.size; ++p) between(s, p) = between(p, s) = 0;
    }
    for (int s : slots) {
      if (s < 0 || !Leads(s)) continue;
      for (int p = 0; p < d.size; ++p) {
        if (p != s && Leads(p)) SetBetween(s, p);
      }
    }
  }

  // A node's sum of distances over the nodes of the two chosen clusters
  // and the other clusters as wholes (each half of a pair counts half).
  double NodeSum(int z, int c1, int c2) const {
    double sum = 0;
    for (int p = 0; p < d.size; ++p) {
      if (!active[At(p)]) continue;
      const bool chosen = p == c1 || p == c2 || p == partner[At(c1)] || p == partner[At(c2)];
      sum += chosen || partner[At(p)] < 0 ? d(z, p) : d(z, p) / 2.0;
    }
    return sum;
  }
};

}  // namespace

std::vector<int> CircularOrder(const SquareTable& distances) {
  const int n = distances.size;
  if (n <= 3) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back(i);
    return order;
  }
  Agglomeration a(distances);
  a.nodes = n;
  int activeCount = n;
  int clusters = n;
  std::vector<double> sums(At(n), 0.0);
  std::vector<int> leads;
  std::vector<double> criteria(At(n), 0.0);
  a.StartBetween();
  while (activeCount > 3) {
    if (activeCount == 4 && clusters == 2) {
      // Two pairs are left: the one way of joining them into a chain that
      // the distances prefer (four nodes cannot be compared by Q: m - 2 = 0).
      int p = 0;
      while (!a.Leads(p)) ++p;
      int q = p + 1;
      while (!a.Leads(q)) ++q;
      const int p2 = a.partner[At(p)];
      const int q2 = a.partner[At(q)];
      if (a.d(p, q) + a.d(p2, q2) < a.d(p, q2) + a.d(p2, q)) {
        a.ReduceThree(p, q, q2);
      } else {
        a.ReduceThree(p, q2, q);
      }
      --activeCount;
      break;
    }
    leads.clear();
    for (int p = 0; p < n; ++p) {
      if (a.Leads(p)) leads.push_back(p);
    }
    // Each cluster's sum of mean distances to the other clusters, kept in
    // its leading slot: the others' in the order of their slots, whole rows
    // of the table at a time (its 0s add nothing).
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int q : leads) {
      const double* row = &a.between.cells[At(q) * At(n)];
      for (std::size_t p = 0; p < sums.size(); ++p) sums[p] += row[p];
    }
    // The pairs in the table's order, a row of criteria at a time; the
    // first pair is the best until one is Below it.
    int c1 = -1;
    int c2 = -1;
    double best = 0;
    double threshold = 0;  // BeatenUnder(best)
    for (std::size_t i = 0; i + 1 < leads.size(); ++i) {
      const int p = leads[i];
      const double* row = &a.between.cells[At(p) * At(n)];
      const std::size_t count = leads.size() - i - 1;
      for (std::size_t k = 0; k < count; ++k) {
        const int q = leads[i + 1 + k];
        criteria[k] = (clusters - 2) * row[q] - sums[At(p)] - sums[At(q)];
      }
      std::size_t k = 0;
      if (c1 < 0) {
        c1 = p;
        c2 = leads[1];
        best = criteria[0];
        threshold = BeatenUnder(best);
        k = 1;
      }
      while (true) {
        while (k < count && !(criteria[k] < threshold)) ++k;
        if (k == count) break;
        c1 = p;
        c2 = leads[i + 1 + k];
        best = criteria[k];
        threshold = BeatenUnder(best);
        ++k;
      }
    }
    // The nodes of the two clusters that join.
    int x = c1;
    int y = c2;
    const int c1b = a.partner[At(c1)];
    const int c2b = a.partner[At(c2)];
    if (c1b >= 0 || c2b >= 0) {
      const int m = clusters + (c1b >= 0 ? 1 : 0) + (c2b >= 0 ? 1 : 0);
      std::vector<int> left{c1};
      if (c1b >= 0) left.push_back(c1b);
      std::vector<int> right{c2};
      if (c2b >= 0) right.push_back(c2b);
      bool first = true;
      for (int l : left) {
        for (int r : right) {
          const double criterion = (m - 2) * a.d(l, r) - a.NodeSum(l, c1, c2) - a.NodeSum(r, c1, c2);
          if (first || Below(criterion, best)) {
            x = l;
            y = r;
            best = criterion;
            first = false;
          }
        }
      }
    }
    const int xb = a.partner[At(x)];
    const int yb = a.partner[At(y)];
    if (xb < 0 && yb < 0) {
      a.partner[At(x)] = y;
      a.partner[At(y)] = x;
    } else if (xb < 0) {
      a.ReduceThree(x, y, yb);
      --activeCount;
    } else if (yb < 0 || activeCount == 4) {
      a.ReduceThree(y, x, xb);
      --activeCount;
    } else {
      // The chain xb - x - y - yb: first x - y - yb, then xb with the two
      // new nodes.
      a.ReduceThree(x, y, yb);
      a.ReduceThree(xb, x, y);
      activeCount -= 2;
    }
    a.RenewBetween({c1, c1b, c2, c2b});
    --clusters;
  }

  // The last three nodes stand on a circle; each reduction, undone in
  // reverse, puts its three nodes where its two stood.
  std::vector<int> next(At(a.nodes), -1);
  std::vector<int> previous(At(a.nodes), -1);
  std::vector<int> last;
  for (int p = 0; p < n; ++p) {
    if (a.active[At(p)]) last.push_back(a.node[At(p)]);
  }
  for (std::size_t i = 0; i < last.size(); ++i) {
    next[At(last[i])] = last[(i + 1) % last.size()];
    previous[At(last[(i + 1) % last.size()])] = last[i];
  }
  for (std::size_t r = a.reductions.size(); r-- > 0;) {
    const std::vector<int>& reduction = a.reductions[r];
    int u = reduction[0];
    int v = reduction[1];
    int x = reduction[2];
    const int y = reduction[3];
    int z = reduction[4];
    if (next[At(u)] != v) {
      std::swap(u, v);
      std::swap(x, z);
    }
    const int before = previous[At(u)];
    const int after = next[At(v)];
    next[At(before)] = x;
    previous[At(x)] = before;
    next[At(x)] = y;
    previous[At(y)] = x;
    next[At(y)] = z;
    previous[At(z)] = y;
    next[At(z)] = after;
    previous[At(after)] = z;
  }
  std::vector<int> order{0};
  const bool forward = next[0] < previous[0];
  for (int p = forward ? next[0] : previous[0]; p != 0; p = forward ? next[At(p)] : previous[At(p)]) {
    order.push_back(p);
  }
  return order;
}
