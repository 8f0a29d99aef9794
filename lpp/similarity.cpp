#include "lpp/similarity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/arithmetic.h"

namespace {

// Eight columns after the codes' that take the counts of the slots a word
// of fewer than eight symbols does not fill, so that pairing a symbol with
// a short word is always eight counts and no test of the word's length.
// They are never read.
constexpr int kSpareColumns = 8;
constexpr int kRowLength = kTableSide + kSpareColumns;

// The contingency table of one comparison. Counts are 32-bit: long words over
// many items can pair one two codes more than 32,767 times, and a 16-bit count
// would wrap.
struct Table {
  std::array<std::int32_t, kTableSide * kRowLength> cells;
  std::int32_t* Row(int x) { return &cells[static_cast<std::size_t>(x * kRowLength)]; }
  std::int32_t& At(int x, int y) { return Row(x)[y]; }
};

static_assert(sizeof(Table) + 2 * sizeof(std::array<std::int32_t, kTableSide>) == kComparisonBytes);

constexpr std::uint64_t kLowBits = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
// Byte i is the spare column of slot i.
constexpr std::uint64_t kSpareSlots = 0x81807F7E7D7C7B7A;
static_assert((kSpareSlots & 0xFF) == kTableSide);

// The words of an item block one after another, found eight bytes at a
// time: the byte 0 that ends a word is found without a loop over its bytes.
class WordCursor {
 public:
  explicit WordCursor(const std::vector<std::uint8_t>& items) : items_(items) {}

  // Moves to the next word; a block of fewer words than items is our bug.
  void Next() {
    start_ = next_;
    if (start_ >= items_.size()) WordOutsideBlock(static_cast<std::int32_t>(start_) + 1);
    bytes_ = EightBytes(start_);
    const std::uint64_t zeros = (bytes_ - kLowBits) & ~bytes_ & kHighBits;
    if (zeros != 0) {
      // The lowest flagged byte is the first byte 0.
      length_ = static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    } else {
      length_ = 8;
      while (start_ + length_ < items_.size() && items_[start_ + length_] != 0) ++length_;
    }
    next_ = start_ + length_ + 1;
  }

  std::size_t Length() const { return length_; }
  const std::uint8_t* Codes() const { return items_.data() + start_; }
  bool Missing() const { return length_ == 0 || Codes()[0] == kMissingMarker; }
  // For a word of fewer than eight symbols: its codes, then the spare
  // columns of the slots it leaves empty, one a byte.
  std::uint64_t Slots() const {
    if (length_ == 0) return kSpareSlots;
    const std::uint64_t word = ~std::uint64_t{0} >> (64 - 8 * length_);
    return (bytes_ & word) | (kSpareSlots & ~word);
  }

 private:
  // The bytes from `start` on, byte i of the block in byte i of the number;
  // beyond the block's end, 0.
  std::uint64_t EightBytes(std::size_t start) const {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, items_.data() + start, std::min<std::size_t>(8, items_.size() - start));
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    return bytes;
  }

  const std::vector<std::uint8_t>& items_;
  std::size_t start_ = 0;
  std::size_t next_ = 0;
  std::size_t length_ = 0;
  std::uint64_t bytes_ = 0;
};

// Adds 1 to T(x, y) for every symbol x of word a and every symbol y of
// word b.
void CountPairs(Table& table, const WordCursor& a, const WordCursor& b) {
  const std::uint8_t* codesA = a.Codes();
  if (b.Length() < 8) {
    const std::uint64_t slots = b.Slots();
    for (std::size_t p = 0; p < a.Length(); ++p) {
      std::int32_t* row = table.Row(codesA[p]);
      for (int slot = 0; slot < 8; ++slot) ++row[(slots >> (8 * slot)) & 0xFF];
    }
    return;
  }
  const std::uint8_t* codesB = b.Codes();
  for (std::size_t p = 0; p < a.Length(); ++p) {
    std::int32_t* row = table.Row(codesA[p]);
    for (std::size_t q = 0; q < b.Length(); ++q) ++row[codesB[q]];
  }
}

}  // namespace

double Similarity(const LoadedVocabulary& a, const LoadedVocabulary& b, std::int16_t n) {
  const int rowCodes = a.codeCount;
  const int columnCodes = b.codeCount;
  Table table;
  for (int x = 1; x <= rowCodes; ++x) {
    std::fill_n(table.Row(x) + 1, columnCodes, 0);
    std::fill_n(table.Row(x) + kTableSide, kSpareColumns, 0);
  }

  WordCursor wordA(a.items);
  WordCursor wordB(b.items);
  for (std::int32_t k = 1; k <= n; ++k) {
    wordA.Next();
    wordB.Next();
    if (wordA.Missing() || wordB.Missing()) continue;
    CountPairs(table, wordA, wordB);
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
