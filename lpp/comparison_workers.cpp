#include "lpp/comparison_workers.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "lpp/similarity.h"

ComparisonWorkers::ComparisonWorkers(int threads, std::int16_t items, std::size_t capacity)
    : items_(items),
      pairs_(capacity),
      results_(capacity, 0),
      done_(std::make_unique<std::atomic<bool>[]>(capacity)) {
  const int count = threads > 1 ? threads : 1;
  threads_.reserve(static_cast<std::size_t>(count));
  try {
    for (int t = 0; t < count; ++t) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // The system gives no more threads: the ones started do the work.
  }
}

ComparisonWorkers::~ComparisonWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  handed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::size_t ComparisonWorkers::Add(PairToCompare pair) {
  std::size_t index = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (added_ == pairs_.size()) {
      // More comparisons than the run has pairs: our bug.
      std::fprintf(stderr, "internal error: more than %zu comparisons\n", pairs_.size());
      std::abort();
    }
    index = added_++;
    pairs_[index] = pair;
  }
  handed_.notify_one();
  return index;
}

bool ComparisonWorkers::IsDone(std::size_t index) const {
  return done_[index].load(std::memory_order_acquire);
}

std::int16_t ComparisonWorkers::Result(std::size_t index) const {
  done_[index].wait(false, std::memory_order_acquire);
  return results_[index];
}

void ComparisonWorkers::Work() {
  for (;;) {
    std::size_t index = 0;
    PairToCompare pair;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Each thread takes the next comparison not yet begun, so that a slow
      // pair (long words) holds up no other thread.
      handed_.wait(lock, [this] { return stopping_ || taken_ < added_; });
      if (stopping_) return;
      index = taken_++;
      pair = pairs_[index];
    }
    results_[index] = SimilarityValue(*pair.later, *pair.earlier, items_);
    done_[index].store(true, std::memory_order_release);
    done_[index].notify_all();
  }
}
