/*
 * Pins the generator, the clock seed and the quantiles to known numbers, since a changed draw
 * would change the files of a run with a fixed seed.
 */
#include "sim/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomGenerator, FirstValuesOfAKnownSeed) {
  // S := S * 134775813 + 1 from 7: 943430692, 3603733685, 1081369482
  RandomGenerator random{7};
  EXPECT_EQ(RandomBelow(random, 1000), 219);
  EXPECT_EQ(random.state, 943430692u);
  EXPECT_DOUBLE_EQ(RandomReal(random), 3603733685.0 / 4294967296.0);
  EXPECT_EQ(RandomBelow(random, 1000), 251);

  RandomGenerator wrapped{0xFFFFFFFFu};  // SEED=-1
  // The state FFFFFFFFh counts as -1, so the step gives 1 - 134775813, which is 4160191484 modulo
  // 2^32.
  EXPECT_EQ(RandomBelow(wrapped, 65535), 63478);
  EXPECT_EQ(wrapped.state, 4160191484u);
}

TEST(RandomGenerator, ClockSeedPacksTheTime) {
  EXPECT_EQ(SeedFromClock(LocalTime{13, 45, 30, 27}), (13u * 256 + 45) + 65536u * (30 * 256 + 27));
  EXPECT_EQ(SeedFromClock(LocalTime{23, 59, 59, 99}), 0x3B63173Bu);
}

TEST(FillQuantiles, NormalDeviatesFromTheRationalApproximation) {
  std::vector<double> quantiles;
  FillQuantiles(quantiles, 40);
  ASSERT_EQ(quantiles.size(), 41u);
  EXPECT_NEAR(quantiles[1], 2.241844866110518, 1e-12);  // exceeded with p = 0.0125
  // Items 20 and 21 lie on either side of the middle, p = 0.4875 and 0.5125, and must mirror each
  // other.
  EXPECT_NEAR(quantiles[20], 0.03125103437369692, 1e-12);
  EXPECT_NEAR(quantiles[21], -0.03125103437369692, 1e-12);
  EXPECT_NEAR(quantiles[40], -2.2418448661105197, 1e-12);
  EXPECT_NEAR(quantiles[1], 2.2414, 5e-4);  // the true deviate, within the approximation's error
}

}  // namespace
