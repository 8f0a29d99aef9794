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

#include "platform/program.h"

// The run on console.terminal; the key configuration lies in
// machine.programDirectory. Answers the exit code: 0 when the editor ran and
// was left, 1 when it stopped before showing a matrix (the usage text, a
// missing view-only file, a matrix it cannot show, a terminal that is no
// screen the editor can use).
int RunFenked(const Arguments& arguments, const Machine& machine, Console& console);
