// The first three stages of a tree reconstruction: from observed percentages
// to lexical distances, from these to each language's distance from the
// ancestor it shares with every other language, and from these to the time
// of every split, counted downward from the root of the family.
//
// Lexical distances are in thousandths of a natural logarithm: a pair that
// keeps the fraction r of its vocabulary is 1000 ln(1/r) apart.
#pragma once

#include <cstdint>
#include <span>

#include "common/percentage_matrix.h"
#include "tree/tree_run.h"

// The distance of a whole percentage: 0 gives 6000, 1 .. 100 give
// 1000 ln(100/p) rounded; a missing pair (a negative value) gives 7000, more
// than any measured distance; a value above 100 counts as 100 (distance 0).
std::int16_t DistanceOfPercent(std::int16_t percent);

// The sum of the `count` largest of the values, 1 <= count <= their number.
std::int32_t SumOfLargest(std::span<const std::int16_t> values, int count);

// Each answers a matrix of the input's size with its own kind line.
PercentageMatrix LexicalDistances(const PercentageMatrix& observed);
PercentageMatrix AncestorDistances(const PercentageMatrix& distances);
PercentageMatrix SplitTimes(const PercentageMatrix& ancestors);

// Stage 1: reads the input matrix (and the language names) from the input,
// opened and at its start, into the run, and the distances from it. The
// distances are not written: .D$$, which a run removes again before its
// files take their names together, could never be seen. Answers false for a
// matrix of fewer than 3 or more than kMatrixSize languages; languages is the number
// the file declares.
bool ComputeLexicalDistances(TreeRun& run, TextReader& input, std::int32_t& languages);
// Stage 2: the distances from ancestors, also written to .A$$ in square form.
// The caller removes a .D$$ an earlier run left.
void ComputeAncestorDistances(TreeRun& run);
// Stage 3: the times of splits, not written (as the distances are not).
void ComputeSplitTimes(TreeRun& run);
