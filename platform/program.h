// What every program of the suite is handed by its main: the words of its
// command line, the figures of the machine it runs on, and where it speaks.
// A program's library has one driver of one shape,
//
//   int RunTree(const Arguments& arguments, const Machine& machine, Console& console);
//
// which runs the program's stages in the frame of platform/program_frame.h,
// and its main.cpp is the one line
//
//   int main(int argc, char** argv) { return ProgramMain(argc, argv, RunTree); }
//
// Tests call the driver in-process with figures of their own (small memory,
// a full disk, a fixed clock) and a scripted terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine_figures.h"
#include "platform/terminal.h"

// The command-line words after the program's name.
using Arguments = std::vector<std::string>;

// The exit codes of every program of the suite, so that a script can tell a
// failure from a success (FENKPC DATA && FENKTREE DATA): 0 when the run did
// its job without errors; 1 when it stopped without doing it (the usage text,
// a refused or missing input, errors found in the input) or found errors on
// the way; an I/O error report's number (platform/io_error.h) when the file
// system failed.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// The figures of the machine a run consults, each asked where the run needs
// it: the memory once where a program plans its passes or checks its need,
// and by the simulator before each language it creates; the free disk space
// by the simulator's gauge (sim/disk_gauge.h), which reads it anew only near
// its thresholds or after a few hundred questions; the clock once, for a
// seed; the cores once, for the threads.
struct Machine {
  std::function<std::int32_t()> largestFreeBlock;
  std::function<std::int32_t(std::string_view directory)> freeDiskSpace;
  std::function<LocalTime()> localTime;
  std::function<int()> coreCount;
  std::function<std::int64_t()> steadyMilliseconds;  // SteadyMilliseconds
  // The directory of the program file, ending with its "/" ("" for the
  // current one): where the files that belong to the program lie. Asked
  // only by a program that has such files.
  std::function<std::string()> programDirectory;
};

// The machine the program runs on (platform/machine_figures.h).
Machine ThisMachine();

// Where a run speaks: standard output for the programs that write line by
// line, the terminal for the full-screen ones (which also print their
// console lines through it), standard error for what a full-screen program
// run without its screen (FENKLPP --batch) would have shown there.
struct Console {
  std::ostream& out;
  Terminal& terminal;
  std::ostream& err = std::cerr;
};

using Driver = int (*)(const Arguments& arguments, const Machine& machine, Console& console);

// The whole of a program's main: the arguments after argv[0], the machine
// (this one unless a test tool gives figures of its own), standard output
// and the real terminal, and the I/O error report (RunProgram). Answers the
// exit code.
int ProgramMain(int argc, const char* const* argv, Driver run, const Machine& machine = ThisMachine());
