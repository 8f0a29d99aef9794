#include "boot/replicates.h"

#include <gtest/gtest.h>

#include <sstream>

#include "boot/boot_fixtures.h"
#include "boot/resampling.h"
#include "net/neighbor_net.h"
#include "pc/marked_series.h"
#include "pc/pc_program.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/program_run.h"

namespace {

// The items of the series in file `fileName`, read as the program reads them.
MarkedItems ReadItems(const std::string& fileName) {
  MarkedItems items;
  MarkedSeriesReader reader(AtOnce(), fileName);
  const std::vector<std::string> refusal = reader.Open();
  EXPECT_TRUE(refusal.empty()) << refusal.front();
  if (!refusal.empty()) return items;
  const std::vector<std::string> errors =
      reader.ReadItems(1 << 30, [&](const ItemGroups& groups) { items.items.push_back(groups); });
  EXPECT_TRUE(errors.empty()) << errors.front();
  items.lists = reader.Series().header.listCount;
  return items;
}

// With `network`, the splits of the whole data's NeighborNet too.
Support SupportOf(const MarkedItems& items, std::int32_t replicates, int threads,
                  std::vector<std::int32_t>* told = nullptr, bool network = false) {
  const Reconstruction tree =
      ReconstructShape(PercentagesOfDraw(items, std::vector<std::uint32_t>(items.items.size(), 1)));
  Support support;
  support.replicates = replicates;
  support.groups = GroupsOfTree(tree.groupPaths, items.lists);
  support.divisions = DivisionsOfJoinedTree(NeighbourJoin(tree.distances));
  support.network = network;
  if (network) support.splits = SplitsOfNetwork(NeighborNet(DistanceTable(tree.distances)));
  CountSupport(items, 11, threads, [&](std::int32_t done) { if (told) told->push_back(done); },
               support);
  return support;
}

// How many replicates held the group of these languages; -1 when the whole
// data's tree has no such group.
std::int32_t HeldBy(const std::vector<LanguageSet>& sets, const std::vector<std::int32_t>& held,
                    std::initializer_list<int> languages) {
  LanguageSet set;
  for (int language : languages) set.set(static_cast<std::size_t>(language));
  const auto found = std::find(sets.begin(), sets.end(), set);
  return found == sets.end() ? -1 : held[static_cast<std::size_t>(found - sets.begin())];
}

}  // namespace

// The percentages of a replicate are those that the cognate percentage
// program counts from a series holding the drawn items, each as often as it
// was drawn.
TEST(PercentagesOfDraw, AsFenkpcCountsASeriesOfTheDrawnItems) {
  for (bool characters : {false, true}) {
    SCOPED_TRACE(characters ? "characters" : "strings");
    ScratchDir scratch;
    std::mt19937 random(15);
    const TestSeries series = GrownFamily(random, 13, 57, 0.15, 0.1, 0.05, characters);
    WriteBytes("DATA.S00", SeriesText(series));
    const MarkedItems items = ReadItems("DATA.S00");
    ASSERT_EQ(items.items.size(), 57u);
    for (std::int32_t replicate : {1, 2, 999}) {
      SCOPED_TRACE(replicate);
      const std::vector<std::uint32_t> times = DrawItems(5, replicate, items.items.size());
      WriteBytes("DRAWN.S00", SeriesText(DrawnSeries(series, times)));
      TestConsole io;
      RunPc({"DRAWN.S00"}, MachineWith(), io.console);
      LanguageNames names;
      const std::optional<PercentageMatrix> counted = ReadTriangular("DRAWN.PC", names);
      ASSERT_TRUE(counted) << io.out.str();
      const PercentageMatrix drawn = PercentagesOfDraw(items, times);
      ASSERT_EQ(drawn.rows, 13);
      for (int i = 2; i <= 13; ++i) {
        for (int j = 1; j < i; ++j) ASSERT_EQ(drawn.Cell(i, j), counted->Cell(i, j)) << i << "-" << j;
      }
    }
  }
}

TEST(CountSupport, TheSameCountsOnAnyNumberOfThreads) {
  ScratchDir scratch;
  std::mt19937 random(16);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 24, 120, 0.25, 0.05)));
  const MarkedItems items = ReadItems("DATA.S00");
  std::vector<std::int32_t> told;
  const Support one = SupportOf(items, 40, 1, &told, true);
  ASSERT_FALSE(one.groups.empty());
  ASSERT_FALSE(one.divisions.empty());
  ASSERT_FALSE(one.splits.empty());
  // Told as the count grows (several at once when the thread that tells
  // was not quick enough to see each), up to the last.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), 40);
  EXPECT_TRUE(std::adjacent_find(told.begin(), told.end(), std::greater_equal<>()) == told.end());
  for (int threads : {2, 7, 64}) {
    SCOPED_TRACE(threads);
    told.clear();
    const Support many = SupportOf(items, 40, threads, &told, true);
    EXPECT_EQ(many.groupsHeld, one.groupsHeld);
    EXPECT_EQ(many.divisionsHeld, one.divisionsHeld);
    EXPECT_EQ(many.splitsHeld, one.splitsHeld);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 40);
    EXPECT_TRUE(std::adjacent_find(told.begin(), told.end(), std::greater_equal<>()) == told.end());
  }
  // Not every group of this family is held by every replicate, nor every
  // split of its network.
  EXPECT_LT(*std::min_element(one.groupsHeld.begin(), one.groupsHeld.end()), 40);
  EXPECT_LT(*std::min_element(one.splitsHeld.begin(), one.splitsHeld.end()), 40);
  // The network's own count is the same without it: the splits are counted
  // besides, never instead.
  const Support without = SupportOf(items, 40, 3);
  EXPECT_EQ(without.groupsHeld, one.groupsHeld);
  EXPECT_EQ(without.divisionsHeld, one.divisionsHeld);
  EXPECT_TRUE(without.splitsHeld.empty());
}

TEST(CountSupport, DesignedData) {
  ScratchDir scratch;
  std::mt19937 random(17);
  // Items that are all the same: every replicate is the whole data again.
  TestSeries same = GrownFamily(random, 9, 1, 0.5, 0.1);
  same.items.assign(30, same.items[0]);
  WriteBytes("SAME.S00", SeriesText(same));
  const Support alike = SupportOf(ReadItems("SAME.S00"), 25, 3, nullptr, true);
  ASSERT_FALSE(alike.groups.empty());
  EXPECT_EQ(alike.groupsHeld, std::vector<std::int32_t>(alike.groups.size(), 25));
  EXPECT_EQ(alike.divisionsHeld, std::vector<std::int32_t>(alike.divisions.size(), 25));
  ASSERT_FALSE(alike.splits.empty());
  EXPECT_EQ(alike.splitsHeld, std::vector<std::int32_t>(alike.splits.size(), 25));


  // Two lists the same in every item are together in every replicate's
  // neighbour-joining tree. (With "-" marks they would not be the same: a
  // "-" is cognate with no other, not even with another "-".)
  TestSeries twins = GrownFamily(random, 16, 80, 0.3, 0.05);
  for (std::vector<std::string>& marks : twins.items) marks[10] = marks[2];
  WriteBytes("TWINS.S00", SeriesText(twins));
  const Support joined = SupportOf(ReadItems("TWINS.S00"), 50, 3);
  EXPECT_EQ(HeldBy(joined.divisions, joined.divisionsHeld, {3, 11}), 50);
  // The tree program's top-down tree can part two such lists when they
  // stand apart in the family (a group's closest pair is not always theirs);
  // a list the same as its nearest relative stays with it.
  for (std::vector<std::string>& marks : twins.items) marks[10] = marks[11];
  WriteBytes("TWINS.S00", SeriesText(twins));
  const Support drawn = SupportOf(ReadItems("TWINS.S00"), 50, 3);
  EXPECT_EQ(HeldBy(drawn.groups, drawn.groupsHeld, {11, 12}), 50);
  EXPECT_EQ(HeldBy(drawn.divisions, drawn.divisionsHeld, {11, 12}), 50);

  // A clean family of two branches of four, many items, few changes: the
  // split between the branches is in every replicate's network.
  WriteBytes("CLEAN.S00", SeriesText(GrownFamily(random, 8, 400, 0.1)));
  const Support clean = SupportOf(ReadItems("CLEAN.S00"), 30, 3, nullptr, true);
  EXPECT_EQ(HeldBy(clean.splits, clean.splitsHeld, {5, 6, 7, 8}), 30);
}

TEST(SupportPercent, WholePercentsHalvesUp) {
  struct Case {
    std::int32_t held;
    std::int32_t replicates;
    std::int32_t percent;
  };
  const Case cases[] = {{0, 10, 0}, {10, 10, 100}, {1, 8, 13}, {29, 200, 15}, {699, 1000, 70},
                        {6995, 10000, 70}, {6994, 10000, 70}, {6949, 10000, 69}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " of " + std::to_string(c.replicates));
    EXPECT_EQ(SupportPercent(c.held, c.replicates), c.percent);
  }
}

// Replicates counted in shares, on any number of threads each, add up to
// the counts of the whole run: every replicate draws the same items wherever
// it is computed.
TEST(CountReplicates, SharesAddUpToTheWholeRun) {
  ScratchDir scratch;
  std::mt19937 random(17);
  WriteBytes("DATA.S00", SeriesText(GrownFamily(random, 16, 80, 0.3, 0.05)));
  const MarkedItems items = ReadItems("DATA.S00");
  const Support whole = SupportOf(items, 37, 3);
  ASSERT_LT(*std::min_element(whole.groupsHeld.begin(), whole.groupsHeld.end()), 37);
  for (const std::vector<std::int32_t>& cuts : {std::vector<std::int32_t>{0, 37},
                                                 std::vector<std::int32_t>{0, 1, 20, 37},
                                                 std::vector<std::int32_t>{0, 9, 18, 27, 36, 37}}) {
    Support sum = whole;
    std::fill(sum.groupsHeld.begin(), sum.groupsHeld.end(), 0);
    std::fill(sum.divisionsHeld.begin(), sum.divisionsHeld.end(), 0);
    for (std::size_t k = 1; k < cuts.size(); ++k) {
      Support share = whole;
      std::vector<std::int32_t> told;
      CountReplicates(items, 11, cuts[k - 1] + 1, cuts[k], static_cast<int>(k),
                      [&](std::int32_t done) { told.push_back(done); }, share);
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.back(), cuts[k] - cuts[k - 1]);
      for (std::size_t g = 0; g < sum.groupsHeld.size(); ++g) sum.groupsHeld[g] += share.groupsHeld[g];
      for (std::size_t d = 0; d < sum.divisionsHeld.size(); ++d) sum.divisionsHeld[d] += share.divisionsHeld[d];
    }
    EXPECT_EQ(sum.groupsHeld, whole.groupsHeld) << cuts.size() - 1 << " shares";
    EXPECT_EQ(sum.divisionsHeld, whole.divisionsHeld) << cuts.size() - 1 << " shares";
  }
}
