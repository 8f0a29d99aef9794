// The files a study is taken to the field's other tools in, all UTF-8 with
// LF line ends, as their readers expect:
//
//   NAME.NEX  one NEXUS file: TAXA; CHARACTERS (binary cognate characters,
//             their labels naming item and class in a comment at the
//             block's start, since MrBayes knows no CHARSTATELABELS) and
//             ASSUMPTIONS (a CHARSET per item); TREES (every tree, and a
//             TRANSLATE table unless a label holds an underscore: IQ-TREE
//             reads a TRANSLATE table's underscores as blanks but those of
//             the TAXA block as they stand, and refuses the file then, so
//             the leaves are then named by their labels); DISTANCES
//             (the lexical distances the tree program builds its trees
//             from, in natural-log units, lower triangle)
//   NAME.PHY  the distances in PHYLIP's square format, 10-character codes
//   NAME.TAX  code, TAB, full name: one line a language
//   NAME.BIN  the cognate characters in relaxed PHYLIP, the same codes
//   NAME.CSV  the percentages as a square table with a header row of names
#pragma once

#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "nex/cognate_characters.h"
#include "nex/labels.h"

// A tree of the NEXUS file: its name and its text, the leaves by number
// (for the TRANSLATE table) and by label.
struct NexusTree {
  std::string name;      // "NWK", "NJN", "BNW", "BNJ"
  std::string byNumber;  // "((1:92,2:72):140,3:273);"
  std::string byLabel;   // "((ALPHA:92,BETA:72):140,GAMMA:273);"
};

struct ExchangeStudy {
  std::vector<std::string> names;  // the languages, whole
  LanguageLabels labels;
  // Of the matrix: its percentages and the lexical distances (thousandths
  // of a natural logarithm), both 1 .. n; not there without a matrix.
  const PercentageMatrix* percentages = nullptr;
  const PercentageMatrix* distances = nullptr;
  // Of the series: empty without one.
  const CognateCharacters* characters = nullptr;
  std::vector<NexusTree> trees;
};

inline constexpr const char* kNexusFile = ".NEX";
inline constexpr const char* kPhylipFile = ".PHY";
inline constexpr const char* kCodesFile = ".TAX";
inline constexpr const char* kBinaryFile = ".BIN";
inline constexpr const char* kTableFile = ".CSV";

// The texts of the files, line ends included.
std::string NexusText(const ExchangeStudy& study);
std::string PhylipDistancesText(const ExchangeStudy& study);
std::string CodesText(const ExchangeStudy& study);
std::string PhylipBinaryText(const ExchangeStudy& study);
std::string TableText(const ExchangeStudy& study);

// A distance in thousandths as a decimal number: 163 gives "0.163".
std::string NaturalLogUnits(std::int16_t thousandths);
