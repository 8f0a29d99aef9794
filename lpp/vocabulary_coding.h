// Loading a vocabulary for comparison: every item line is cleaned of its
// remarks and blanks, and every character becomes the language's own code for
// that sound symbol (see LoadedVocabulary in lpp/similarity_run.h). Codes of
// two languages are never compared with each other; the similarity measure
// only counts which code of one language stands in the same item as which
// code of the other.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lpp/similarity_run.h"

constexpr std::uint8_t kMaxCode = 121;
// The word of an item that has none: one symbol above every code (the letter z).
constexpr std::uint8_t kMissingMarker = 122;

// The word of an item line: "*" for a line that is a lone asterisk or one
// followed by a blank or a TAB; otherwise the line without its remarks (from
// "(" to the next ")", or to the end of the line when none follows; remarks do
// not nest) and without blanks and TABs. "maison (house)" gives "maison",
// "a(b(c)d)e" gives "ad)e".
std::string Normalise(std::string_view line);

// Codes the item line and appends the item to the vocabulary's block. Answers
// true when the item has no word (empty, or beginning with "*"): it is then
// stored as the marker.
bool AddItem(LoadedVocabulary& vocabulary, std::string_view line);

// Appends an item without a word, as for the items a short file lacks.
void AddMissingItem(LoadedVocabulary& vocabulary);

// Loads language i of the run: answers false, allocating nothing, when the
// budget holds less than the largest text size + 256 bytes (the same figure
// for every language). Otherwise reads items 1 .. n of its file and takes the
// item block and the character table off the budget. A file that ends early
// is filled up with missing items and reported (" is short: "), and so is a
// vocabulary with more than a fifth of its items read missing.
bool LoadVocabulary(SimilarityRun& run, int i);

// Gives the item block and the character table of language i back to the budget.
void UnloadVocabulary(SimilarityRun& run, int i);

// A word asked for outside the item block is our bug: stops loudly.
[[noreturn]] void WordOutsideBlock(std::int32_t position);

// The word starting at position (1-based in the item block); moves position
// past its byte 0. Reading n words from position 1 gives items 1 .. n. (The
// comparison itself walks the block eight bytes at a time: lpp/similarity.cpp.)
inline std::span<const std::uint8_t> NextWord(const LoadedVocabulary& vocabulary,
                                              std::int32_t& position) {
  const std::size_t size = vocabulary.items.size();
  if (position < 1 || static_cast<std::size_t>(position) > size) WordOutsideBlock(position);
  const std::size_t start = static_cast<std::size_t>(position - 1);
  std::size_t end = start;
  while (end < size && vocabulary.items[end] != 0) ++end;
  position = static_cast<std::int32_t>(end) + 2;
  return {vocabulary.items.data() + start, end - start};
}
