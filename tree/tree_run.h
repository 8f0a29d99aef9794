// What one run of the tree program keeps from stage to stage.
//
// The seven stages hand their matrices on to one another in memory, and each
// also writes what it computed as a working file named after the input
// (DATA.PC gives DATA.D$$, DATA.A$$, DATA.S$$, DATA.L$$), for the linguist
// who wants to see the steps. The input is read once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"

// A tree needs three languages at least: the distances from ancestors
// divide by n - 2 and the times of splits by n div 3.
inline constexpr int kFewestLanguages = 3;

// Working files of the run.
inline constexpr const char* kDistancesFile = ".D$$";   // lexical distances, triangular
inline constexpr const char* kAncestorsFile = ".A$$";   // distances from ancestors, square
inline constexpr const char* kSplitTimesFile = ".S$$";  // times of splits, triangular
inline constexpr const char* kLengthsFile = ".L$$";     // lengths of branches by level, square
inline constexpr const char* kTreeFile = ".TRE";

// One text per language, entries 1 .. n: the character at position l names
// the language's group at level l of the tree (codes 33 upward).
using GroupPaths = std::array<std::string, kMatrixSize + 1>;

struct TreeRun {
  std::string baseName;  // directory part as typed, then the upper-cased name part
  std::string inputExtension = ".PC";
  std::string theoreticalExtension = ".TPC";
  std::string differencesExtension = ".DPC";
  LanguageNames names;    // read with the input, used by every triangular write
  // Kept from the first stage for the Newick files and the picture: the
  // input's names as it holds them, its kind line.
  LanguageNames wholeNames;
  std::string inputKind;
  GroupPaths groupPaths;  // written by the branchings, read by the lengths and the drawing
  // Whether stages 1 and 3 write .D$$ and .S$$. A whole run removes both
  // again before its files take their names together at its end, so there
  // they could never be seen and are not written; a stage run on its own
  // writes them.
  bool writesRemovedFiles = true;
  // The languages the neighbour-joining tree is rooted on (--outgroup); none
  // for its midpoint.
  std::vector<int> outgroup;

  // The matrices, each from the stage that computes it (the file it writes).
  // A stage that is the last to use a matrix takes it over.
  PercentageMatrix observed{PercentageMatrix::ToBeComputed{}};    // the input: stage 1, taken by stage 6
  PercentageMatrix distances{PercentageMatrix::ToBeComputed{}};   // stage 1 (.D$$)
  PercentageMatrix ancestors{PercentageMatrix::ToBeComputed{}};   // stage 2 (.A$$), taken by stage 5
  PercentageMatrix splitTimes{PercentageMatrix::ToBeComputed{}};  // stage 3 (.S$$), taken by stage 4
  PercentageMatrix lengths{PercentageMatrix::ToBeComputed{}};     // stage 5 (.L$$), for stages 6 and 7

  std::string File(std::string_view extension) const { return baseName + std::string(extension); }
  std::string InputFile() const { return baseName + inputExtension; }
  bool FromCognates() const { return inputExtension == ".PC"; }
};
