/*
 * Runs the program on the arguments after argv[0], with its messages on std::cout.
 */
#include <iostream>

#include "pc/pc_program.h"
#include "platform/io_error.h"
#include "platform/machine_figures.h"

int main(int argc, char** argv) {
  return RunProgram([&] {
    return RunPc(std::vector<std::string>(argv + 1, argv + argc), std::cout, LargestFreeBlock());
  });
}
