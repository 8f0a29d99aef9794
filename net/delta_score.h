// How tree-like the distances are: the delta score of Holland, Huber, Dress
// and Moulton (2002). For four languages x, y, u, v the three sums
// d(x,y) + d(u,v), d(x,u) + d(y,v), d(x,v) + d(y,u), sorted m1 >= m2 >= m3,
// give delta = (m1 - m2) / (m1 - m3) (0 when all three are equal): 0 when
// the four fit a tree (the two largest sums are equal), 1 at the most
// un-tree-like. The score of the whole is the mean over all quartets, that
// of a language the mean over the quartets it is in. O(n^4): 1000 languages
// make 4 10^10 quartets, shared among the cores.
#pragma once

#include <vector>

#include "net/square_table.h"

struct DeltaScores {
  double whole = 0;
  std::vector<double> ofLanguage;  // 0 for every language with fewer than 4 languages in all
};

// On `threads` threads (at least one); the same scores for any number.
DeltaScores ComputeDeltaScores(const SquareTable& distances, int threads = 1);
