/*
 * Takes one six-language matrix through stages 1 to 4 twice, by way of working files and in
 * memory, and expects the same group paths, ancestor distances and branch lengths from both.
 */
#include "tree/reconstruction.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tree/branch_lengths.h"
#include "tree/tree_fixtures.h"

TEST(ReconstructShape, TheStagesOfTheWorkingFilesInMemory) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", kSixLanguages);
  TreeRun run = RunToBranchings("DATA");
  ComputeBranchLengths(run);
  const std::optional<PercentageMatrix> lengthsFile = ReadSquare(run.File(kLengthsFile));
  ASSERT_TRUE(lengthsFile);
  const PercentageMatrix& lengths = *lengthsFile;

  LanguageNames names;
  const Reconstruction tree = ReconstructShape(*ReadTriangular("DATA.PC", names));
  EXPECT_EQ(tree.groupPaths, run.groupPaths);
  EXPECT_EQ(tree.groupPaths[4], u"\x22\x23\x24");  // DELTA: {4, 5, 6}, {4}, itself
  const std::optional<PercentageMatrix> ancestorsFile = ReadSquare(run.File(kAncestorsFile));
  ASSERT_TRUE(ancestorsFile);
  const PercentageMatrix& ancestors = *ancestorsFile;
  const PercentageMatrix memoryLengths = BranchLengthsOf(tree.ancestors, tree.groupPaths);
  // Asserted, not just expected: the loop below reads memoryLengths as far as lengths.columns.
  ASSERT_EQ(memoryLengths.columns, lengths.columns);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(tree.ancestors.Cell(i, j), ancestors.Cell(i, j));
    for (int l = 1; l <= lengths.columns; ++l) {
      EXPECT_EQ(memoryLengths.Cell(i, l), lengths.Cell(i, l));
    }
  }
  // A fixed figure beside the comparison: it still fails if both ways go wrong alike.
  EXPECT_EQ(memoryLengths.Cell(6, 3), 185);  // ZETA's own branch
}
