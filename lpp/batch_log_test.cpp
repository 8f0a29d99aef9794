#include "lpp/batch_log.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(BatchLog, APercentageAtMostOnceASecond) {
  struct Step {
    std::int64_t time;  // the clock when the percentage comes
    std::int32_t percentage;
    const char* line;  // what is shown, "" for nothing
  };
  // The comparisons start at 5000.
  const Step steps[] = {
      {5400, 10, ""},         // within the first second
      {5999, 20, ""},         // 999 ms: still within it
      {6000, 30, " 30%\n"},   // a second since the start
      {6500, 30, ""},
      {7000, 30, ""},         // a second on, but nothing has changed
      {7001, 31, " 31%\n"},
      {8000, 40, ""},         // 999 ms after the last line
      {9500, 100, "100%\n"},
      {9500, 100, ""},
  };
  std::ostringstream err;
  std::int64_t now = 5000;
  BatchLog log(err, [&now] { return now; });
  log.StartProgress();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.time);
    now = step.time;
    const std::size_t before = err.str().size();
    log.Progress(step.percentage);
    EXPECT_EQ(err.str().substr(before), step.line);
  }
}

TEST(BatchLog, LinesAsTheyAre) {
  std::ostringstream err;
  BatchLog log(err, [] { return std::int64_t{0}; });
  log.Line("GHOST not found");
  log.Line("1 error encountered. Continue (y/n)? y");
  EXPECT_EQ(err.str(), "GHOST not found\n1 error encountered. Continue (y/n)? y\n");
}
