#include "platform/io_error.h"
#include "tree/tree_program.h"

int main(int argc, char** argv) { return RunProgram([&] { return RunTree(argc, argv); }); }
