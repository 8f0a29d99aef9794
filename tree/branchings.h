// Stage 4 of a tree reconstruction: the shape of the tree.
//
// The family is divided top-down, level by level. At each level every group
// of the level above is clustered on its own: its closest pair (the latest
// split) is merged as long as that pair is closer than the group's mean, and
// a merged pair stands for its members by their weighted mean (average
// linkage). What remains apart becomes the group's branches. The levels end
// when every language stands alone. The result is one group path per
// language: one character per level, naming the language's group there.
#pragma once

#include <cstdint>

#include "common/percentage_matrix.h"
#include "tree/tree_run.h"

// The marker of a missing value among the clustering values.
inline constexpr std::int16_t kMissingValue = -32767;

// values: n x n, the value of every pair (smaller is closer) in both
// triangles, kMissingValue on the diagonal. The first level clusters the
// values above the diagonal, every later level those below it (the two are
// the same in the values of ClusteringValues). Answers paths 1 .. n, the
// rest empty.
GroupPaths FindBranchings(const PercentageMatrix& values);

// The values the branchings cluster: the negated times of splits, so that a
// later split is a closer pair, and kMissingValue on the diagonal.
PercentageMatrix ClusteringValues(PercentageMatrix splitTimes);

// Fills run.groupPaths from the times of splits. The caller removes .S$$.
void ComputeBranchings(TreeRun& run);
