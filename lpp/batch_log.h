// The similarity program without its screen (FENKLPP --batch), for scripts,
// ssh without a terminal and batch queues. What a terminal run shows on its
// screen or asks with a key goes to standard error instead, one line each,
// and nothing waits for a key:
//
//   GHOST not found                          a report, as the error file has it
//   1 error encountered. Continue (y/n)? y   the question, answered for the user
//    42%                                     the share of the pairs compared, at
//                                            most one such line a second
//
// The console lines (the list read, the refusals, the closing lines) go to
// standard output as on a terminal, and the files are those a terminal run
// writes.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

class BatchLog {
 public:
  // The clock counts milliseconds and only goes forward.
  BatchLog(std::ostream& err, std::function<std::int64_t()> milliseconds);

  void Line(std::string_view text);

  // The comparisons start: the first line of percent comes a second later.
  void StartProgress();
  // The percentage, right-aligned in 3 columns and "%", when a second has
  // passed since the last line of percent (or the start) and it has changed.
  void Progress(std::int32_t percentage);

 private:
  std::ostream& err_;
  std::function<std::int64_t()> milliseconds_;
  std::int64_t lastShown_ = 0;
  std::int32_t lastPercentage_ = -1;
};
