// The order in which the similarity program loads, compares and unloads the
// vocabularies of a study, as a plan of steps that a runner carries out.
// The plan knows nothing of files, memory or the screen: it only needs to be
// told whether each load succeeded, since that decides where a block ends.
//
// A block of vocabularies first .. last is loaded (as many as the budget
// admits), the pairs within it are compared, then the languages after it are
// streamed one at a time past languages first .. last - 1, and the next block
// starts with last. With six languages and room for four at once:
//   load 1 2 3 4, 5 refused
//   compare (2, 1) (3, 1) (3, 2) (4, 1) (4, 2) (4, 3)
//   unload 4, load 5, compare (5, 1) (5, 2) (5, 3)
//   unload 5, load 6, compare (6, 1) (6, 2) (6, 3)
//   unload 6 3 2 1
//   load 4 5 6, compare (5, 4) (6, 4) (6, 5), unload 6 5 4
// The later language of the list always comes first in a pair. When every
// load succeeds, every pair is compared exactly once, and at most one block
// and one streamed vocabulary are loaded at any time.
#pragma once

#include <deque>
#include <optional>

enum class StepKind {
  kLoad,     // load language i; the plan waits for the answer
  kCompare,  // compare language i with language j, i > j
  kUnload,   // unload language i
  kNotRead,  // streamed language i could not be loaded: its pairs with the block stay out
  // The budget holds one vocabulary at a time: languages i .. j cannot be
  // compared with one another, and the plan ends.
  kStopped,
};

struct ScheduleStep {
  StepKind kind = StepKind::kLoad;
  int i = 0;
  int j = 0;

  bool operator==(const ScheduleStep&) const = default;
};

class ComparisonPlan {
 public:
  explicit ComparisonPlan(int languages);

  // The next step; none when the plan is done. A load step must be answered
  // (Loaded) before the next step is asked for.
  std::optional<ScheduleStep> Next();
  void Loaded(bool answer);

 private:
  void StartBlock();
  void EndOfBlockLoads(int last);
  // After the language k was streamed (or, at the start, after the block):
  // the next streamed language, or the end of the block.
  void StreamOn(bool kIsLoaded);
  void Add(StepKind kind, int i, int j = 0);

  int languages_;
  int first_ = 1;
  int last_ = 0;
  int k_ = 0;  // the language of the latest load step
  bool streaming_ = false;
  bool awaitingAnswer_ = false;
  // The steps decided so far: everything up to the next load.
  std::deque<ScheduleStep> ahead_;
};
