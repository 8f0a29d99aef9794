/*
 * Runs the merge inside RunProgram, whose result becomes the process's exit code.
 */
#include <iostream>

#include "merge/merge_program.h"
#include "platform/io_error.h"
#include "platform/machine_figures.h"

int main(int argc, char** argv) {
  return RunProgram([&] { return RunMerge(argc, argv, LargestFreeBlock(), std::cout); });
}
