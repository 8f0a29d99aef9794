// The reconstructed tree as a rooted tree, the same one the drawing (.TRE)
// shows: a node for the root and for every group that divides into two or
// more branches, a leaf for every language, children in the drawing's order
// from top to bottom.
//
// A group that goes down several levels without dividing is one branch: its
// length is the sum of its lengths at those levels, which is the length of
// the level at which it separated from its siblings (the levels below carry
// none of their own), so each branch has the length behind the figure the
// drawing shows on it.
#pragma once

#include "common/percentage_matrix.h"
#include "tree/rooted_tree.h"
#include "tree/tree_run.h"

// lengths: n rows, D columns of branch lengths by level; paths: D
// characters each; names: the leaves' names.
RootedTree DrawnTree(const PercentageMatrix& lengths, const GroupPaths& paths,
                     const LanguageNames& names);
