// The exchange program: takes a study of the suite to the field's other
// tools. It reads what the study folder holds under NAME: the percentage
// matrix (NAME.PC, or NAME.LPP with --lpp), the first marked series the
// cognate percentage program would read for NAME (NAME.000 with NAME.NAM,
// NAME.S00, NAME.C00 or NAME.G00), and the trees of the tree program and of
// the support program (NAME.NWK, NAME.NJN, NAME.BNW, NAME.BNJ); it tells what
// it found and writes from each what can be written (nex/exchange_files.h).
#pragma once

#include "platform/program.h"

// Console lines go to console.out. Answers 0 when the files are written, 1
// for the usage text, a refusal or errors in the series; a file failure
// raises the I/O error report.
int RunNex(const Arguments& arguments, const Machine& machine, Console& console);
