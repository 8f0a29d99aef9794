// NeighborNet (Bryant and Moulton 2004): the circular order of the
// languages (net/circular_order.h), the weights of all its circular splits
// by non-negative least squares (net/split_weights.h), and the splits of
// positive weight, which make the network.
#pragma once

#include <vector>

#include "common/percentage_matrix.h"
#include "net/circular_splits.h"
#include "net/square_table.h"

struct NetworkSplit {
  CircularSplit interval;    // positions in the order
  std::vector<int> side;     // its languages: the side without the order's first language, ascending
  double weight = 0;
};

struct Network {
  std::vector<int> order;            // the languages 0 .. n-1 around the circle
  std::vector<NetworkSplit> splits;  // of positive weight, by interval (first, then last)
  double fitPercent = 100;
};

// The lexical distances of the tree program's first stage, languages 1 .. n,
// as the table of languages 0 .. n-1 that the network is built on.
SquareTable DistanceTable(const PercentageMatrix& distances);

// The distances between languages 0 .. n-1 (symmetric, 0 on the diagonal).
Network NeighborNet(const SquareTable& distances);
// The same on the circular order already computed (CircularOrder), the
// weights on `threads` threads (the same network for any number).
Network NeighborNetOnOrder(const SquareTable& distances, std::vector<int> order, int threads = 1);
