#include "pc/cognate_counts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "common/arithmetic.h"
#include "common/item_lists.h"
#include "platform/characters.h"

namespace {

constexpr std::string_view kKindLine = "% (cognates per hundred)";
constexpr int kPercentWidth = 4;

// Group numbers are below this in an item of up to kFewLists lists: a byte,
// or 256 and up for the marks of several bytes among 180, or the number of a
// word among 180. An item of k lists names groups below 256 + k.
constexpr int kGroupLimit = 256 + kFewLists;
// Groups of up to so many lists count their pairs one by one.
constexpr std::int32_t kFewInGroup = 8;
// The items of many lists are counted so many at a time: one bit each of a
// 64-bit word.
constexpr std::size_t kItemsAtOnce = 64;
// The pairs of many lists are visited in squares of this side, so that the
// cells a square adds to stay in the cache.
constexpr int kSquare = 64;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

[[noreturn]] void OutsideGroups(int group) {
  std::fprintf(stderr, "internal error: cognate group %d beyond the groups of an item\n", group);
  std::abort();
}

[[noreturn]] void OutsideCounts(int i, int j) {
  std::fprintf(stderr, "internal error: count cell (%d, %d) outside the table\n", i, j);
  std::abort();
}

// Makes the table at least `lists` x `lists`, the counts kept in their cells.
void Widen(CountMatrix& counts, int lists) {
  if (lists <= counts.side) return;
  std::vector<std::uint32_t> wider(At(lists) * At(lists), 0);
  for (int i = 0; i < counts.side; ++i) {
    std::copy_n(counts.cells.begin() + static_cast<std::ptrdiff_t>(At(i) * At(counts.side)), counts.side,
                wider.begin() + static_cast<std::ptrdiff_t>(At(i) * At(lists)));
  }
  counts.cells.swap(wider);
  counts.side = lists;
}

// An item of up to kFewLists lists, counted at once.
void CountFewLists(CountMatrix& counts, const ItemGroups& groups, std::uint32_t times) {
  const int k = static_cast<int>(groups.size());
  const std::size_t side = At(counts.side);
  std::uint32_t* cells = counts.cells.data();

  // Compared(i, j) of the later lists i stand side by side in row j, so
  // every list with a form adds to one stretch of its row: the lists
  // without a form add 0.
  std::array<std::uint32_t, kFewLists> formTimes{};
  for (int list = 0; list < k; ++list) {
    formTimes[At(list)] = groups[At(list)] == kNoForm ? 0 : times;
  }
  for (int j = 0; j < k; ++j) {
    if (formTimes[At(j)] == 0) continue;
    std::uint32_t* row = cells + At(j) * side;
    for (int i = j + 1; i < k; ++i) row[i] += formTimes[At(i)];
  }

  // Cognate pairs lie within one group: the lists are sorted by group
  // (counting sort, list order kept within a group) and every pair of one
  // group is counted in its cell (i, j), i the later list. A group of few
  // lists adds to its pairs' cells one by one; a larger one adds to the
  // stretch of row i from the group's first list on, 0 where a list is of
  // another group.
  std::array<std::int32_t, kGroupLimit + 1> start{};
  std::array<std::int32_t, kFewLists> groupOf{};
  for (int list = 0; list < k; ++list) {
    const std::int16_t group = groups[At(list)];
    groupOf[At(list)] = group;
    if (group < 0) continue;
    if (group >= kGroupLimit) OutsideGroups(group);
    ++start[At(group + 1)];
  }
  for (int g = 0; g < kGroupLimit; ++g) start[At(g + 1)] += start[At(g)];
  const std::int32_t grouped = start[kGroupLimit];
  std::array<std::int32_t, kFewLists> order{};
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
      std::uint32_t* row = cells + At(i) * side;
      if (end - first <= kFewInGroup) {
        for (std::int32_t b = first; b < a; ++b) row[order[At(b)]] += times;
      } else {
        for (std::int32_t j = from; j < i; ++j) row[j] += groupOf[At(j)] == group ? times : 0;
      }
    }
    first = end;
  }
}

// Up to 64 items of many lists, counted together. Every list becomes a few
// 64-bit words, bit b of each standing for item b: whether the list has a
// form, whether its form is in a group, and the bits of its group's number
// (renumbered 0, 1, ... within each item). Two lists have a form on the items
// where both form words have the bit; they are cognate where both are in a
// group and every bit of their groups' numbers agrees. A count is the number
// of such bits, each bit weighed by how often its item is counted.
//
// Within 32 bits: a pair's cell grows by at most 64 x the largest weight
// of a call, as when those items were counted one by one.
void CountManyLists(CountMatrix& counts) {
  std::vector<ItemGroups>& items = counts.waiting.items;
  const std::vector<std::uint32_t>& times = counts.waiting.times;
  const std::size_t itemCount = items.size();
  int k = 0;
  for (const ItemGroups& groups : items) k = std::max(k, static_cast<int>(groups.size()));

  // The group numbers of each item, renumbered from 0 in the order they come.
  const int groupLimit = 256 + std::max(k, kFewLists);
  std::vector<std::int32_t> renumbered(At(groupLimit), -1);
  std::int32_t largest = 0;
  std::vector<std::vector<std::int32_t>> dense(itemCount);
  for (std::size_t b = 0; b < itemCount; ++b) {
    std::int32_t next = 0;
    dense[b].assign(items[b].size(), -1);
    for (std::size_t list = 0; list < items[b].size(); ++list) {
      const std::int16_t group = items[b][list];
      if (group < 0) continue;
      if (group >= groupLimit) OutsideGroups(group);
      std::int32_t& number = renumbered[At(group)];
      if (number < 0) number = next++;
      dense[b][list] = number;
    }
    for (std::size_t list = 0; list < items[b].size(); ++list) {
      if (items[b][list] >= 0) renumbered[At(items[b][list])] = -1;
    }
    largest = std::max(largest, next - 1);
  }
  const int groupBits = std::bit_width(static_cast<std::uint32_t>(largest));
  const std::size_t words = At(2 + groupBits);  // form, in a group, the group's bits
  std::vector<std::uint64_t> lists(At(k) * words, 0);
  for (std::size_t b = 0; b < itemCount; ++b) {
    const std::uint64_t bit = std::uint64_t{1} << b;
    for (std::size_t list = 0; list < items[b].size(); ++list) {
      if (items[b][list] == kNoForm) continue;
      std::uint64_t* word = &lists[list * words];
      word[0] |= bit;
      if (items[b][list] < 0) continue;
      word[1] |= bit;
      for (int p = 0; p < groupBits; ++p) {
        if (((dense[b][list] >> p) & 1) != 0) word[2 + p] |= bit;
      }
    }
  }

  // The weights, bit by bit: weight[t] holds the items whose weight has bit t.
  const std::uint32_t heaviest = *std::max_element(times.begin(), times.end());
  const bool once = heaviest == 1;  // no item waits that is counted 0 times
  std::vector<std::uint64_t> weight(At(std::bit_width(heaviest)), 0);
  for (std::size_t b = 0; b < itemCount; ++b) {
    for (std::size_t t = 0; t < weight.size(); ++t) {
      if (((times[b] >> t) & 1) != 0) weight[t] |= std::uint64_t{1} << b;
    }
  }
  auto weighed = [&](std::uint64_t bits) -> std::uint32_t {
    if (once) return static_cast<std::uint32_t>(std::popcount(bits));
    std::uint32_t sum = 0;
    for (std::size_t t = 0; t < weight.size(); ++t) {
      sum += static_cast<std::uint32_t>(std::popcount(bits & weight[t])) << t;
    }
    return sum;
  };

  const std::size_t side = At(counts.side);
  std::uint32_t* cells = counts.cells.data();
  for (int firstI = 0; firstI < k; firstI += kSquare) {
    const int endI = std::min(firstI + kSquare, k);
    for (int firstJ = 0; firstJ <= firstI; firstJ += kSquare) {
      for (int i = std::max(firstI, 1); i < endI; ++i) {
        const std::uint64_t* a = &lists[At(i) * words];
        std::uint32_t* row = cells + At(i) * side;
        const int endJ = std::min(firstJ + kSquare, i);
        for (int j = firstJ; j < endJ; ++j) {
          const std::uint64_t* c = &lists[At(j) * words];
          std::uint64_t cognate = a[1] & c[1];
          for (std::size_t p = 2; p < words; ++p) cognate &= ~(a[p] ^ c[p]);
          cells[At(j) * side + At(i)] += weighed(a[0] & c[0]);
          row[j] += weighed(cognate);
        }
      }
    }
  }
  items.clear();
  counts.waiting.times.clear();
}

}  // namespace

CountMatrix::CountMatrix(std::int16_t listCount) : listCount(listCount) {
  Widen(*this, std::max<int>(listCount, 0));
}

std::uint32_t& CountMatrix::Cell(int i, int j) {
  if (cells.empty() || !waiting.items.empty() || i < 1 || j < 1 || i > side || j > side) {
    OutsideCounts(i, j);
  }
  return cells[At(i - 1) * At(side) + At(j - 1)];
}

std::uint32_t CountMatrix::Cell(int i, int j) const {
  if (cells.empty() || !waiting.items.empty() || i < 1 || j < 1 || i > side || j > side) {
    OutsideCounts(i, j);
  }
  return cells[At(i - 1) * At(side) + At(j - 1)];
}

void Settle(CountMatrix& counts) {
  if (!counts.waiting.items.empty()) CountManyLists(counts);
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
      // At most 10,000 marks, so the group numbers fit 16 bits.
      auto [entry, added] = groupOf.emplace(word, static_cast<std::int16_t>(groupOf.size()));
      groups.push_back(entry->second);
    }
  }
  return groups;
}

void CountGroups(CountMatrix& counts, const ItemGroups& groups, std::uint32_t times) {
  const int k = std::min(static_cast<int>(groups.size()), kMaxLanguages);
  Widen(counts, k);
  if (k <= kFewLists) {
    CountFewLists(counts, groups, times);
    return;
  }
  if (times == 0) return;
  counts.waiting.items.emplace_back(groups.begin(), groups.begin() + k);
  counts.waiting.times.push_back(times);
  if (counts.waiting.items.size() == kItemsAtOnce) CountManyLists(counts);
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
