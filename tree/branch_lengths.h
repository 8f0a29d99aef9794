// Stages 5 and 6 of a tree reconstruction: lengths on the branches of the
// tree whose shape the branchings found, and the tree checked against the
// observations.
//
// Level 0 is the root; the branch at level l of a language leads from its
// group at level l up to its group at level l - 1. A group's branch is as
// long as the mean, over every pair of one member and one member of a
// sibling group, of the member's distance to their common ancestor, less
// what the levels below already account for. Lengths can be negative.
#pragma once

#include "common/percentage_matrix.h"
#include "tree/tree_run.h"

// The largest theoretical percentage written: a larger one would fill its
// field of four characters and run into the value before it.
inline constexpr std::int16_t kLargestTheoretical = 999;

// ancestors: the n x n distances from ancestors. Answers n rows and D
// columns (D the length of the paths), kind "L (Lengths of branches)".
PercentageMatrix BranchLengthsOf(const PercentageMatrix& ancestors, const GroupPaths& paths);

// The percentage the tree predicts for every pair: 100 e^(-s/1000), s the
// length of the way between the two through their lowest common group, at
// most 6000. Answers n x n, kind "^% Theoretical cognate percentages".
PercentageMatrix TheoreticalPercentagesOf(const PercentageMatrix& lengths, const GroupPaths& paths);

// Observed minus theoretical for every pair, formed in 16 bits, kind
// "D% Differences between observed and theoretical percentages".
PercentageMatrix DifferencesOf(PercentageMatrix observed, const PercentageMatrix& theoretical);

// Stage 5: the lengths of branches, also written to .L$$ (square form, D
// cells across).
void ComputeBranchLengths(TreeRun& run);
// Stage 6: writes the theoretical percentages and the differences observed
// minus theoretical.
void ComputeTheoreticalPercentages(TreeRun& run);
