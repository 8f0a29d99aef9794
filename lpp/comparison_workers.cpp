#include "lpp/comparison_workers.h"

#include <system_error>

#include "lpp/similarity.h"

ComparisonWorkers::ComparisonWorkers(int threads, std::int16_t items) : items_(items) {
  const int count = threads > 1 ? threads : 1;
  threads_.reserve(static_cast<std::size_t>(count));
  try {
    for (int t = 0; t < count; ++t) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // The system gives no more threads: the ones started do the work.
  }
}

ComparisonWorkers::~ComparisonWorkers() {
  abandon_.store(true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  batchStarted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ComparisonWorkers::Start(std::vector<PairToCompare> pairs) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    threadIdle_.wait(lock, [this] { return busy_ == 0; });
    pairs_ = std::move(pairs);
    results_.assign(pairs_.size(), 0);
    done_ = std::make_unique<std::atomic<bool>[]>(pairs_.size());
    next_.store(0);
    ++batch_;
  }
  batchStarted_.notify_all();
}

bool ComparisonWorkers::IsDone(std::size_t index) const {
  return done_[index].load(std::memory_order_acquire);
}

std::int16_t ComparisonWorkers::Result(std::size_t index) const {
  done_[index].wait(false, std::memory_order_acquire);
  return results_[index];
}

void ComparisonWorkers::Work() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      batchStarted_.wait(lock, [&] { return stopping_ || batch_ != seen; });
      if (stopping_) return;
      seen = batch_;
      ++busy_;
    }
    // Each thread takes the next comparison not yet taken, so that a slow
    // pair (long words) holds up no other thread.
    for (std::size_t index = next_.fetch_add(1); index < pairs_.size() && !abandon_.load();
         index = next_.fetch_add(1)) {
      const PairToCompare& pair = pairs_[index];
      results_[index] = SimilarityValue(*pair.later, *pair.earlier, items_);
      done_[index].store(true, std::memory_order_release);
      done_[index].notify_all();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    threadIdle_.notify_all();
  }
}
