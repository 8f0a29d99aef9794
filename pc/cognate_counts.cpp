#include "pc/cognate_counts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "common/arithmetic.h"
#include "common/item_lists.h"
#include "platform/characters.h"

namespace {

constexpr std::string_view kKindLine = "% (cognates per hundred)";
constexpr int kPercentWidth = 4;

// Group numbers are below this: a byte, or 256 and up for the marks of
// several bytes among 180, or the number of a word among 180.
constexpr int kGroupLimit = 256 + kMaxLanguages;
// Groups of up to so many lists count their pairs one by one.
constexpr std::int32_t kFewInGroup = 8;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

[[noreturn]] void OutsideGroups(int group) {
  std::fprintf(stderr, "internal error: cognate group %d beyond the groups of an item\n", group);
  std::abort();
}

[[noreturn]] void OutsideCounts(int i, int j) {
  std::fprintf(stderr, "internal error: count cell (%d, %d) outside the table\n", i, j);
  std::abort();
}

}  // namespace

CountMatrix::CountMatrix(std::int16_t listCount)
    : listCount(listCount), cells(static_cast<std::size_t>(kMaxLanguages) * kMaxLanguages, 0) {}

std::uint32_t& CountMatrix::Cell(int i, int j) {
  if (cells.empty() || i < 1 || j < 1 || i > kMaxLanguages || j > kMaxLanguages) OutsideCounts(i, j);
  return cells[static_cast<std::size_t>((i - 1) * kMaxLanguages + (j - 1))];
}

std::uint32_t CountMatrix::Cell(int i, int j) const {
  if (cells.empty() || i < 1 || j < 1 || i > kMaxLanguages || j > kMaxLanguages) OutsideCounts(i, j);
  return cells[static_cast<std::size_t>((i - 1) * kMaxLanguages + (j - 1))];
}

std::uint32_t Compared(const CountMatrix& counts, int i, int j) { return counts.Cell(j, i); }

std::uint32_t Cognate(const CountMatrix& counts, int i, int j) { return counts.Cell(i, j); }

ItemGroups GroupsOfCharacters(std::string_view marks) {
  ItemGroups groups;
  groups.reserve(marks.size());
  // A mark of one byte is its own group number; the marks of several bytes
  // (letters beyond ASCII, letters with combining marks) are numbered from
  // 256 on in the order they come.
  constexpr int kFirstLongerMark = 256;
  std::vector<std::string_view> longer;
  ForEachCharacter(marks, [&](std::string_view mark) {
    if (!HasCharacterForm(mark)) {
      groups.push_back(kNoForm);
    } else if (mark.size() == 1 && mark[0] == kLoneFormMark) {
      groups.push_back(kLoneForm);
    } else if (mark.size() == 1) {
      groups.push_back(static_cast<unsigned char>(mark[0]));
    } else {
      auto found = std::find(longer.begin(), longer.end(), mark);
      if (found == longer.end()) found = longer.insert(longer.end(), mark);
      groups.push_back(static_cast<std::int16_t>(kFirstLongerMark + (found - longer.begin())));
    }
  });
  return groups;
}

ItemGroups GroupsOfStrings(const std::vector<std::string>& words, int k) {
  std::unordered_map<std::string_view, std::int16_t> groupOf;
  ItemGroups groups;
  std::size_t marks = std::min(static_cast<std::size_t>(k < 0 ? 0 : k), words.size());
  groups.reserve(marks);
  for (std::size_t list = 0; list < marks; ++list) {
    const std::string& word = words[list];
    if (!HasStringForm(word)) {
      groups.push_back(kNoForm);
    } else if (word.size() == 1 && word[0] == kLoneFormMark) {
      groups.push_back(kLoneForm);
    } else {
      // At most 180 marks, so the group numbers fit.
      auto [entry, added] = groupOf.emplace(word, static_cast<std::int16_t>(groupOf.size()));
      groups.push_back(entry->second);
    }
  }
  return groups;
}

void CountGroups(CountMatrix& counts, const ItemGroups& groups, std::uint32_t times) {
  const int k = static_cast<int>(std::min(groups.size(), static_cast<std::size_t>(kMaxLanguages)));
  std::uint32_t* cells = counts.cells.data();

  // Compared(i, j) of the later lists i stand side by side in row j, so
  // every list with a form adds to one stretch of its row: the lists
  // without a form add 0.
  std::array<std::uint32_t, kMaxLanguages> formTimes{};
  for (int list = 0; list < k; ++list) {
    formTimes[At(list)] = groups[At(list)] == kNoForm ? 0 : times;
  }
  for (int j = 0; j < k; ++j) {
    if (formTimes[At(j)] == 0) continue;
    std::uint32_t* row = cells + j * kMaxLanguages;
    for (int i = j + 1; i < k; ++i) row[i] += formTimes[At(i)];
  }

  // Cognate pairs lie within one group: the lists are sorted by group
  // (counting sort, list order kept within a group) and every pair of one
  // group is counted in its cell (i, j), i the later list. A group of few
  // lists adds to its pairs' cells one by one; a larger one adds to the
  // stretch of row i from the group's first list on, 0 where a list is of
  // another group.
  std::array<std::int32_t, kGroupLimit + 1> start{};
  std::array<std::int32_t, kMaxLanguages> groupOf{};
  for (int list = 0; list < k; ++list) {
    const std::int16_t group = groups[At(list)];
    groupOf[At(list)] = group;
    if (group < 0) continue;
    if (group >= kGroupLimit) OutsideGroups(group);
    ++start[At(group + 1)];
  }
  for (int g = 0; g < kGroupLimit; ++g) start[At(g + 1)] += start[At(g)];
  const std::int32_t grouped = start[kGroupLimit];
  std::array<std::int32_t, kMaxLanguages> order{};
  for (int list = 0; list < k; ++list) {
    const std::int16_t group = groups[At(list)];
    if (group >= 0) order[At(start[At(group)]++)] = list;
  }
  for (std::int32_t first = 0; first < grouped;) {
    const std::int32_t group = groupOf[At(order[At(first)])];
    std::int32_t end = first + 1;
    while (end < grouped && groupOf[At(order[At(end)])] == group) ++end;
    const std::int32_t from = order[At(first)];
    for (std::int32_t a = first + 1; a < end; ++a) {
      const std::int32_t i = order[At(a)];
      std::uint32_t* row = cells + i * kMaxLanguages;
      if (end - first <= kFewInGroup) {
        for (std::int32_t b = first; b < a; ++b) row[order[At(b)]] += times;
      } else {
        for (std::int32_t j = from; j < i; ++j) row[j] += groupOf[At(j)] == group ? times : 0;
      }
    }
    first = end;
  }
}

void CountItemCharacters(CountMatrix& counts, std::string_view marks) {
  CountGroups(counts, GroupsOfCharacters(marks));
}

void CountItemStrings(CountMatrix& counts, const std::vector<std::string>& words, int k) {
  CountGroups(counts, GroupsOfStrings(words, k));
}

ItemSink CountInto(CountMatrix& counts) {
  return [&counts](const ItemGroups& groups) { CountGroups(counts, groups); };
}

std::int16_t CognatePercentage(const CountMatrix& counts, int i, int j) {
  std::uint32_t compared = Compared(counts, i, j);
  if (compared == 0) return 0;
  // Multiplied first, so that a true half such as 1 of 8 is exactly 12.5.
  double scaled = 100.0 * static_cast<double>(Cognate(counts, i, j));
  return CheckedInt16(RoundHalfAway(scaled / static_cast<double>(compared)));
}

PercentageMatrix CognatePercentages(const CountMatrix& counts) {
  PercentageMatrix matrix(counts.listCount, counts.listCount, kKindLine);
  for (int i = 2; i <= counts.listCount; ++i) {
    for (int j = 1; j < i; ++j) {
      matrix.Cell(i, j) = matrix.Cell(j, i) = CognatePercentage(counts, i, j);
    }
  }
  return matrix;
}

void WritePercentages(Outputs& outputs, const CountMatrix& counts, const LanguageNames& names,
                      const std::string& fileName) {
  WriteTriangular(outputs, CognatePercentages(counts), names, fileName,
                  LayoutOfWidth(kPercentWidth));
}
