// The replicates of a support run: for each, n items drawn from the n items
// of the marked series, the cognate percentages of the drawn items (an item
// drawn twice counts twice), and from them the tree of the tree program and
// the neighbour-joining tree, all in memory. What is kept of a replicate is
// which groups of the whole data's trees it holds; with the network, also
// which splits of the whole data's NeighborNet its own NeighborNet holds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "boot/language_sets.h"
#include "common/percentage_matrix.h"
#include "pc/cognate_counts.h"
#include "tree/dating.h"
#include "tree/reconstruction.h"

// The items of a marked series as they were read, in order.
struct MarkedItems {
  std::int16_t lists = 0;
  std::vector<ItemGroups> items;
};

// The cognate percentages of the items, each counted as many times as
// `times` says (all of them once: the percentages of the series).
PercentageMatrix PercentagesOfDraw(const MarkedItems& items, const std::vector<std::uint32_t>& times);

// The groups whose support is counted, and how many replicates held each.
struct Support {
  std::vector<LanguageSet> groups;     // of the tree program's tree
  std::vector<LanguageSet> divisions;  // of the neighbour-joining tree
  std::int32_t replicates = 0;
  std::vector<std::int32_t> groupsHeld;     // replicates holding groups[k]
  std::vector<std::int32_t> divisionsHeld;  // replicates holding divisions[k]
  // When the run dates the tree: the branchings of the whole data's tree,
  // dated in every replicate from the replicate's distances by the same
  // request (a fitted rate fitted again); dates[k][r - 1] is the date of
  // branching k in replicate r, NaN where it has none.
  std::optional<DatingRequest> dating;
  std::vector<Sides> datedSides;
  std::vector<std::vector<float>> dates;
  // With the network (--network): the splits of the whole data's NeighborNet,
  // each as its side without language 1, and how many replicates hold each
  // (a replicate holds a split when its own NeighborNet has that very split
  // with a positive weight).
  bool network = false;
  std::vector<LanguageSet> splits;
  std::vector<std::int32_t> splitsHeld;
};

// What one replicate holds: its trees' groups and divisions, and what the
// run asks besides (`asked`: its dating and its network).
struct ReplicateTrees {
  std::vector<LanguageSet> groups;
  std::vector<LanguageSet> divisions;
  std::vector<float> dates;         // of support.datedSides, when the run dates them
  std::vector<LanguageSet> splits;  // of its NeighborNet, when the run asks for the network
};
ReplicateTrees TreesOfReplicate(const MarkedItems& items, std::uint64_t seed, std::int32_t replicate,
                                const Support* asked = nullptr);

// Replicates 1 .. support.replicates of the run seeded `seed`, on `threads`
// threads; fills groupsHeld and divisionsHeld (and splitsHeld), which are the same whatever
// the number of threads. progress hears, on the calling thread, every
// number of replicates done in turn, 1 .. support.replicates, so that a
// listener waiting for one count hears it as it is reached.
void CountSupport(const MarkedItems& items, std::uint64_t seed, int threads,
                  const std::function<void(std::int32_t done)>& progress, Support& support);

// Replicates first .. last of the run, numbered as in the whole run, as
// CountSupport counts them: groupsHeld and divisionsHeld (and splitsHeld) hold how many of
// these replicates held each group (support.replicates stays the run's
// number), dates[k][r - first] is the date of branching k in replicate r,
// and progress hears 1 .. last - first + 1. Every replicate draws
// from a generator of its own (boot/resampling.h), so the counts of
// replicates 1 .. a and a + 1 .. n add up to those of 1 .. n: a run can be
// shared among machines.
void CountReplicates(const MarkedItems& items, std::uint64_t seed, std::int32_t first, std::int32_t last,
                     int threads, const std::function<void(std::int32_t done)>& progress, Support& support);

// The share of the replicates that held a group, in whole percent rounded
// half away from zero.
std::int32_t SupportPercent(std::int32_t held, std::int32_t replicates);
