/*
 * Steps a 32-bit generator and turns its state into draws, makes a seed from the clock, and fills
 * the table of normal deviates.
 */
#include "sim/random.h"

#include <cmath>

namespace {

constexpr std::uint32_t kMultiplier = 134775813;  // 08088405h

void Step(RandomGenerator& random) { random.state = random.state * kMultiplier + 1; }

}  // namespace

std::uint32_t SeedFromClock(const LocalTime& time) {
  std::uint32_t low = static_cast<std::uint32_t>(time.hour * 256 + time.minute);
  std::uint32_t high = static_cast<std::uint32_t>(time.second * 256 + time.hundredths);
  return low + 65536u * high;
}

std::uint16_t RandomBelow(RandomGenerator& random, std::uint16_t n) {
  Step(random);
  // The product needs 64 bits; its upper half is below n because the state is below 2^32. State
  // 943430692 with n = 1000 gives 219.
  return static_cast<std::uint16_t>((std::uint64_t{random.state} * n) >> 32);
}

double RandomReal(RandomGenerator& random) {
  Step(random);
  return static_cast<double>(random.state) / 4294967296.0;
}

void FillQuantiles(std::vector<double>& quantiles, int items) {
  constexpr double c0 = 2.515517, c1 = 0.802853, c2 = 0.010328;
  constexpr double d1 = 1.432788, d2 = 0.189269, d3 = 0.001308;
  quantiles.assign(static_cast<std::size_t>(items) + 1, 0.0);
  for (int i = 1; i <= items; ++i) {
    double p = (i - 0.5) / items;
    // The formula serves tails up to 0.5, so the second half uses 1 - p and changes the sign.
    double q = p <= 0.5 ? p : 1 - p;
    double t = std::sqrt(std::log(1 / (q * q)));
    double x = t - (c0 + c1 * t + c2 * t * t) / (1 + d1 * t + d2 * t * t + d3 * t * t * t);
    quantiles[static_cast<std::size_t>(i)] = p <= 0.5 ? x : -x;
  }
}
