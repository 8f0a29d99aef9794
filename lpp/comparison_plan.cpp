#include "lpp/comparison_plan.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A runner that asks on without answering a load, or answers what was not
// asked, is our bug: stops loudly.
[[noreturn]] void OutOfStep(const char* what) {
  std::fprintf(stderr, "internal error: comparison plan %s\n", what);
  std::abort();
}

}  // namespace

ComparisonPlan::ComparisonPlan(int languages) : languages_(languages) {
  if (first_ < languages_) StartBlock();
}

std::optional<ScheduleStep> ComparisonPlan::Next() {
  if (awaitingAnswer_) OutOfStep("asked for a step before a load was answered");
  if (ahead_.empty()) return std::nullopt;
  const ScheduleStep step = ahead_.front();
  ahead_.pop_front();
  awaitingAnswer_ = step.kind == StepKind::kLoad;
  return step;
}

void ComparisonPlan::Loaded(bool answer) {
  if (!awaitingAnswer_) OutOfStep("told of a load it did not ask for");
  awaitingAnswer_ = false;
  if (!streaming_) {
    if (answer && k_ < languages_) {
      Add(StepKind::kLoad, ++k_);
    } else {
      EndOfBlockLoads(answer ? k_ : k_ - 1);
    }
    return;
  }
  if (answer) {
    for (int j = first_; j <= last_ - 1; ++j) Add(StepKind::kCompare, k_, j);
  } else {
    Add(StepKind::kNotRead, k_);
  }
  StreamOn(answer);
}

void ComparisonPlan::StartBlock() {
  streaming_ = false;
  k_ = first_;
  Add(StepKind::kLoad, k_);
}

void ComparisonPlan::EndOfBlockLoads(int last) {
  last_ = last;
  if (last_ <= first_) {
    // Room for one vocabulary at a time compares nothing, and the next block
    // would start where this one did: the plan ends here.
    for (int i = last_; i >= first_; --i) Add(StepKind::kUnload, i);
    Add(StepKind::kStopped, first_, languages_);
    return;
  }
  for (int i = first_ + 1; i <= last_; ++i) {
    for (int j = first_; j < i; ++j) Add(StepKind::kCompare, i, j);
  }
  // Last was compared with the block; it makes room for the streamed
  // languages and opens the next block, where it meets them.
  k_ = last_;
  StreamOn(true);
}

void ComparisonPlan::StreamOn(bool kIsLoaded) {
  if (kIsLoaded) Add(StepKind::kUnload, k_);
  if (k_ < languages_) {
    streaming_ = true;
    Add(StepKind::kLoad, ++k_);
    return;
  }
  for (int i = last_ - 1; i >= first_; --i) Add(StepKind::kUnload, i);
  first_ = last_;
  if (first_ < languages_) StartBlock();
}

void ComparisonPlan::Add(StepKind kind, int i, int j) { ahead_.push_back({kind, i, j}); }
