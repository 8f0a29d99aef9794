// The weights of the circular splits of an order, fitted to the distances by
// non-negative least squares: the weights w >= 0 that make the sum of
// squares of d(x, y) - (A w)(x, y) over the pairs smallest
// (net/circular_splits.h for A).
//
// The method is the exact active-set method of Lawson and Hanson: the
// splits with positive weight (the passive set) get the least-squares
// weights of their own, solved by a Cholesky factor of their block of
// A^T A that grows and shrinks with the set; splits join the set when the
// gradient of the sum of squares says that a weight for them would lower
// the sum (the steepest first, up to an eighth of the set's size in one
// round), and a split leaves it when its weight would turn negative. It ends
// where the optimality conditions (Karush, Kuhn and Tucker) hold: for every
// split with a weight the gradient is zero, for every other it is not
// negative. Every choice among equals goes to the split that comes first, so
// a distance table gives the same weights on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "net/circular_splits.h"
#include "net/square_table.h"

struct FittedSplits {
  std::vector<double> weights;  // of every circular split (SplitIndex), 0 outside the passive set
  // The least-squares fit: 100 (1 - sum of squared differences / sum of
  // squared distances), 100 for a perfect fit.
  double fitPercent = 100;
};

// The distances as a table by positions of the order (ByPosition), on
// `threads` threads (at least one): the same weights for any number.
FittedSplits FitSplitWeights(const SquareTable& byPosition, int threads = 1);

// The largest violation of the optimality conditions by the weights,
// relative to the largest entry of A^T d: the largest |gradient| over the
// splits of positive weight and the largest -gradient over the others
// (and the largest -weight). 0 for the exact optimum.
double OptimalityViolation(const SquareTable& byPosition, const std::vector<double>& weights);
