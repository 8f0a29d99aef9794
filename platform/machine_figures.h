// Memory and disk figures of the machine, as 32-bit counts of bytes, and
// the number of its cores.
//
// The programs plan their passes and check their outputs against these
// figures. A program is not handed the figures but the functions that read
// them (the Machine of platform/program.h), which it calls where it needs a
// figure; tests hand it functions of their own, so that the multi-pass and
// the out-of-space paths run with small figures.
#pragma once

#include <cstdint>
#include <string_view>

// The largest block that can still be allocated: the machine's available
// memory (MemAvailable), capped at 2^31 - 1.
std::int32_t LargestFreeBlock();

// Free space of the file system that holds the given directory ("" for the
// current one), capped at 2^31 - 1.
std::int32_t FreeDiskSpace(std::string_view directory);

// The processors this program may run on (its affinity mask), at least 1.
int CoreCount();

// Milliseconds on a clock that only goes forward (not the time of day), for
// telling how long something took.
std::int64_t SteadyMilliseconds();

// Local time with hundredths of a second, for seeding a random generator.
struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};
LocalTime ReadLocalTime();
