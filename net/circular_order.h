// The circular order of NeighborNet (Bryant and Moulton 2004): languages
// are agglomerated as in neighbour-joining, but a chosen pair is not merged
// into one node at once; the two become neighbours, and only when a node
// with a neighbour is chosen again are the three (or four) nodes of the
// chain reduced to two new ones. Undoing the reductions in reverse gives an
// order around a circle in which every chosen pair stands side by side.
//
// At each step the clusters (a node, or two neighbours) are compared by the
// neighbour-joining criterion on their mean distances,
//   Q(C, D) = (m - 2) d(C, D) - R(C) - R(D),  m clusters;
// within the two chosen clusters, the nodes by the same criterion taken over
// the nodes of both clusters and the other clusters. A reduction of the
// chain x - y - z gives u (for x, y) and v (for y, z) with
//   d(u, p) = 2/3 d(x, p) + 1/3 d(y, p),  d(v, p) = 1/3 d(y, p) + 2/3 d(z, p),
//   d(u, v) = 1/3 (d(x, y) + d(x, z) + d(y, z)).
// Among equal Q (equal within rounding, a relative 1e-12) the pair that
// comes first in the table's order wins (the languages in their numbers'
// order; a new node takes the place of the one it replaces), so the order
// is the same on every machine.
#pragma once

#include <vector>

#include "net/square_table.h"

// The languages 0 .. n-1 in circular order, starting with language 0 and
// running in the direction in which the second language has the lower
// number of its two neighbours. n >= 1.
std::vector<int> CircularOrder(const SquareTable& distances);
