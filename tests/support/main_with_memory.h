// For tests and benchmarks only: the main of a program with the memory
// figure given on the command line instead of the machine's, so that the
// multi-pass plans and the refusals for lack of memory run from a built
// program on small studies.
//
//   pc_with_memory BYTES [ARGUMENT...]     (the same for merge_ and lpp_with_memory)
#pragma once

#include <cstdint>
#include <iostream>

#include "platform/program.h"
#include "platform/text_file.h"

inline int MainWithMemory(int argc, const char* const* argv, Driver run) {
  std::int32_t bytes = 0;
  if (argc < 2 || !ParseWholeNumber(argv[1], bytes) || bytes < 0) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "") << " BYTES [ARGUMENT...]\n";
    return 2;
  }
  Machine machine = ThisMachine();
  machine.largestFreeBlock = [bytes] { return bytes; };
  // The figure stands where the program has its own name.
  return ProgramMain(argc - 1, argv + 1, run, machine);
}
