// A tree reconstructed in memory, without working files: the stages of the
// tree program one after another on the matrices they hand on, for a
// program that reconstructs many trees in one run.
#pragma once

#include "common/percentage_matrix.h"
#include "tree/tree_run.h"

struct Reconstruction {
  PercentageMatrix distances;  // the lexical distances (stage 1)
  PercentageMatrix ancestors;  // the distances from ancestors (stage 2)
  GroupPaths groupPaths;       // the shape of the tree (stage 4)
};

// Stages 1 to 4 on an observed matrix of 3 to kMatrixSize languages; the lengths of
// the branches follow from BranchLengthsOf(ancestors, groupPaths).
Reconstruction ReconstructShape(const PercentageMatrix& observed);
