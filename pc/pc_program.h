// FENKPC: turns a series of item lists in which a linguist has marked the
// cognate groups into the matrix of cognate percentages between the lists.
//
//   FENKPC DATA        reads DATA.000 (names in DATA.NAM), DATA.001 ...
//   FENKPC DATA.S00    reads DATA.S00, DATA.S01 ... (the same for .C00 and .G00)
//
// The errors found in the lists go to DATA.ERR (beside the lists); a run
// without errors removes that file and writes DATA.PC into the current
// directory.
#pragma once

#include "platform/program.h"

// Console lines go to console.out; the memory figure sizes the buffers of a
// list-by-list series. Answers the exit code: 0 when the percentages are
// written, 1 when the run stopped without them (the usage text, a refusal,
// errors in the lists).
int RunPc(const Arguments& arguments, const Machine& machine, Console& console);
