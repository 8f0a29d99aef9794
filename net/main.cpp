/*
 * Hands the command line to ProgramMain with RunNet as the program.
 */
#include "net/net_program.h"
#include "platform/program.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv, RunNet); }
