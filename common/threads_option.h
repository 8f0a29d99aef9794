// "--threads N" on the command line of a program that works on every core:
// N threads (1 to kMostThreads) instead of one per core, given anywhere on the line
// as "--threads 4" or "--threads=4" (platform/command_line.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/command_line.h"

inline constexpr std::string_view kThreadsOption = "--threads";
inline constexpr OptionSpec kThreadsOptionSpec = {kThreadsOption, true};
inline constexpr std::int32_t kMostThreads = 256;

// "--threads must be followed by a whole number from 1 to 256"
std::string BadThreadsRefusal();

// Sets threads to the N of the option where it was given last; without
// the option threads stays as it is. Answers false when any N given is
// missing or outside 1 .. kMostThreads.
bool ThreadsOption(const CommandLine& line, int& threads);
