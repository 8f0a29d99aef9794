// Counting cognates item by item, and the cognate percentages.
//
// For every pair of lists j < i the run counts the items on which both lists
// have a form (Compared) and, of those, the items on which their forms are
// cognate (Cognate). Both live in one square table: Compared(i, j) above
// the diagonal in cell (j, i), Cognate(i, j) below it in cell (i, j). The
// table is sized by the study: listCount x listCount cells, or as many as the
// lists of the items counted. The counters keep counting across all files of
// a series.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"
#include "common/study_size.h"

using ItemGroups = std::vector<std::int16_t>;

struct CountMatrix {
  // Every count 0, the cells of all listCount x listCount pairs there from
  // the start.
  explicit CountMatrix(std::int16_t listCount = 0);

  std::int16_t listCount = 0;
  // cell (i, j), 1 <= i, j <= side, at index (i - 1) * side + (j - 1); side
  // is listCount, or the lists of the largest item counted when that is
  // more. The counters are 32-bit: a plain series has no limit on its items,
  // and a 16-bit counter would wrap past 65535 into percentages above 100.
  // The items of a study of more lists than kFewLists wait in `waiting` and
  // are counted 64 at a time: the cells are whole after Settle.
  int side = 0;
  std::vector<std::uint32_t> cells;

  // Checked access: outside 1 .. side, or while items wait, stops loudly.
  std::uint32_t& Cell(int i, int j);
  std::uint32_t Cell(int i, int j) const;

  struct Waiting {
    std::vector<ItemGroups> items;
    std::vector<std::uint32_t> times;
  };
  Waiting waiting;
};

// Up to so many lists an item is counted at once, pair by pair of lists.
inline constexpr int kFewLists = 180;

// Counts the items that wait; the cells are then whole.
void Settle(CountMatrix& counts);

// For j < i.
std::uint32_t Compared(const CountMatrix& counts, int i, int j);
std::uint32_t Cognate(const CountMatrix& counts, int i, int j);

// One item as it is counted (ItemGroups): for lists 1 .. k in list order (k
// at most 10,000), the cognate group the list's mark names (0 .. 255 + k, at
// least 0 .. 435), or kNoForm, or kLoneForm for a form cognate with no other.
// Two lists are cognate for the item when they name the same group.
inline constexpr std::int16_t kNoForm = -1;
inline constexpr std::int16_t kLoneForm = -2;

// The groups of one item's marks, lists 1 .. k in list order; with
// characters, a mark a character (platform/characters.h), so "ä" and "ɔ̃" are
// one mark each. A list has no form for "*" (and, with characters, for a
// blank or a TAB); "-" is a form that is never cognate, not even with another
// "-".
ItemGroups GroupsOfCharacters(std::string_view marks);
ItemGroups GroupsOfStrings(const std::vector<std::string>& words, int k);

// Counts one item `times` times over: every pair of lists that both have a
// form is compared that many more times, and cognate that many more times
// when they name the same group.
void CountGroups(CountMatrix& counts, const ItemGroups& groups, std::uint32_t times = 1);
void CountItemCharacters(CountMatrix& counts, std::string_view marks);
void CountItemStrings(CountMatrix& counts, const std::vector<std::string>& words, int k);

// Where the readers of a series hand every item they have read: the
// cognate percentage program counts it at once (CountInto); a run that
// draws samples of the items keeps them.
using ItemSink = std::function<void(const ItemGroups& groups)>;
ItemSink CountInto(CountMatrix& counts);

// 100 * Cognate / Compared rounded half away from zero, 0 for a pair never
// compared.
std::int16_t CognatePercentage(const CountMatrix& counts, int i, int j);

// The percentages of lists 1 .. listCount, kind line "% (cognates per hundred)".
PercentageMatrix CognatePercentages(const CountMatrix& counts);

// Writes them as a percentage matrix file, 4 characters a value.
void WritePercentages(Outputs& outputs, const CountMatrix& counts, const LanguageNames& names,
                      const std::string& fileName);
