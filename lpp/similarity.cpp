#include "lpp/similarity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/arithmetic.h"

namespace {

// The contingency table of one comparison. Counts are 32-bit: long words over
// many items can pair one two codes more than 32,767 times, and a 16-bit count
// would wrap.
struct Table {
  std::array<std::int32_t, kTableSide * kTableSide> cells;
  std::int32_t& At(int x, int y) { return cells[static_cast<std::size_t>(x * kTableSide + y)]; }
};

static_assert(sizeof(Table) + 2 * sizeof(std::array<std::int32_t, kTableSide>) == kComparisonBytes);

}  // namespace

double Similarity(const LoadedVocabulary& a, const LoadedVocabulary& b, std::int16_t n) {
  const int rowCodes = a.codeCount;
  const int columnCodes = b.codeCount;
  Table table;
  for (int x = 1; x <= rowCodes; ++x) {
    for (int y = 1; y <= columnCodes; ++y) table.At(x, y) = 0;
  }

  std::int32_t positionA = 1;
  std::int32_t positionB = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::span<const std::uint8_t> wordA = NextWord(a, positionA);
    const std::span<const std::uint8_t> wordB = NextWord(b, positionB);
    if (wordA.empty() || wordB.empty() || wordA[0] == kMissingMarker ||
        wordB[0] == kMissingMarker) {
      continue;
    }
    for (std::uint8_t x : wordA) {
      std::int32_t* row = &table.At(x, 0);
      for (std::uint8_t y : wordB) ++row[y];
    }
  }

  std::array<std::int32_t, kTableSide> rowTotals{};
  std::array<std::int32_t, kTableSide> columnTotals{};
  std::int32_t total = 0;
  for (int x = 1; x <= rowCodes; ++x) {
    for (int y = 1; y <= columnCodes; ++y) {
      const std::int32_t count = table.At(x, y);
      rowTotals[static_cast<std::size_t>(x)] += count;
      columnTotals[static_cast<std::size_t>(y)] += count;
    }
    total += rowTotals[static_cast<std::size_t>(x)];
  }
  if (total == 0) return 0.0;

  double sum = 0.0;
  std::int32_t kept = total;  // N less the counts of the cells left out
  for (int x = 1; x <= rowCodes; ++x) {
    const std::int32_t rowTotal = rowTotals[static_cast<std::size_t>(x)];
    if (rowTotal <= 0) continue;
    for (int y = 1; y <= columnCodes; ++y) {
      const std::int32_t columnTotal = columnTotals[static_cast<std::size_t>(y)];
      if (columnTotal <= 0) continue;
      const std::int32_t observed = table.At(x, y);
      // The count expected if the symbols of the two languages were independent.
      const double expected = (static_cast<double>(rowTotal) / static_cast<double>(total)) *
                              static_cast<double>(columnTotal);
      if (expected < 5.0) {
        kept -= observed;
      } else {
        const double difference = static_cast<double>(observed) - expected;
        sum += difference * difference / expected;
      }
    }
  }
  if (kept <= 0) return 0.0;
  return std::sqrt(sum / static_cast<double>(kept));
}

std::int16_t SimilarityValue(const LoadedVocabulary& a, const LoadedVocabulary& b, std::int16_t n) {
  constexpr double kLargestValue = std::numeric_limits<std::int16_t>::max();
  return CheckedInt16(RoundHalfAway(std::min(100.0 * Similarity(a, b, n), kLargestValue)));
}
