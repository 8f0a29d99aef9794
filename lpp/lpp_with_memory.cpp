/*
 * Hands RunLpp to MainWithMemory together with the command line's arguments.
 */
#include "lpp/lpp_program.h"
#include "tests/support/main_with_memory.h"

int main(int argc, char** argv) { return MainWithMemory(argc, argv, RunLpp); }
