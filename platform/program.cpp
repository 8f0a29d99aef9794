#include "platform/program.h"

#include <malloc.h>

#include <iostream>

#include "platform/io_error.h"
#include "platform/program_path.h"
#include "platform/vt_terminal.h"

Machine ThisMachine() {
  return Machine{LargestFreeBlock, FreeDiskSpace, ReadLocalTime, CoreCount, SteadyMilliseconds,
                 ProgramDirectory};
}

int ProgramMain(int argc, const char* const* argv, Driver run, const Machine& machine) {
  // A run is short and its stages ask for much the same memory one after
  // another: what one frees is kept for the next instead of going back to
  // the system and coming again as fresh pages.
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  const Arguments arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A full-screen driver takes the screen over inside the run, so an I/O
  // error unwinding from it gives the screen back before RunProgram reports
  // the error.
  VtTerminal terminal;
  Console console{std::cout, terminal};
  return RunProgram([&] { return run(arguments, machine, console); });
}
