// The suite's arithmetic made explicit: whole numbers are 16-bit signed,
// sums and products that can outgrow 16 bits are formed in 32 bits, and a
// floating-point result becomes a whole number by rounding to the nearest,
// halves away from zero.
#pragma once

#include <cstdint>
#include <string>

// Two's complement wrap, as a 16-bit machine does.
std::int16_t WrapInt16(std::int32_t value);

// A value that cannot fit 16 bits here is our bug: stops loudly.
std::int16_t CheckedInt16(std::int32_t value);

// The one rounding: 2.5 -> 3, -2.5 -> -3, on the exact value of the double.
// A value beyond 32 bits is our bug: stops loudly.
std::int32_t RoundHalfAway(double value);

// The value with one decimal, rounded half away from zero from the exact
// double (231.25 gives "231.3", where printf's "%.1f" would give 231.2).
std::string OneDecimal(double value);
