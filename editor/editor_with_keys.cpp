// For tests and benchmarks only: FENKED on the scripted terminal, its keys
// from a file (the words of editor/key_script.h), its program directory the
// current one. It prints what the terminal shows when the run ends, the
// lines the editor leaves behind, as FENKED leaves them on a real terminal.
//
//   editor_with_keys KEYS [ARGUMENT...]
//
// A script that runs out before the editor ends is a failure: it prints the
// screen the editor was waiting on, to standard error, and exits with 99.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "editor/editor_program.h"
#include "editor/key_script.h"
#include "platform/io_error.h"
#include "platform/scripted_terminal.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: editor_with_keys KEYS [ARGUMENT...]\n";
    return 2;
  }
  std::ifstream keys(argv[1], std::ios::binary);
  if (!keys) {
    std::cerr << "editor_with_keys: cannot read " << argv[1] << "\n";
    return 2;
  }
  const std::string script((std::istreambuf_iterator<char>(keys)),
                           std::istreambuf_iterator<char>());
  ScriptedTerminal terminal;
  std::string problem;
  if (!AddKeyScript(terminal, script, problem)) {
    std::cerr << "editor_with_keys: no such key: " << problem << "\n";
    return 2;
  }
  // The program directory is the current one, where a golden case keeps its
  // FENKED.CFG.
  Machine machine = ThisMachine();
  machine.programDirectory = [] { return std::string(); };
  std::ostringstream out;  // the editor speaks through the terminal
  Console console{out, terminal};
  const Arguments arguments(argv + 2, argv + argc);
  int code = 0;
  try {
    code = RunProgram([&] { return RunFenked(arguments, machine, console); });
  } catch (const ScriptExhausted&) {
    std::cerr << "editor_with_keys: the keys ran out; the screen shows:\n";
    for (int row = 1; row <= terminal.Shown().Rows(); ++row) {
      std::cerr << terminal.Shown().TrimmedRowText(row) << "\n";
    }
    return 99;
  }
  std::cout << terminal.console;
  return code;
}
