#include "common/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.5, 3},                  // nearbyint rounds half to even: 2
      {-2.5, -3},                // floor(x + 0.5) gives -2
      {0.49999999999999994, 0},  // x + 0.5 rounds up to 1.0 before the cut
      {111.5, 112},
      {-111.5, -112},
      {32767.5, 32768},          // the answer need not fit 16 bits
      {12.5, 13},
      {-0.49999999999999994, 0},
      {-0.5, -1},
      {1000000000.5, 1000000001},
      {2147483647.4, 2147483647},   // the ends of 32 bits
      {-2147483648.4, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfAway(c.value), c.expected);
  }
  // a * c / b keeps a true half exact: 29 of 200 is 14.5
  EXPECT_EQ(RoundHalfAway(29.0 * 100 / 200), 15);
}

TEST(RoundHalfAway, BeyondThirtyTwoBitsStopsLoudly) {
  EXPECT_DEATH(RoundHalfAway(2147483647.5), "does not fit 32 bits");
  EXPECT_DEATH(RoundHalfAway(-2147483648.5), "does not fit 32 bits");
  EXPECT_DEATH(RoundHalfAway(1e300), "does not fit 32 bits");
  EXPECT_DEATH(RoundHalfAway(std::nan("")), "does not fit 32 bits");
}

// The quotient of whole numbers rounds as its double does: on a grid of
// numerators and divisors of both signs, and at the ends of 32 bits.
TEST(RoundHalfAway, QuotientsOfWholeNumbersAsTheirDoubles) {
  const std::int32_t numerators[] = {0, 1, 2, 3, 5, 7, 9, 99, 100, 101,
                                     1000000001, 2147483647, -2147483647 - 1};
  const std::int32_t divisors[] = {1, 2, 3, 4, 7, 10, 179, 2147483647, -2147483647 - 1};
  for (const std::int32_t numerator : numerators) {
    for (const std::int32_t divisor : divisors) {
      for (const std::int32_t sign : {1, -1}) {
        if (sign < 0 && numerator == -2147483647 - 1) continue;
        const std::int32_t n = sign * numerator;
        SCOPED_TRACE(testing::Message() << n << " / " << divisor);
        EXPECT_EQ(RoundHalfAway(n, divisor), RoundHalfAway(static_cast<double>(n) / divisor));
        // -2147483648 / -1 is the one quotient beyond 32 bits (below).
        if (divisor != -2147483647 - 1 && !(divisor == 1 && n == -2147483647 - 1)) {
          EXPECT_EQ(RoundHalfAway(n, -divisor), RoundHalfAway(static_cast<double>(n) / -divisor));
        }
      }
    }
  }
  EXPECT_EQ(RoundHalfAway(7, 2), 4);
  EXPECT_EQ(RoundHalfAway(-7, 2), -4);
  EXPECT_EQ(RoundHalfAway(5, -2), -3);
  EXPECT_EQ(RoundHalfAway(-5, 3), -2);  // -1.67
  EXPECT_EQ(RoundHalfAway(4, 3), 1);    // 1.33
  EXPECT_DEATH(RoundHalfAway(1, 0), "does not fit 32 bits");
  EXPECT_DEATH(RoundHalfAway(-2147483647 - 1, -1), "does not fit 32 bits");
}

TEST(WrapInt16, TwosComplement) {
  EXPECT_EQ(WrapInt16(32768), -32768);
  EXPECT_EQ(WrapInt16(65535), -1);
  EXPECT_EQ(WrapInt16(-32769), 32767);
  EXPECT_EQ(WrapInt16(123), 123);
  EXPECT_EQ(CheckedInt16(-32768), -32768);
}

TEST(OneDecimal, RoundsTheExactDoubleHalfAway) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {231.25, "231.3"},  // exact half: printf gives 231.2
      {0.05, "0.1"},      // 0.05 is slightly above a half in binary
      {0.15, "0.1"},      // 0.15 is slightly below
      {-2.25, "-2.3"},
      {99.95, "100.0"},   // 99.9500000000000028... in binary
      {9.96, "10.0"},
      {0.0, "0.0"},
      {-0.04, "0.0"},
      {1000.0, "1000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OneDecimal(c.value), c.expected);
  }
}
