// Drawing the items of a replicate: n items drawn from the n items of the
// data, with replacement, so that an item may be drawn several times or not
// at all. How often the data hold up a group of the tree over many such
// draws tells how firmly the data as a whole support it, rather than a few
// of their items.
//
// Every replicate draws from a generator of its own, seeded from the run's
// seed and the replicate's number alone, so a replicate draws the same items
// whichever thread computes it and whenever it does.
#pragma once

#include <cstdint>
#include <vector>

// Seeds are whole numbers 0 .. 4294967295.
inline constexpr std::uint64_t kLargestSeed = 4294967295;

// How many times each of the `items` items is drawn in replicate number
// `replicate` (1, 2, ...) of the run seeded `seed`; the counts add up to
// `items`.
std::vector<std::uint32_t> DrawItems(std::uint64_t seed, std::int32_t replicate, std::size_t items);
