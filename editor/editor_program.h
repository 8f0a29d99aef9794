// FENKED: the full-screen viewer and editor of percentage matrix files.
//
//   FENKED MYDATA          edits MYDATA.PC (a new matrix when it does not exist)
//   FENKED MYDATA.TPC      views it (also .DPC, .LPP, .TLP, .DLP)
//   FENKED MYDATA.PC US    with the US key table, whatever FENKED.CFG holds
//
// A .PC matrix can be changed and saved; every kind can be formatted for
// printing. The key configuration FENKED.CFG lies in the program's own
// directory.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal.h"

// The run; `arguments` are the command-line words after the program's name,
// `programDirectory` the directory of the program file ("" for the current
// one, else ending with its separator). Answers the exit code: 0 for every
// orderly end, 1 when the terminal is no screen the editor can use.
int RunFenked(const std::vector<std::string>& arguments, const std::string& programDirectory,
              Terminal& terminal);
