// "--threads N" on the command line of a program that works on every core:
// N threads (1 to 256) instead of one per core, given anywhere on the line
// as "--threads 4" or "--threads=4" (platform/command_line.h).
#pragma once

#include <string_view>

#include "platform/command_line.h"

inline constexpr std::string_view kThreadsOption = "--threads";
inline constexpr OptionSpec kThreadsOptionSpec = {kThreadsOption, true};
inline constexpr std::string_view kBadThreads =
    "--threads must be followed by a whole number from 1 to 256";

// Sets threads to the N of the option where it was given last; without
// the option threads stays as it is. Answers false when any N given is
// missing or outside 1 .. 256.
bool ThreadsOption(const CommandLine& line, int& threads);
