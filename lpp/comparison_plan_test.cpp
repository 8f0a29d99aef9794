#include "lpp/comparison_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Carries out the plan with room for `room` vocabularies at once; a language
// of `unreadable` answers no whenever it is loaded. The steps, in order:
//   +k  load k answered yes      +kx  load k answered no
//   -k  unload k                 i:j  compare i with j
//   !k  k not read               stop i-j  languages i .. j not compared
struct Trace {
  std::string steps;
  bool faithful = true;  // loads and unloads only where they make sense
  int mostLoaded = 0;
  int stillLoaded = 0;
  std::multiset<std::pair<int, int>> pairs;
};

Trace CarryOut(int languages, int room, const std::set<int>& unreadable = {}) {
  Trace trace;
  std::set<int> loaded;
  ComparisonPlan plan(languages);
  while (const std::optional<ScheduleStep> step = plan.Next()) {
    const int i = step->i;
    const int j = step->j;
    std::string text;
    switch (step->kind) {
      case StepKind::kLoad: {
        const bool yes = static_cast<int>(loaded.size()) < room && unreadable.count(i) == 0;
        trace.faithful = trace.faithful && loaded.count(i) == 0 && i >= 1 && i <= languages;
        if (yes) loaded.insert(i);
        text = "+" + std::to_string(i) + (yes ? "" : "x");
        plan.Loaded(yes);
        break;
      }
      case StepKind::kCompare:
        trace.faithful = trace.faithful && i > j && loaded.count(i) == 1 && loaded.count(j) == 1;
        trace.pairs.insert({i, j});
        text = std::to_string(i) + ":" + std::to_string(j);
        break;
      case StepKind::kUnload:
        trace.faithful = trace.faithful && loaded.erase(i) == 1;
        text = "-" + std::to_string(i);
        break;
      case StepKind::kNotRead:
        text = "!" + std::to_string(i);
        break;
      case StepKind::kStopped:
        text = "stop " + std::to_string(i) + "-" + std::to_string(j);
        break;
    }
    trace.mostLoaded = std::max(trace.mostLoaded, static_cast<int>(loaded.size()));
    trace.steps += (trace.steps.empty() ? "" : " ") + text;
  }
  trace.stillLoaded = static_cast<int>(loaded.size());
  return trace;
}

}  // namespace

TEST(ComparisonPlan, TheStepsInOrder) {
  struct Case {
    int languages, room;
    std::set<int> unreadable;
    const char* steps;
  };
  // clang-format off
  const Case cases[] = {
      {6, 6, {},
       "+1 +2 +3 +4 +5 +6 2:1 3:1 3:2 4:1 4:2 4:3 5:1 5:2 5:3 5:4 6:1 6:2 6:3 6:4 6:5 "
       "-6 -5 -4 -3 -2 -1"},
      {6, 4, {},
       "+1 +2 +3 +4 +5x 2:1 3:1 3:2 4:1 4:2 4:3 "  // the block 1 .. 4
       "-4 +5 5:1 5:2 5:3 -5 +6 6:1 6:2 6:3 -6 "    // 5 and 6 streamed
       "-3 -2 -1 +4 +5 +6 5:4 6:4 6:5 -6 -5 -4"},   // the block 4 .. 6
      {4, 2, {},
       "+1 +2 +3x 2:1 -2 +3 3:1 -3 +4 4:1 -4 -1 "
       "+2 +3 +4x 3:2 -3 +4 4:2 -4 -2 "
       "+3 +4 4:3 -4 -3"},
      {2, 6, {}, "+1 +2 2:1 -2 -1"},
      {3, 2, {}, "+1 +2 +3x 2:1 -2 +3 3:1 -3 -1 +2 +3 3:2 -3 -2"},
      // Room for one: the first block holds a single language and the plan
      // ends; room for none the same.
      {6, 1, {}, "+1 +2x -1 stop 1-6"},
      {6, 0, {}, "+1x stop 1-6"},
      // A streamed language that cannot be loaded is passed over; in the
      // next block it ends the loads at once.
      {5, 3, {4},
       "+1 +2 +3 +4x 2:1 3:1 3:2 -3 +4x !4 +5 5:1 5:2 -5 -2 -1 "
       "+3 +4x -3 stop 3-5"},
      {4, 4, {4}, "+1 +2 +3 +4x 2:1 3:1 3:2 -3 +4x !4 -2 -1 +3 +4x -3 stop 3-4"},
      {1, 6, {}, ""},
      {0, 6, {}, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.languages) + " languages, room for " + std::to_string(c.room));
    const Trace trace = CarryOut(c.languages, c.room, c.unreadable);
    EXPECT_EQ(trace.steps, c.steps);
    EXPECT_TRUE(trace.faithful);
    EXPECT_EQ(trace.stillLoaded, 0);
  }
}

TEST(ComparisonPlan, EveryPairOnceWhateverTheRoom) {
  for (int languages = 2; languages <= 12; ++languages) {
    for (int room = 2; room <= languages + 1; ++room) {
      SCOPED_TRACE(std::to_string(languages) + " languages, room for " + std::to_string(room));
      const Trace trace = CarryOut(languages, room);
      std::multiset<std::pair<int, int>> every;
      for (int i = 2; i <= languages; ++i) {
        for (int j = 1; j < i; ++j) every.insert({i, j});
      }
      EXPECT_EQ(trace.pairs, every);
      EXPECT_TRUE(trace.faithful);
      EXPECT_LE(trace.mostLoaded, room);
      EXPECT_EQ(trace.stillLoaded, 0);
    }
  }
}

TEST(ComparisonPlanDeathTest, ALoadMustBeAnsweredBeforeTheNextStep) {
  EXPECT_DEATH(
      {
        ComparisonPlan plan(3);
        plan.Next();
        plan.Next();
      },
      "internal error: comparison plan asked for a step before a load was answered");
  EXPECT_DEATH(
      {
        ComparisonPlan plan(3);
        plan.Loaded(true);
      },
      "internal error: comparison plan told of a load it did not ask for");
}
