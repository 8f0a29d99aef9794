// What one run of the tree program keeps from stage to stage.
//
// The seven stages hand their matrices to one another through working files
// named after the input (DATA.PC gives DATA.D$$, DATA.A$$, DATA.S$$,
// DATA.L$$); only the names of the files, the language names and the group
// paths live in memory for the whole run.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
  LanguageNames names;    // filled by every triangular read, used by every triangular write
  // Kept from the first stage for the Newick files and the picture: the
  // input's names as it holds them, its kind line, the lexical distances.
  LanguageNames wholeNames;
  std::string inputKind;
  PercentageMatrix distances;
  GroupPaths groupPaths;  // written by the branchings, read by the lengths and the drawing

  std::string File(std::string_view extension) const { return baseName + std::string(extension); }
  std::string InputFile() const { return baseName + inputExtension; }
  bool FromCognates() const { return inputExtension == ".PC"; }
};

// A file the run has read or written before, the input or a working file,
// read again (a triangular one with its names into run.names). It held 3 to
// 181 languages then; one that holds more now was changed under the run,
// which stops loudly.
PercentageMatrix ReadBackTriangular(TreeRun& run, std::string_view extension);
PercentageMatrix ReadBackSquare(const TreeRun& run, std::string_view extension);
