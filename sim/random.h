// The simulation's random generator and the normal quantiles that spread the
// retention rate between items.
//
// The generator is a 32-bit linear congruential one, S := S * 134775813 + 1
// (mod 2^32). Every result of a run follows from the seed and the exact
// order of the draws, so a fixed SEED gives identical files every time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine_figures.h"

struct RandomGenerator {
  std::uint32_t state = 0;
};

// (hours * 256 + minutes) + 65536 * (seconds * 256 + hundredths)
std::uint32_t SeedFromClock(const LocalTime& time);

// One step, then a number 0 .. n - 1 (1 <= n <= 65535) from the high bits.
std::uint16_t RandomBelow(RandomGenerator& random, std::uint16_t n);
// One step, then a number in [0, 1).
double RandomReal(RandomGenerator& random);

// quantiles[i], i = 1 .. items: the standard normal deviate exceeded with
// probability (i - 0.5) / items, positive for the first half of the items.
// Abramowitz and Stegun's rational approximation 26.2.23.
void FillQuantiles(std::vector<double>& quantiles, int items);
