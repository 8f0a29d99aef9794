#include "boot/resampling.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(DrawItems, NItemsWithReplacementTheSameForTheSameSeedAndReplicate) {
  const std::vector<std::uint32_t> draw = DrawItems(7, 1, 313);
  EXPECT_EQ(std::accumulate(draw.begin(), draw.end(), 0u), 313u);
  EXPECT_EQ(DrawItems(7, 1, 313), draw);
  EXPECT_NE(DrawItems(7, 2, 313), draw);
  EXPECT_NE(DrawItems(8, 1, 313), draw);
  // The generator's high and low halves come from the seed and the number:
  // seed 1 replicate 0 is not seed 0 replicate 1 << 32.
  EXPECT_NE(DrawItems(0, 1, 313), DrawItems(1, 1, 313));
  EXPECT_EQ(DrawItems(kLargestSeed, 100000, 10).size(), 10u);
  // A run repeats on another machine and with a later build: the draws of
  // seed 7 are fixed.
  EXPECT_EQ(DrawItems(7, 1, 10), (std::vector<std::uint32_t>{0, 0, 1, 3, 1, 0, 2, 1, 1, 1}));
}

// Every item equally likely: each is drawn about once a replicate, and a
// share 1/e of the items is left out of a replicate.
TEST(DrawItems, EveryItemAsLikely) {
  constexpr std::size_t kItems = 1000;
  constexpr int kReplicates = 400;
  std::vector<std::uint32_t> total(kItems, 0);
  std::size_t leftOut = 0;
  for (int r = 1; r <= kReplicates; ++r) {
    const std::vector<std::uint32_t> draw = DrawItems(20240611, r, kItems);
    for (std::size_t k = 0; k < kItems; ++k) {
      total[k] += draw[k];
      if (draw[k] == 0) ++leftOut;
    }
  }
  EXPECT_NEAR(static_cast<double>(leftOut) / (kItems * kReplicates), 0.3677, 0.005);
  // The first and the last item are drawn as often as the others.
  for (std::size_t k : {std::size_t{0}, kItems - 1, kItems / 2}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(total[k], kReplicates, 80);
  }
  std::uint32_t fewest = *std::min_element(total.begin(), total.end());
  EXPECT_GT(fewest, 300u);
}
