// "--threads N" on the command line of a program that works on every core:
// N threads (1 to 256) instead of one per core. The option may stand
// anywhere on the line; the other words keep their order and meaning.
#pragma once

#include <string_view>

#include "platform/program.h"

inline constexpr std::string_view kBadThreads =
    "--threads must be followed by a whole number from 1 to 256";

// The command line without "--threads N", wherever it stands; threads is set
// to the last N given and stays as it is without one. Answers false when N
// is missing or outside 1 .. 256.
bool TakeThreadsOption(const Arguments& arguments, Arguments& rest, int& threads);
