// The tree program: reconstructs a family tree from a matrix of percentages
// (cognate percentages in a .PC file, lexicophonological ones in a .LPP
// file) and writes the tree drawing (.TRE), the percentages the tree
// predicts (.TPC or .TLP), the differences observed minus predicted (.DPC
// or .DLP), the same tree in Newick (.NWK) and as a picture (.SVG), and the
// neighbour-joining tree of the same distances (.NJN). Its seven stages
// hand their matrices on in memory; two of the matrices are also kept as
// working files, .A$$ and .L$$ (tree/tree_run.h).
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/program.h"
#include "platform/program_frame.h"
#include "tree/tree_run.h"

// A stage on the console: its text, the work, then " Done." and the end of
// the line.
inline constexpr std::string_view kStageDone = " Done.";
void RunStage(std::ostream& console, std::string_view text, const std::function<void()>& work);

// The start of a run of a program that reads a matrix (FENKTREE, FENKNET):
// the one argument, with the extension .PC, .LPP or none (then .PC), gives
// the run's names and input, which must be there. Answers the exit code of
// a refusal (the usage text, a wrong extension, a missing input), nothing
// when the run goes on.
std::optional<int> StartMatrixRun(Program& program, TreeRun& run);

// Console lines go to console.out. Answers the exit code: 0 for a tree
// written, 1 for the usage text and the refusals; a file failure raises the
// I/O error report.
int RunTree(const Arguments& arguments, const Machine& machine, Console& console);
