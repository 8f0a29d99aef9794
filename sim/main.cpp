/*
 * Runs RunSim through ProgramMain, whose result is the exit code.
 */
#include "platform/program.h"
#include "sim/sim_program.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv, RunSim); }
