// The free space of the drive a run writes to, asked for at every check of
// the run's disk-space rules (which compare it in 32-bit arithmetic).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/output_file.h"

class DiskGauge {
 public:
  // The free space as `read` tells it, less what the writers of the outputs
  // still hold.
  DiskGauge(Outputs& outputs, std::function<std::int32_t()> read)
      : outputs_(outputs), read_(std::move(read)) {}

  // A run may ask hundreds of thousands of times (once per vocabulary line),
  // and each reading is a system call. While the figure is far above every
  // threshold a rule compares it with (the largest is under 2 MB), the last
  // reading stands for a few hundred questions, which write far less than
  // the margin; near the thresholds every question reads the figure anew.
  // What the writers still hold is not on the disk yet, and the disk shows
  // its room for it: it is taken off the figure.
  std::int32_t Free() {
    if (uses_ == 0 || last_ < kMargin || uses_ >= kReuse) {
      last_ = read_();
      uses_ = 0;
    }
    ++uses_;
    const std::int64_t free = std::int64_t{last_} - outputs_.BytesAwaitingDisk();
    return static_cast<std::int32_t>(std::max<std::int64_t>(free, INT32_MIN));
  }

 private:
  static constexpr std::int32_t kMargin = 16 * 1024 * 1024;
  static constexpr int kReuse = 256;

  Outputs& outputs_;
  std::function<std::int32_t()> read_;
  std::int32_t last_ = 0;
  int uses_ = 0;
};
