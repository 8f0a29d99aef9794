// The lexicophonological similarity of two vocabularies: how strongly the
// sound symbols of one language go with the sound symbols of the other, item
// by item. No table of sound correspondences and no alignment of words: every
// symbol of a word is paired with every symbol of the other language's word
// for the same item (words of 3 and 4 symbols give 12 pairs), the pairs are
// counted in a contingency table of codes, and the measure is the mean square
// contingency (phi) of that table, computed over the cells whose expected
// count is at least 5. Items that either language lacks take no part.
#pragma once

#include <cstdint>

#include "lpp/similarity_run.h"
#include "lpp/vocabulary_coding.h"

// Codes 1 .. 121 on each side of the table; row and column 0 unused.
constexpr int kTableSide = kMaxCode + 1;
// The working storage of one comparison: the table of 32-bit counts (with
// eight spare columns) and its row and column totals. Every thread that
// compares holds one.
constexpr std::int32_t kComparisonBytes = (kTableSide * (kTableSide + 8) + 2 * kTableSide) * 4;

// The coefficient, 0 or more, of vocabulary a (the rows of the table; the
// caller passes the later language of the list) and vocabulary b (the
// columns), over their items 1 .. n. 0 when no pair was counted or no cell
// is expected often enough.
double Similarity(const LoadedVocabulary& a, const LoadedVocabulary& b, std::int16_t n);

// The cell of the similarity matrix for the two vocabularies: 100 times the
// coefficient, rounded. As a rule at most 100, but not bounded by it; a value
// that would not fit the matrix's 16 bits stays at the largest one.
std::int16_t SimilarityValue(const LoadedVocabulary& a, const LoadedVocabulary& b, std::int16_t n);
