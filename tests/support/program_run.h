// Running a program's driver in-process, as its main does, on figures of the
// test's own: small memory, a full disk, a fixed clock.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/io_error.h"
#include "platform/program.h"
#include "platform/scripted_terminal.h"

// Figures that stop no run until a test makes one of them small. The steady
// clock stands still unless a test moves it.
struct Figures {
  std::int32_t memory = 1 << 30;
  std::int32_t disk = 1 << 30;
  LocalTime time{10, 20, 30, 40};
  int cores = 1;
};

inline Machine MachineWith(Figures figures = {}) {
  return Machine{[figures] { return figures.memory; },
                 [figures](std::string_view) { return figures.disk; },
                 [figures] { return figures.time; },
                 [figures] { return figures.cores; },
                 [] { return std::int64_t{0}; },
                 [] { return std::string(); }};
}

// Standard output kept as text, and a scripted terminal for the full-screen
// programs, whose keys the test adds.
struct TestConsole {
  explicit TestConsole(TerminalFacts facts = {3, 25, 80, 0x76}) : terminal(facts) {}
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  std::ostringstream out;
  ScriptedTerminal terminal;
  std::ostringstream err;
  Console console{out, terminal, err};
};

// A whole run of a line-by-line program as its main makes it, the I/O error
// report included: the exit code and what it printed.
struct ProgramRun {
  int exitCode = 0;
  std::string out;
};

inline ProgramRun RunDriver(Driver run, const Arguments& arguments,
                            const Machine& machine = MachineWith()) {
  TestConsole io;
  ProgramRun result;
  result.exitCode = RunProgram([&] { return run(arguments, machine, io.console); });
  result.out = io.out.str();
  return result;
}
