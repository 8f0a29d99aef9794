// FENKNET: a network of the languages where a tree cannot tell the whole
// story (borrowing, dialect chains).
//
//   FENKNET DATA          reads DATA.PC  (cognate percentages)
//   FENKNET DATA.LPP      reads DATA.LPP (lexicophonological percentages)
//
// From the lexical distances of the tree program's first stage it builds
// the NeighborNet (net/neighbor_net.h), and writes it beside the input in
// NEXUS (DATA.NEX) and as a picture (DATA_N.SVG); the console tells the
// least-squares fit, the delta scores and the splits kept.
#pragma once

#include <string>

#include "platform/program.h"

inline constexpr const char* kNexusFile = ".NEX";
inline constexpr const char* kNetworkPictureEnd = "_N.SVG";

// The picture's file for a base name: its name part cut to 6 characters,
// then "_N.SVG" (DATA_N.SVG, URALEX_N.SVG, ABCDEF_N.SVG for ABCDEFGH).
std::string NetworkPictureFile(const std::string& directory, const std::string& name);

// Console lines go to console.out. Answers the exit code: 0 for a network
// written, 1 for the usage text and the refusals; a file failure raises the
// I/O error report.
int RunNet(const Arguments& arguments, const Machine& machine, Console& console);
