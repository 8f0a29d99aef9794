// Stage 7 of a tree reconstruction: the tree as a text drawing.
//
// Every language has one line: its name, then its branches from the deepest
// level up to the root, left to right, each with the retention on it (per
// 1000: 1000 e^(-length/1000)). Groups are joined by vertical strokes in the
// column of the level where they meet; the root is the rightmost column.
//
//       ALPHA -912-----:-869-----:-791-----:
//        BETA -931-----'         |         |
//       GAMMA -----------761-----'         |
//       DELTA -----------839-----:-768-----'
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "tree/tree_run.h"

// The figure a branch of this length carries: the retention per 1000,
// 1000 e^(-length/1000) rounded (1000 for a branch of no length).
std::int32_t Retention(std::int32_t length);

// What a branch carries after its figure, if anything: the branch at
// `level` (1 .. D) of the group of `language` at that level, drawn in the
// row of the group's first language in the drawing.
using BranchLabel = std::function<std::string(int language, int level)>;

// The lines of the languages, in the drawing's order. lengths: n rows, D
// columns of branch lengths; paths: D characters each. A figure wider than
// its column widens its line; with labels, it widens its column instead,
// every row of it, so that the junctions stay in line.
std::vector<std::string> DrawTree(const PercentageMatrix& lengths, const GroupPaths& paths,
                                  const LanguageNames& names, const BranchLabel& label = {});

// The drawing's heading ("Tree reconstructed from cognate percentages in
// DATA.PC") and its legend, which the picture shows too.
std::string DrawingHeading(const TreeRun& run);
std::string DrawingLegend(const TreeRun& run);
// The legend of a drawing from cognate percentages, or from similarities.
std::string DrawingLegend(bool fromCognates);

// The drawing an earlier run left under the run's .TRE name, by its heading:
// whether it was reconstructed from cognate percentages, and the matrix file
// the heading names. Nothing when there is none (no file, or a file without
// such a heading).
struct EarlierDrawing {
  bool fromCognates = true;
  std::string input;
};
std::optional<EarlierDrawing> ReadEarlierDrawing(const TreeRun& run);

// Writes the .TRE file: heading, the drawing, the legend.
void WriteReadableTree(const TreeRun& run);
