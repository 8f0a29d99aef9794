// Fixtures shared by the tree program's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "platform/text_file.h"
#include "tests/support/outputs_at_once.h"
#include "tree/branchings.h"
#include "tree/distances.h"
#include "tree/tree_run.h"

// The six-language family: {1, 2, 3} and {4, 5, 6} at level 1, then {1, 2},
// {3}, {4}, {5, 6}, then one language each.
inline const char kSixLanguages[] =
    "6 lists\r\n% (cognates per hundred)\r\nALPHA\r\n2 BETA\r\n  85\r\n3 GAMMA\r\n"
    "  60  62\r\n4 DELTA\r\n  40  41  42\r\n5 EPSILON\r\n  38  40  39  70\r\n"
    "6 ZETA\r\n  37  36  40  66  72\r\n";

// cells[i - 1][j - 1] is cell (i, j) of an n x n matrix.
inline PercentageMatrix SquareMatrix(const std::vector<std::vector<int>>& cells) {
  const int n = static_cast<int>(cells.size());
  PercentageMatrix matrix(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "");
  for (int i = 1; i <= n; ++i) {
    const std::vector<int>& row = cells[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= static_cast<int>(row.size()); ++j) {
      matrix.Cell(i, j) = static_cast<std::int16_t>(row[static_cast<std::size_t>(j - 1)]);
    }
  }
  return matrix;
}

// Paths written as their character codes, level by level, languages 1 .. n.
inline GroupPaths PathsOf(const std::vector<std::vector<int>>& codes) {
  GroupPaths paths(codes.size() + 1);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (int code : codes[i]) paths[i + 1].push_back(static_cast<char16_t>(code));
  }
  return paths;
}

// Runs stages 1 to 4 on baseName.PC in the current directory.
inline TreeRun RunToBranchings(const std::string& baseName) {
  TreeRun run(AtOnce());
  run.baseName = baseName;
  std::int32_t languages = 0;
  TextReader input(run.InputFile());
  EXPECT_TRUE(ComputeLexicalDistances(run, input, languages));
  ComputeAncestorDistances(run);
  ComputeSplitTimes(run);
  ComputeBranchings(run);
  return run;
}
