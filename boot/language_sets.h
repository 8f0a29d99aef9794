// The groups of languages a tree holds, as sets that two trees can be
// compared by: the support of a group is the share of replicate trees that
// hold the very same set.
//
// The tree of the tree program is rooted: its groups are the sets of
// languages below its branches (the languages that share a group path up to
// some level). The neighbour-joining tree is unrooted (its root is put at a
// midpoint afterwards): a branch of it divides the languages into two sets,
// and a tree holds the division whichever side its root falls on, so a
// division is kept as its side without language 1, and so is a split of a
// network.
#pragma once

#include <bitset>
#include <vector>

#include "common/percentage_matrix.h"
#include "net/neighbor_net.h"
#include "tree/neighbour_joining.h"
#include "tree/rooted_tree.h"
#include "tree/tree_run.h"

// Languages 1 .. kMatrixSize; bit 0 unused.
using LanguageSet = std::bitset<kMatrixSize + 1>;

// Every distinct group of the tree of languages 1 .. n with 2 to n - 1
// members, in the order of their first level, groups of one level in the
// order of their first language.
std::vector<LanguageSet> GroupsOfTree(const GroupPaths& paths, int n);

// The members of the group of `language` at `level` (1 .. D).
LanguageSet GroupAt(const GroupPaths& paths, int n, int language, int level);

// The side without language 1 of a division of languages 1 .. n.
LanguageSet DivisionSide(const LanguageSet& set, int n);

// Every division of the joined tree with at least 2 languages on each side,
// as its side without language 1; none twice.
std::vector<LanguageSet> DivisionsOfJoinedTree(const JoinedTree& tree);

// Every split of a network of languages 1 .. n (its languages from 0), in
// its order, as its side without language 1.
std::vector<LanguageSet> SplitsOfNetwork(const Network& network);

// The languages below every node of a rooted tree, nodes in its order.
std::vector<LanguageSet> LanguagesBelow(const RootedTree& tree);
