/*
 * Passes the arguments and RunTree to ProgramMain, returning its result.
 */
#include "platform/program.h"
#include "tree/tree_program.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv, RunTree); }
