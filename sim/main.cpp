#include <iostream>

#include "platform/io_error.h"
#include "sim/sim_program.h"

int main(int argc, char** argv) {
  return RunProgram([&] { return RunSim(argc, argv, SystemMachine(), std::cout); });
}
