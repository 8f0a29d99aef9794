#include "boot/resampling.h"

#include <random>

namespace {

// splitmix64's finaliser: spreads the bits of a number over all 64, so
// that seeds that differ in one bit start generators that share nothing.
std::uint64_t Mixed(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15u;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

// A whole number 0 .. bound - 1, every one equally likely: the draws at
// the top of the generator's range that would favour the small numbers are
// drawn again. The standard library's distributions differ from one library
// to the next, so the run would not repeat elsewhere.
std::uint64_t Below(std::mt19937_64& generator, std::uint64_t bound) {
  const std::uint64_t unfavoured = (0 - bound) % bound;  // 2^64 mod bound
  for (;;) {
    const std::uint64_t draw = generator();
    if (draw >= unfavoured) return draw % bound;
  }
}

}  // namespace

std::vector<std::uint32_t> DrawItems(std::uint64_t seed, std::int32_t replicate, std::size_t items) {
  // The seed fills the high 32 bits, the replicate's number the low ones:
  // no two replicates of any two runs share a generator.
  std::mt19937_64 generator(Mixed((seed << 32) | static_cast<std::uint32_t>(replicate)));
  std::vector<std::uint32_t> times(items, 0);
  for (std::size_t k = 0; k < items; ++k) ++times[Below(generator, items)];
  return times;
}
