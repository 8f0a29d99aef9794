// What a dated run of the tree program (--date or --calibrate) writes
// besides the undated outputs: the dates of the branchings (.DAT), the tree
// in years in Newick (.DNW), and its lines on the console. The picture
// (.SVG) is then drawn in years (tree/tree_outputs.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tree/dating.h"
#include "tree/rooted_tree.h"
#include "tree/tree_run.h"

struct DatedTree {
  DatingRequest request;
  Branchings branchings;
  Dates dates;
  RootedTree inYears;
  // The 95 % intervals of a support run with the same option, where there
  // is one for the branching; and what the console says of that run's file.
  std::vector<std::optional<Interval>> intervals;
  std::string intervalsNote;
};

// Dates the run's tree. Nothing, with `refusal` set, when the calibrations
// cannot give a rate (a calibrated split the distances do not place above
// the present).
std::optional<DatedTree> DateTree(const TreeRun& run, const DatingRequest& request, std::string& refusal);

// Writes .DAT and .DNW.
void WriteDates(const TreeRun& run, const DatedTree& dated);

// The lines of the dates file, as written.
std::vector<std::string> DatesLines(const TreeRun& run, const DatedTree& dated);

// The console's lines about the rate (fitted: with every calibration's
// fitted date beside its given one) and the intervals.
std::vector<std::string> DatingConsoleLines(const DatedTree& dated);
