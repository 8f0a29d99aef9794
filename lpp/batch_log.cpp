/*
 * Writes each line to a borrowed stream, and thins out percentages by the time and value of the
 * last one shown, which StartProgress must reset first.
 */
#include "lpp/batch_log.h"

#include <utility>

#include "platform/plain_text.h"

namespace {

constexpr std::int64_t kProgressInterval = 1000;
constexpr int kPercentageWidth = 3;
constexpr std::string_view kPercentSign = "%";

}  // namespace

BatchLog::BatchLog(std::ostream& err, std::function<std::int64_t()> milliseconds)
    : err_(err), milliseconds_(std::move(milliseconds)) {}

void BatchLog::Line(std::string_view text) {
  err_ << text << '\n';
  // Standard error may be a file another program reads as the run goes.
  err_.flush();
}

// With -1 as the last percentage, even a first 0 counts as changed.
void BatchLog::StartProgress() {
  lastShown_ = milliseconds_();
  lastPercentage_ = -1;
}

// A refused percentage is dropped and leaves lastShown_ alone: after a line at 6000, 6999 writes
// nothing and 7000 may.
void BatchLog::Progress(std::int32_t percentage) {
  if (percentage == lastPercentage_) return;
  const std::int64_t now = milliseconds_();
  if (now - lastShown_ < kProgressInterval) return;
  lastShown_ = now;
  lastPercentage_ = percentage;
  Line(RightAligned(percentage, kPercentageWidth) + std::string(kPercentSign));
}
