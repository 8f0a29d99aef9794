// For tests and benchmarks only: FENKPC with a memory figure given on the
// command line instead of the machine's, so that a list-by-list series can be
// read in several passes, or with too little memory, from the built program.
//
//   pc_with_memory BYTES [ARGUMENT...]
#include <cstdint>
#include <iostream>

#include "pc/pc_program.h"
#include "platform/io_error.h"
#include "platform/text_file.h"

int main(int argc, char** argv) {
  std::int32_t largestBlock = 0;
  if (argc < 2 || !ParseWholeNumber(argv[1], largestBlock)) {
    std::cerr << "usage: pc_with_memory BYTES [ARGUMENT...]\n";
    return 2;
  }
  return RunProgram([&] {
    return RunPc(std::vector<std::string>(argv + 2, argv + argc), std::cout, largestBlock);
  });
}
