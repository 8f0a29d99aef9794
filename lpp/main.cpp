/*
 * Runs RunLpp on a VtTerminal, giving it the largest free block and core count.
 */
#include "lpp/lpp_program.h"
#include "platform/io_error.h"
#include "platform/machine_figures.h"
#include "platform/vt_terminal.h"

int main(int argc, char** argv) {
  VtTerminal terminal;
  return RunProgram([&] { return RunLpp(argc, argv, LargestFreeBlock(), CoreCount(), terminal); });
}
