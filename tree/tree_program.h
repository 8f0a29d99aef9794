// The tree program: reconstructs a family tree from a matrix of percentages
// (cognate percentages in a .PC file, lexicophonological ones in a .LPP
// file) and writes the tree drawing (.TRE), the percentages the tree
// predicts (.TPC or .TLP), the differences observed minus predicted (.DPC
// or .DLP), the same tree in Newick (.NWK) and as a picture (.SVG), and the
// neighbour-joining tree of the same distances (.NJN). Its seven stages
// hand their matrices on in memory; two of the matrices are also kept as
// working files, .A$$ and .L$$ (tree/tree_run.h).
#pragma once

#include "platform/program.h"

// Console lines go to console.out. Answers the exit code: 0 for a tree
// written, 1 for the usage text and the refusals; a file failure raises the
// I/O error report.
int RunTree(const Arguments& arguments, const Machine& machine, Console& console);
