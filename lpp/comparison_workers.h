// Threads that compare pairs of loaded vocabularies while the program's own
// thread goes on with the comparison plan: it hands them the pairs one by one
// (numbered 0, 1, 2, ... in the order handed), loads the next vocabularies
// meanwhile, and takes the results in the order of the plan to show them. A
// comparison only reads its two vocabularies and writes its own result, so
// the pairs can be compared in any order and on any number of threads: every
// result is the same as on one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lpp/similarity_run.h"

struct PairToCompare {
  const LoadedVocabulary* later = nullptr;    // the later language of the list
  const LoadedVocabulary* earlier = nullptr;  // the earlier one
};

class ComparisonWorkers {
 public:
  // Starts `threads` threads (at least 1), or as many as the system gives,
  // for up to `capacity` comparisons of vocabularies of `items` items.
  ComparisonWorkers(int threads, std::int16_t items, std::size_t capacity);
  // Stops the threads; comparisons not begun are left undone.
  ~ComparisonWorkers();
  ComparisonWorkers(const ComparisonWorkers&) = delete;
  ComparisonWorkers& operator=(const ComparisonWorkers&) = delete;

  // The threads started; 0 when the system gave none.
  int Count() const { return static_cast<int>(threads_.size()); }

  // One more comparison; answers its number. Its two vocabularies must stay
  // loaded until its result has been taken.
  std::size_t Add(PairToCompare pair);
  // Whether comparison `index` is done, without waiting.
  bool IsDone(std::size_t index) const;
  // Waits for comparison `index` and answers its cell of the similarity matrix.
  std::int16_t Result(std::size_t index) const;

 private:
  void Work();

  std::int16_t items_;
  std::vector<PairToCompare> pairs_;  // room for every comparison, handed or not
  std::vector<std::int16_t> results_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable handed_;  // a comparison more, or the end
  std::size_t added_ = 0;           // comparisons handed
  std::size_t taken_ = 0;           // comparisons a thread has begun
  bool stopping_ = false;
};
