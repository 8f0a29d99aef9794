// What one run of the tree program keeps from stage to stage.
//
// The seven stages hand their matrices on to one another in memory; the input
// is read once. Two of the matrices are also written as working files named
// after the input, for the linguist who wants to see the steps: DATA.PC gives
// DATA.A$$ (the distances from ancestors) and DATA.L$$ (the lengths of the
// branches by level). A whole run does not write the lexical distances or
// the times of splits (DATA.D$$, DATA.S$$); a file of either that an earlier
// run left is removed with the run's other outputs.
#pragma once

#include <array>
#include <vector>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"
#include "common/study_size.h"
#include "platform/output_file.h"

// Working files of the run.
inline constexpr std::string_view kDistancesFile = ".D$$";   // lexical distances, triangular
inline constexpr std::string_view kAncestorsFile = ".A$$";   // distances from ancestors, square
inline constexpr std::string_view kSplitTimesFile = ".S$$";  // times of splits, triangular
inline constexpr std::string_view kLengthsFile = ".L$$";     // lengths of branches by level, square
inline constexpr std::string_view kTreeFile = ".TRE";

// One text per language, entries 1 .. n (entry 0 unused): the character at
// position l names the language's group at level l of the tree (codes 33
// upward). A level numbers its groups across the whole tree, up to one per
// language, so a character holds 16 bits: 32 + 10001 and more fit.
using GroupPath = std::u16string;
using GroupPaths = std::vector<GroupPath>;

struct TreeRun {
  explicit TreeRun(Outputs& runOutputs) : outputs(runOutputs) {}

  Outputs& outputs;      // every file the stages write is one of them
  std::string directory;  // the input's directory part as typed
  std::string name;       // its name part, upper-cased
  std::string baseName;   // the two together
  std::string inputExtension = ".PC";
  std::string theoreticalExtension = ".TPC";
  std::string differencesExtension = ".DPC";
  LanguageNames names;    // read with the input, used by every triangular write
  // Kept from the first stage for the Newick files and the picture: the
  // input's names as it holds them, its kind line.
  LanguageNames wholeNames;
  std::string inputKind;
  GroupPaths groupPaths;  // written by the branchings, read by the lengths and the drawing
  // The languages the neighbour-joining tree is rooted on (--outgroup); none
  // for its midpoint.
  std::vector<int> outgroup;

  // The matrices, each from the stage that computes it (the file it writes).
  // A stage that is the last to use a matrix takes it over.
  PercentageMatrix observed;    // the input: stage 1, taken by stage 6
  PercentageMatrix distances;   // stage 1
  PercentageMatrix ancestors;   // stage 2 (.A$$), taken by stage 5
  PercentageMatrix splitTimes;  // stage 3, taken by stage 4
  PercentageMatrix lengths;     // stage 5 (.L$$), for stages 6 and 7

  std::string File(std::string_view extension) const { return baseName + std::string(extension); }
  std::string InputFile() const { return baseName + inputExtension; }
  bool FromCognates() const { return inputExtension == ".PC"; }
};
