// The tree for the field's other tools, written after the drawing: the same
// tree in Newick (.NWK) and as a picture for a web browser (.SVG), and the
// neighbour-joining tree of the lexical distances in Newick (.NJN). All
// three name the languages with their names as the input file holds them,
// not cut to the 20 characters of the other outputs.
#pragma once

#include "tree/tree_run.h"

inline constexpr std::string_view kNewickFile = ".NWK";
inline constexpr std::string_view kPictureFile = ".SVG";
inline constexpr std::string_view kJoiningFile = ".NJN";

struct DatedTree;

// Writes the three files; with the dates of a dated run, the picture shows
// the tree in years, with an axis of the years before present.
void WriteTreeOutputs(const TreeRun& run, const DatedTree* dated = nullptr);
