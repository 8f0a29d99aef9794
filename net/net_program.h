// FENKNET: a network of the languages where a tree cannot tell the whole
// story (borrowing, dialect chains).
//
//   FENKNET DATA          reads DATA.PC  (cognate percentages)
//   FENKNET DATA.LPP      reads DATA.LPP (lexicophonological percentages)
//
// From the lexical distances of the tree program's first stage it builds
// the NeighborNet (net/neighbor_net.h), and writes it beside the input in
// NEXUS (DATA_.NEX) and as a picture (DATA_.SVG); the console tells the
// least-squares fit, the delta scores and the splits kept. The files' name
// part is the input's marked with "_" (MarkedName), since DATA.SVG is the
// tree's picture and DATA.NEX the study for the other tools (FENKNEX).
#pragma once

#include <string>
#include <vector>

#include "net/delta_score.h"
#include "net/neighbor_net.h"
#include "platform/program.h"

inline constexpr const char* kNexusFile = ".NEX";
inline constexpr const char* kNetworkPictureFile = ".SVG";
inline constexpr char kNetworkMark = '_';
// The unit of the picture's scale bar.
inline constexpr const char* kScaleUnit = "lexical distance ";

// The picture's legend, the figures of the console: the splits kept (of
// all circular splits), the least-squares fit, the delta score of the whole
// and the five least tree-like languages (labels: by language, from 0).
std::vector<std::string> NetworkLegend(const Network& network, const DeltaScores& delta,
                                       const std::vector<std::string>& labels);

// The stem of the network's files for the input's directory part and name
// part: DATA_, URALEX_, WALWORT_ for WALWORTH.
std::string NetworkStem(const std::string& directory, const std::string& name);

// Console lines go to console.out. Answers the exit code: 0 for a network
// written, 1 for the usage text and the refusals; a file failure raises the
// I/O error report.
int RunNet(const Arguments& arguments, const Machine& machine, Console& console);
