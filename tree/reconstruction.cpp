/*
 * Chains the stages in memory, each fed the one before; split times and clustering values are not
 * kept.
 */
#include "tree/reconstruction.h"

#include "tree/branchings.h"
#include "tree/distances.h"

Reconstruction ReconstructShape(const PercentageMatrix& observed) {
  Reconstruction tree;
  tree.distances = LexicalDistances(observed);
  tree.ancestors = AncestorDistances(tree.distances);
  tree.groupPaths = FindBranchings(ClusteringValues(SplitTimes(tree.ancestors)));
  return tree;
}
