// Threads that compare pairs of loaded vocabularies at once, while the
// program's own thread takes the results in the order of the comparison plan
// and shows them. A comparison only reads its two vocabularies and writes
// its own result, so the pairs of a block can be compared in any order and
// on any number of threads: every result is the same as on one thread.
//
// A batch is a run of comparisons between two loads or unloads of the plan;
// its vocabularies stay loaded until every result of it has been taken.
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
  // Starts `threads` threads (at least 1) that compare vocabularies of
  // `items` items, or as many as the system gives.
  ComparisonWorkers(int threads, std::int16_t items);
  // Stops the threads; a batch still running is left unfinished.
  ~ComparisonWorkers();
  ComparisonWorkers(const ComparisonWorkers&) = delete;
  ComparisonWorkers& operator=(const ComparisonWorkers&) = delete;

  // The threads started; 0 when the system gave none.
  int Count() const { return static_cast<int>(threads_.size()); }

  // Hands the threads the next batch, once every thread is done with the one
  // before.
  void Start(std::vector<PairToCompare> pairs);
  // Whether comparison `index` of the batch is done, without waiting.
  bool IsDone(std::size_t index) const;
  // Waits for comparison `index` of the batch and answers its cell of the
  // similarity matrix.
  std::int16_t Result(std::size_t index) const;

 private:
  void Work();

  std::int16_t items_;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable batchStarted_;  // a new batch, or the end
  std::condition_variable threadIdle_;    // a thread has left its batch
  std::uint64_t batch_ = 0;               // number of the current batch
  int busy_ = 0;                          // threads inside the current batch
  bool stopping_ = false;

  // The current batch: written only while no thread is inside it.
  std::vector<PairToCompare> pairs_;
  std::vector<std::int16_t> results_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::atomic<std::size_t> next_{0};  // the next comparison to take
  std::atomic<bool> abandon_{false};
};
