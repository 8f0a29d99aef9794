// The suite's arithmetic made explicit: whole numbers are 16-bit signed,
// sums and products that can outgrow 16 bits are formed in 32 bits, and a
// floating-point result becomes a whole number by rounding to the nearest,
// halves away from zero.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

// Two's complement wrap, as a 16-bit machine does.
std::int16_t WrapInt16(std::int32_t value);

[[noreturn]] void NotSixteenBits(std::int32_t value);
[[noreturn]] void NotThirtyTwoBits(double value);

// A value that cannot fit 16 bits here is our bug: stops loudly.
inline std::int16_t CheckedInt16(std::int32_t value) {
  if (value < -32768 || value > 32767) [[unlikely]] {
    NotSixteenBits(value);
  }
  return static_cast<std::int16_t>(value);
}

// The one rounding: 2.5 -> 3, -2.5 -> -3, on the exact value of the double.
// A value beyond 32 bits is our bug: stops loudly. Inline, and without a
// call of the library's round: the tree's stages round every cell.
inline std::int32_t RoundHalfAway(double value) {
  if (!(value > -4.0e18 && value < 4.0e18)) [[unlikely]] {
    NotThirtyTwoBits(value);  // also NaN
  }
  const auto whole = static_cast<std::int64_t>(value);  // toward zero
  // Exact: the whole part and the rest of a double share its bits.
  const double rest = value - static_cast<double>(whole);
  const std::int64_t rounded = whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
  if (rounded < -2147483648LL || rounded > 2147483647LL) [[unlikely]] {
    NotThirtyTwoBits(value);
  }
  return static_cast<std::int32_t>(rounded);
}

// The same rounding of a quotient of whole numbers, made in whole numbers:
// 7 / 2 -> 4, -7 / 2 -> -4, 5 / 3 -> 2. It gives what RoundHalfAway gives
// for the double quotient (no quotient of 32-bit numbers comes within a
// double's precision of a half without being one), at a fraction of the
// cost where the divisor is a constant. A zero divisor, or the one quotient
// beyond 32 bits (-2147483648 / -1), is our bug: stops loudly.
inline std::int32_t RoundHalfAway(std::int32_t numerator, std::int32_t divisor) {
  if (divisor == 0 || (divisor == -1 && numerator == -2147483647 - 1)) [[unlikely]] {
    NotThirtyTwoBits(static_cast<double>(numerator) / divisor);
  }
  const std::int32_t whole = numerator / divisor;  // toward zero
  const std::int32_t rest = numerator % divisor;   // of the numerator's sign
  // Half or more of the divisor left: one more away from zero, in the
  // direction of the exact quotient's sign (without a branch: the halves
  // come as often as not). In 64 bits for the largest divisors.
  const std::int64_t twiceRest = 2 * std::abs(static_cast<std::int64_t>(rest));
  const std::int32_t away = (numerator ^ divisor) < 0 ? -1 : 1;
  return whole + (twiceRest >= std::abs(static_cast<std::int64_t>(divisor)) ? away : 0);
}

// The value with one decimal, rounded half away from zero from the exact
// double (231.25 gives "231.3", where printf's "%.1f" would give 231.2).
std::string OneDecimal(double value);
