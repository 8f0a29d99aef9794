/*
 * Measures how often the groups of the whole data's trees come back when the items are drawn anew.
 * CountReplicates starts worker threads that take replicate numbers from a shared counter, build
 * each replicate's trees with TreesOfReplicate and tally them against the sets in Support. Counts
 * stay private to a thread until it runs out of numbers, then are added under the mutex, while the
 * calling thread reports progress. The sets and the dating request in Support must be filled in
 * beforehand, and the held counts are complete only on return.
 */
#include "boot/replicates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "boot/resampling.h"
#include "common/arithmetic.h"
#include "net/neighbor_net.h"

namespace {

// Adds one to held[k] for every set of `wanted` that `present` holds.
void Tally(const std::vector<LanguageSet>& wanted, const std::vector<LanguageSet>& present,
           std::vector<std::int32_t>& held) {
  // The hash set makes each lookup independent of the number of sets present, and a set that
  // occurs twice in one replicate still counts once.
  const std::unordered_set<LanguageSet> found(present.begin(), present.end());
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    if (found.count(wanted[k]) > 0) ++held[k];
  }
}

}  // namespace

PercentageMatrix PercentagesOfDraw(const MarkedItems& items, const std::vector<std::uint32_t>& times) {
  CountMatrix counts(items.lists);
  for (std::size_t k = 0; k < items.items.size(); ++k) {
    // An item's number of draws serves as its weight: times {2, 0, 1} counts the first item twice
    // and leaves out the second. `times` needs an entry for each item.
    if (times[k] > 0) CountGroups(counts, items.items[k], times[k]);
  }
  Settle(counts);
  return CognatePercentages(counts);
}

// Both trees come from the same reconstruction: the groups from its paths, the divisions from its
// distances. Without `asked`, dates and splits stay empty.
ReplicateTrees TreesOfReplicate(const MarkedItems& items, std::uint64_t seed, std::int32_t replicate,
                                const Support* asked) {
  const PercentageMatrix percentages =
      PercentagesOfDraw(items, DrawItems(seed, replicate, items.items.size()));
  const Reconstruction tree = ReconstructShape(percentages);
  ReplicateTrees trees;
  trees.groups = GroupsOfTree(tree.groupPaths, items.lists);
  trees.divisions = DivisionsOfJoinedTree(NeighbourJoin(tree.distances));
  if (asked != nullptr && asked->dating) {
    // NaN is set first, so a branching without a date keeps it even when others in the replicate
    // are dated.
    trees.dates.assign(asked->datedSides.size(), NAN);
    // A replicate whose calibrations give no rate has no dates.
    std::string refusal;
    if (const std::optional<Dates> dates =
            DateBranchings(asked->datedSides, tree.distances, *asked->dating, refusal)) {
      for (std::size_t k = 0; k < dates->years.size(); ++k) {
        if (dates->years[k]) trees.dates[k] = static_cast<float>(*dates->years[k]);
      }
    }
  }
  // On one thread: the replicates already share the cores.
  if (asked != nullptr && asked->network) trees.splits = SplitsOfNetwork(NeighborNet(DistanceTable(tree.distances)));
  return trees;
}

void CountSupport(const MarkedItems& items, std::uint64_t seed, int threads,
                  const std::function<void(std::int32_t done)>& progress, Support& support) {
  CountReplicates(items, seed, 1, support.replicates, threads, progress, support);
}

void CountReplicates(const MarkedItems& items, std::uint64_t seed, std::int32_t first, std::int32_t last,
                     int threads, const std::function<void(std::int32_t done)>& progress, Support& support) {
  // Both ends count: 5 to 8 is 4 replicates.
  const std::int32_t replicates = last - first + 1;
  // Earlier results are discarded here, and the vectors get their full size before any thread
  // starts, so the workers never resize them.
  support.groupsHeld.assign(support.groups.size(), 0);
  support.divisionsHeld.assign(support.divisions.size(), 0);
  support.splitsHeld.assign(support.splits.size(), 0);
  // Without dating the inner vectors are empty; the replicates then return no dates either, so
  // nothing is written to them.
  support.dates.assign(support.datedSides.size(),
                       std::vector<float>(support.dating ? static_cast<std::size_t>(replicates) : 0));

  std::atomic<std::int32_t> next{first};
  std::mutex mutex;
  std::condition_variable progressed;
  std::int32_t done = 0;
  // Each thread counts on its own and adds its counts at the end; sums do
  // not depend on which thread counted which replicate.
  auto work = [&] {
    std::vector<std::int32_t> groupsHeld(support.groups.size(), 0);
    std::vector<std::int32_t> divisionsHeld(support.divisions.size(), 0);
    std::vector<std::int32_t> splitsHeld(support.splits.size(), 0);
    // The atomic increment hands each number to one thread only, and a thread that finishes early
    // simply takes the next. Each stops at its first number above `last`.
    for (std::int32_t r = next++; r <= last; r = next++) {
      const ReplicateTrees trees = TreesOfReplicate(items, seed, r, &support);
      Tally(support.groups, trees.groups, groupsHeld);
      Tally(support.divisions, trees.divisions, divisionsHeld);
      Tally(support.splits, trees.splits, splitsHeld);
      // Each replicate's own cells: no other thread writes them.
      for (std::size_t k = 0; k < trees.dates.size(); ++k) {
        support.dates[k][static_cast<std::size_t>(r - first)] = trees.dates[k];
      }
      // Taken only after the trees are built and tallied, so the threads wait for each other just
      // for the count.
      std::lock_guard<std::mutex> lock(mutex);
      ++done;
      progressed.notify_one();
    }
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t k = 0; k < groupsHeld.size(); ++k) support.groupsHeld[k] += groupsHeld[k];
    for (std::size_t k = 0; k < divisionsHeld.size(); ++k) support.divisionsHeld[k] += divisionsHeld[k];
    for (std::size_t k = 0; k < splitsHeld.size(); ++k) support.splitsHeld[k] += splitsHeld[k];
  };

  // Joined when they go out of scope, also when progress raises.
  std::vector<std::jthread> workers;
  // The inner max keeps the upper bound at 1 or more, as clamp requires. 8 threads for 3
  // replicates become 3; with no replicates one worker starts and finds nothing to do.
  const int count = std::clamp(threads, 1, std::max(replicates, 1));
  // The workers refer to the locals above, which outlive them because `workers` is declared later
  // and so destroyed first. They take no stop token: if progress raises, the remaining replicates
  // are still finished before the exception leaves.
  for (int t = 0; t < count; ++t) workers.emplace_back(work);
  std::int32_t told = 0;
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (told < replicates) {
      // The condition is tested before sleeping, so a replicate finished earlier is not missed.
      progressed.wait(lock, [&] { return done > told; });
      const std::int32_t reached = done;
      // Progress runs unlocked, so a slow listener does not hold up the workers. If `done` goes
      // from 3 to 6 meanwhile, the next round reports 4, 5 and 6.
      lock.unlock();
      while (told < reached) {
        ++told;
        if (progress) progress(told);
      }
      lock.lock();
    }
  }
  // The last progress call can come before the workers have added their private counts; this join
  // makes the totals complete for the caller.
  for (std::jthread& worker : workers) worker.join();
}

// Held by 1 of 8 is 12.5, which gives 13. No replicates give 0 instead of a division by zero.
std::int32_t SupportPercent(std::int32_t held, std::int32_t replicates) {
  if (replicates <= 0) return 0;
  // Multiplied first, so that a true half is exactly a half.
  return RoundHalfAway(100.0 * held / replicates);
}
