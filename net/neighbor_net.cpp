/*
 * Turns a distance table into a network: the distances are rearranged by position in the circular
 * order, split weights are fitted to them, and each positive weight becomes a split, its positions
 * translated back to languages.
 */
#include "net/neighbor_net.h"

#include <algorithm>
#include <cstddef>

#include "net/circular_order.h"
#include "net/split_weights.h"

SquareTable DistanceTable(const PercentageMatrix& distances) {
  const int n = distances.rows;
  SquareTable table(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) table(i, j) = distances.Cell(i + 1, j + 1);
  }
  return table;
}

Network NeighborNet(const SquareTable& distances) {
  return NeighborNetOnOrder(distances, CircularOrder(distances));
}

Network NeighborNetOnOrder(const SquareTable& distances, std::vector<int> order, int threads) {
  Network network;
  network.order = std::move(order);
  const int n = distances.size;
  // Fewer than two languages have no splits; the order is kept and the fit stays 100.
  if (n < 2) return network;
  const FittedSplits fitted = FitSplitWeights(ByPosition(distances, network.order), threads);
  network.fitPercent = fitted.fitPercent;
  for (std::size_t k = 0; k < fitted.weights.size(); ++k) {
    // Written as a negation so that a NaN weight is dropped too.
    if (!(fitted.weights[k] > 0)) continue;
    NetworkSplit split;
    split.interval = SplitAt(n, static_cast<std::int64_t>(k));
    for (int p = split.interval.first; p <= split.interval.last; ++p) {
      split.side.push_back(network.order[static_cast<std::size_t>(p)]);
    }
    // With order 0, 2, 1, 3 the interval 1..2 collects 2, 1 and is stored as 1, 2.
    std::sort(split.side.begin(), split.side.end());
    split.weight = fitted.weights[k];
    network.splits.push_back(std::move(split));
  }
  return network;
}
