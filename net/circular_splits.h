// The circular splits of a circular order of n languages, and the linear
// algebra of fitting their weights to distances.
//
// The languages stand on a circle in the order's positions 0 .. n-1. A split
// is circular when each of its two parts is a run of consecutive positions;
// its part without position 0 is an interval [first, last] with
// 1 <= first <= last <= n-1, so there are n(n-1)/2 of them, the interval
// [p, p] (and [1, n-1] for position 0) being the trivial split of one
// language. The distance a set of weighted splits gives two languages is the
// sum of the weights of the splits that separate them; with every circular
// split, the design matrix A of that sum (a row per pair of languages, a
// column per split, 1 where the split separates the pair) is square and
// invertible, and it has a structure that makes A w, its transpose A^T y and
// any entry of A^T A cost O(n^2), O(n^2) and O(1): the least squares of the
// weights never build A.
#pragma once

#include <cstdint>
#include <vector>

#include "net/square_table.h"

struct CircularSplit {
  int first = 1;  // positions in the circular order
  int last = 1;
};

// The number of circular splits of n positions, n(n-1)/2.
std::int64_t CircularSplitCount(int n);
// Split k of n positions: the intervals with first = 1 come first (last
// ascending), then first = 2, and so on.
std::int64_t SplitIndex(int n, CircularSplit split);
CircularSplit SplitAt(int n, std::int64_t index);

// Whether the split separates positions p and q.
bool Separates(CircularSplit split, int p, int q);

// The distances between positions that weights of every split give (A w),
// a table of n x n by positions.
SquareTable DistancesOfWeights(int n, const std::vector<double>& weights);
// For every split, the sum over the pairs it separates of the table's value
// for the pair (A^T y); the table is by positions and symmetric.
std::vector<double> SumsAcrossSplits(const SquareTable& byPosition);
// The number of pairs both splits separate: the entry (k, l) of A^T A.
double PairsSeparatedByBoth(int n, CircularSplit one, CircularSplit other);

// The same two into storage the caller keeps from call to call (a fit
// makes thousands of them): `both` is working space of n x n.
void DistancesOfWeights(int n, const std::vector<double>& weights, SquareTable& both, SquareTable& distances);
void SumsAcrossSplits(const SquareTable& byPosition, std::vector<double>& within, std::vector<double>& sums);

// A table of languages rearranged by the order: cell (p, q) is the value of
// the languages at positions p and q.
SquareTable ByPosition(const SquareTable& byLanguage, const std::vector<int>& order);
