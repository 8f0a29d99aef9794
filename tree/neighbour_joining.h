// A second tree from the same lexical distances: neighbour-joining (Saitou
// and Nei), rooted at the midpoint of its longest path between two
// languages.
//
// Neighbour-joining repeatedly joins the pair i, j of current nodes with the
// smallest Q(i,j) = (r - 2) d(i,j) - R(i) - R(j), r the number of current
// nodes and R(i) the sum of i's distances to the others, into a new node u
// with d(u,k) = (d(i,k) + d(j,k) - d(i,j)) / 2; the branch from i to u is
// d(i,j) / 2 + (R(i) - R(j)) / (2 (r - 2)) long, the one from j the rest of
// d(i,j). When three nodes are left they meet in one last node, the centre,
// x's branch (d(x,y) + d(x,z) - d(y,z)) / 2 long. Unlike the top-down tree
// it always resolves: every join makes a group of two.
//
// The same tree on every machine: the languages are nodes 1 .. n, each join
// gives the next number, Q is compared exactly (the distances are whole
// numbers and the fractions that halving them makes), and among equal Q the
// pair that comes first in number order (lower number first) is joined.
#pragma once

#include <optional>
#include <vector>

#include "common/percentage_matrix.h"
#include "tree/rooted_tree.h"

// The unrooted tree that neighbour-joining builds.
struct JoinedTree {
  struct Branch {
    int from = 0;       // a language or an earlier join
    int to = 0;         // the node the join made
    double length = 0;  // may be negative
  };
  int languages = 0;              // nodes 1 .. n; joins n + 1, n + 2, ..., the last one the centre
  std::vector<Branch> branches;   // two per join, three for the centre: 2n - 3
  int exactSteps = 0;             // joins decided beyond the exactness of doubles
};

// distances: the lexical distances of languages 1 .. n (n >= 3), symmetric,
// whole numbers.
//
// The reference: the algorithm as stated above, every value an exact
// fraction, every pair's Q computed at every join and the pairs tried in
// number order. Its time grows as n^3 fraction operations (a quarter of a
// second for 181 languages), so the programs call NeighbourJoin; this is
// what NeighbourJoin is tested against.
JoinedTree PlainNeighbourJoin(const PercentageMatrix& distances);
// The same algorithm, every value a whole number of 2^-64ths in 128 bits,
// which holds them exactly while no join nests more than 64 halvings below
// it (nothing is answered beyond): the reference at thousands of languages,
// where fractions would take hours.
std::optional<JoinedTree> PlainNeighbourJoinInFixedPoint(const PercentageMatrix& distances);

// The same tree as PlainNeighbourJoin, in under a millisecond for 181
// languages: the speed layer (tree/fast_joining.cpp) computes in doubles,
// passes over the rows that cannot hold the best pair, and takes exact
// fractions where doubles could no longer tell two Q apart. exactSteps
// counts the joins decided that way (none in PlainNeighbourJoin).
JoinedTree NeighbourJoin(const PercentageMatrix& distances);

// Rooted at the midpoint of the longest path between two leaves (among equal
// ones, the pair that comes first in number order), with every negative
// length taken as 0 first. A midpoint on a node roots the tree at that node.
// Children come in the order of the smallest language number below them.
RootedTree MidpointRooted(const JoinedTree& joined, const LanguageNames& names);

// Rooted on an outgroup instead (languages 1 .. n, each once, not all of
// them): at the middle of the branch that parts them from the other
// languages, so that they come out as one of the root's two groups. Lengths
// and the order of children as MidpointRooted has them. A tree with no nodes
// when no branch parts them so: the tree does not hold them as one group.
RootedTree OutgroupRooted(const JoinedTree& joined, const LanguageNames& names, const std::vector<int>& outgroup);
