// For tests and benchmarks only: FENKLPP with a memory figure given on the
// command line instead of the machine's, so that the schedule in several
// blocks and the refusals for lack of memory can be run on small studies.
//
//   lpp_with_memory BYTES [ARGUMENT...]
#include <cstdint>
#include <iostream>

#include "lpp/lpp_program.h"
#include "platform/io_error.h"
#include "platform/machine_figures.h"
#include "platform/text_file.h"
#include "platform/vt_terminal.h"

int main(int argc, char** argv) {
  std::int32_t largestBlock = 0;
  if (argc < 2 || !ParseWholeNumber(argv[1], largestBlock) || largestBlock < 0) {
    std::cerr << "usage: lpp_with_memory BYTES [ARGUMENT...]\n";
    return 2;
  }
  VtTerminal terminal;
  // The figure stands where FENKLPP has its own name.
  return RunProgram([&] { return RunLpp(argc - 1, argv + 1, largestBlock, CoreCount(), terminal); });
}
