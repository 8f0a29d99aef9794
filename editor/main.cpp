/*
 * Runs the editor on a VtTerminal, which outlives the run, with the arguments after the program's
 * name.
 */
#include "editor/editor_program.h"
#include "platform/io_error.h"
#include "platform/program_path.h"
#include "platform/vt_terminal.h"

int main(int argc, char** argv) {
  VtTerminal terminal;
  return RunProgram([&] {
    return RunFenked(std::vector<std::string>(argv + 1, argv + argc), ProgramDirectory(), terminal);
  });
}
