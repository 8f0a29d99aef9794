// For tests and benchmarks only: FENKMRG with a memory figure given on the
// command line instead of the machine's, so that the multi-pass plans and the
// refusal for lack of memory can be run on small studies.
//
//   merge_with_memory BYTES [ARGUMENT...]
#include <cstdint>
#include <iostream>

#include "merge/merge_program.h"
#include "platform/io_error.h"
#include "platform/text_file.h"

int main(int argc, char** argv) {
  std::int32_t largestBlock = 0;
  if (argc < 2 || !ParseWholeNumber(argv[1], largestBlock)) {
    std::cerr << "usage: merge_with_memory BYTES [ARGUMENT...]\n";
    return 2;
  }
  // The figure stands where FENKMRG has its own name.
  return RunProgram([&] { return RunMerge(argc - 1, argv + 1, largestBlock, std::cout); });
}
