/*
 * Runs short command texts through the check and the simulation and compares the vocabularies,
 * log, console text and final generator state they leave. SimulateText is the path the Simulate
 * tests share; RootForms draws the root's vocabulary again from the same seed, so that a test can
 * tell whether anything was drawn after it. The seeds are fixed, which makes outcomes repeatable
 * down to single items. BalanceRates is tested directly, on rates written out by hand.
 */
#include "sim/engine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/sim_fixtures.h"
#include "tests/support/outputs_at_once.h"

namespace {

struct SimulatedFamily {
  Family family;
  std::string log;
  std::string console;
  // Taken after the last draw: a run with an extra draw would end in another state.
  std::uint32_t finalState = 0;
};

// Checks the command text, then simulates it with ample memory and disk.
SimulatedFamily SimulateText(const std::string& text, const SimSettings& settings) {
  ScratchDir scratch;
  CheckedCommandFile checked = CheckCommandFile(text, settings.retention);
  EXPECT_EQ(checked.errors, "");
  // The simulation changes this family in place, so it is moved to where the tests can read it
  // afterwards; checked.family is not used again.
  SimulatedFamily result{std::move(checked.family), {}, {}, 0};
  SortBorrowings(result.family.borrowings);
  std::vector<double> quantiles;
  FillQuantiles(quantiles, settings.items);
  std::ostringstream console;
  DiskGauge disk(AtOnce(), [] { return std::int32_t{1} << 30; });
  {
    TextWriter logFile(AtOnce(), "T.LOG", TextEncoding::kAscii);
    // As the simulator tells a period on its console.
    const auto periodStarted = [&console](const std::string& period) {
      // Each period first ends the line of the one before, so the text begins with " Done." and
      // the last period has none.
      console << " Done.\n" << period << ": executing commands... ";
    };
    SimLog log{&logFile, periodStarted, &disk, settings.logMode, settings.items};
    RandomGenerator random{settings.seed};
    Simulation simulation{result.family, settings, random, quantiles, log};
    EXPECT_EQ(Simulate(simulation, [] { return std::int32_t{1} << 30; }), 0);
    result.finalState = random.state;
    logFile.Close();
  }
  result.log = WithoutCarriageReturns(ReadBytes("T.LOG"));
  result.console = console.str();
  return result;
}

SimSettings Settings(std::uint16_t items, std::uint32_t seed) {
  SimSettings settings;
  settings.items = items;
  settings.seed = seed;
  settings.logMode = LogMode::kLong;
  return settings;
}

// The forms the root is given: one draw per item.
std::vector<std::uint16_t> RootForms(const SimSettings& settings, std::uint32_t& state) {
  // A new generator with the run's seed repeats the run's first draws, which holds as long as the
  // root's vocabulary is drawn before anything else.
  RandomGenerator random{settings.seed};
  std::vector<std::uint16_t> forms(settings.items + 1u, 0);
  for (int j = 1; j <= settings.items; ++j) {
    // The 1 added keeps forms in 1 .. accuracy; 0 is kept for a language that does not exist yet.
    forms[static_cast<std::size_t>(j)] =
        static_cast<std::uint16_t>(RandomBelow(random, settings.accuracy) + 1);
  }
  state = random.state;
  return forms;
}

TEST(Simulate, RateOf1000DrawsNothingAndChangesNothing) {
  // The rate is in thousandths per 1000 years, so 1000 keeps every word and needs no draw to
  // decide it.
  SimSettings settings = Settings(50, 11);
  SimulatedFamily run = SimulateText(
      "    Proto -1000-500:\n"
      "  English -1000----'\n",
      settings);
  std::uint32_t stateAfterRoot = 0;
  std::vector<std::uint16_t> root = RootForms(settings, stateAfterRoot);
  EXPECT_EQ(run.finalState, stateAfterRoot);  // only the root's forms were drawn
  EXPECT_EQ(run.family.Language(1).forms, root);
  EXPECT_EQ(run.family.Language(2).forms, root);
  EXPECT_EQ(run.log,
            "\n500 BP:\n"
            "  English splits from Proto\n"
            "\nPRESENT:\n"
            "     Proto has innovated 0 items (0.0 expected) in 500 years\n"
            "       Effective retention rate: 100.0% (100.0% specified)\n"
            "     English has innovated 0 items (0.0 expected) in 500 years\n"
            "       Effective retention rate: 100.0% (100.0% specified)\n");
  EXPECT_EQ(run.console,
            " Done.\n  500 BP: executing commands...  Done.\n PRESENT: executing commands... ");
}

TEST(Simulate, ADaughterOfTheRootDateStartsAsTheRootsFirstVocabulary) {
  // Proto changes after the split; German keeps what it was given.
  SimSettings settings = Settings(40, 3);
  SimulatedFamily run = SimulateText(
      "    Proto -500-2000:\n"
      "   German -1000----'\n",
      settings);
  std::uint32_t state = 0;
  // German's rate of 1000 preserves what it received, so equality here shows that it was given the
  // words before Proto's rate of 500 had touched them.
  EXPECT_EQ(run.family.Language(2).forms, RootForms(settings, state));
  EXPECT_NE(run.family.Language(1).forms, run.family.Language(2).forms);
}

TEST(Simulate, AWholeBorrowingCopiesWithoutDrawing) {
  SimSettings settings = Settings(30, 5);
  const std::string tree =
      "    Proto -1000-500:\n"
      "  English -1000----'\n";
  SimulatedFamily plain = SimulateText(tree, settings);
  SimulatedFamily borrowed = SimulateText(tree + "100 English Proto 100%\n", settings);
  // At rate 1000 nothing but the root is drawn, so an equal state shows that taking all words cost
  // no draw; the log line below shows that the borrowing did take place.
  EXPECT_EQ(borrowed.finalState, plain.finalState);
  EXPECT_NE(borrowed.log.find("\n  *English borrows the whole of Proto\n"),
            std::string::npos);
}

TEST(Simulate, SameSeedSameHistory) {
  SimSettings settings = Settings(200, 12345);
  settings.variation = 0.3;
  const std::string text =
      "    Proto -----1200:------2000:\n"
      "  English ---700---'          |\n"
      "   German -----800:-----------'\n"
      "    Dutch --------'\n"
      "1000 English Proto 10%\n"
      "600 Dutch English 30% (BS)\n";
  SimulatedFamily first = SimulateText(text, settings);
  SimulatedFamily second = SimulateText(text, settings);
  EXPECT_EQ(first.log, second.log);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(first.family.Language(i).forms, second.family.Language(i).forms);
  // Without this, a run that ignored its seed would pass the comparisons above.
  settings.seed = 12346;
  EXPECT_NE(SimulateText(text, settings).log, first.log);
}

TEST(Simulate, ChanceResemblanceFollowsTheAccuracy) {
  // Rate 1 replaces almost every word: with 2 forms half the items agree by
  // chance (a form 0 .. 1 instead of 1 .. 2 would show far fewer).
  SimSettings settings = Settings(2000, 77);
  settings.accuracy = 2;
  SimulatedFamily run = SimulateText(
      "    Proto -1-1000:\n"
      "  English -1-----'\n",
      settings);
  int equal = 0;
  for (int j = 1; j <= 2000; ++j) {
    equal += run.family.Language(1).forms[static_cast<std::size_t>(j)] ==
             run.family.Language(2).forms[static_cast<std::size_t>(j)];
  }
  // Half of 2000 is 1000, with a standard deviation of about 22 (the root of 2000 x 0.5 x 0.5), so
  // 80 allows some three and a half of them.
  EXPECT_NEAR(equal, 1000, 80);
}

TEST(Simulate, FullVariationKeepsTheFirstItemsAndReplacesTheLast) {
  // With variation 1 the first items' rates exceed 1 and are cut to 1 (kept
  // for sure); the last items' rates fall below 0 and become 0 (replaced).
  SimSettings settings = Settings(100, 9);
  settings.variation = 1;
  SimulatedFamily run = SimulateText(
      "    Proto -500-1000:\n"
      "  English -500-----'\n",
      settings);
  std::uint32_t state = 0;
  std::vector<std::uint16_t> root = RootForms(settings, state);
  for (int i = 1; i <= 2; ++i) {
    const std::vector<std::uint16_t>& forms = run.family.Language(i).forms;
    EXPECT_EQ(forms[1], root[1]);
    EXPECT_EQ(forms[10], root[10]);
    EXPECT_NE(forms[99], root[99]);
    EXPECT_NE(forms[100], root[100]);
  }
}

TEST(Simulate, RatesBalancedToExactlyOneDrawNothing) {
  // With the rate 1000 and 1 % variation the rates of A's items balance to
  // exactly 1: A draws nothing, and B's draws follow the root's.
  SimSettings settings = Settings(10, 1);
  settings.variation = 0.01;
  SimulatedFamily run = SimulateText(
      "    A -1000-1000:-----2000:\n"
      "    B --------------------'\n",
      settings);
  EXPECT_NE(run.log.find("     A has innovated 0 items (0.0 expected) in 2000 years\n"),
            std::string::npos);
  // Expected: 10 x (1 - 0.81^2) = 3.4 items lost in 2000 years. Found: 5 of 10 kept, and the
  // square root of 0.5 is 70.7% per 1000 years. The item numbers depend on the very draws, so a
  // draw spent on A would shift them.
  EXPECT_NE(run.log.find("     B has innovated 5 items (3.4 expected) in 2000 years\n"
                         "       Effective retention rate: 70.7% (81.0% specified)\n"
                         "       Items innovated: 3 5 6 7 8\n"),
            std::string::npos);
}

TEST(BalanceRates, MovesExcessToTheOtherEndAndStopsWhereTheEndsMeet) {
  struct Case {
    std::vector<double> rates;  // [0] unused
    std::vector<double> balanced;
  };
  // The sum of the rates is kept. In the first case 1.25 gives 0.25 to the last item and 1.125
  // gives 0.125 to the one before it; in the second the last item's -0.25 is taken from the first,
  // 0.875 - 0.25 = 0.625.
  const Case cases[] = {
      {{0, 1.25, 1.125, 0.875, 0.75}, {0, 1, 1, 1, 1}},
      {{0, 0.875, 0.5, 0.125, -0.25}, {0, 0.625, 0.5, 0.125, 0}},
      {{0, 1.5, 1.5, 1.5}, {0, 1, 1.5, 2.0}},  // a mean above 1: the ends meet
      {{0, -0.5, -0.5}, {0, -1.0, 0}},
      // Summed as 0x1.fe07...p-1 + (0x1.00fc...p+0 - 1) the second is left
      // at 1 - 2^-53, which would cost it a draw.
      {{0, 0x1.00fc3ba8ee2e9p+0, 0x1.fe0788ae23a2dp-1}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rates));
    std::vector<double> rates = c.rates;
    BalanceRates(rates, static_cast<int>(rates.size()) - 1);
    EXPECT_EQ(rates, c.balanced);
  }
}

}  // namespace
