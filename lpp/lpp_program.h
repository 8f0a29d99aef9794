// FENKLPP: lexicophonological similarities between the vocabularies of a
// study. Reads the list file and the vocabularies it names, compares every
// two languages sound symbol against sound symbol on a progress screen, and
// writes the similarity matrix for the tree program and the matrix editor.
//
//   FENKLPP MYDATA    reads MYDATA.LST and the vocabularies it names, writes
//                     MYDATA.LPP, and MYDATA.ERR when it found anything wrong
//   FENKLPP --threads 4 MYDATA
//                     the same on 4 threads (the default: one per core);
//                     --threads 1 compares the pairs one after another
//   FENKLPP --batch MYDATA
//                     the same without the screen, for scripts: what the
//                     screen would show goes to standard error, and the
//                     question after errors is answered y (lpp/batch_log.h);
//                     without a terminal a run is such a run, and says so
//                     first on standard error
//   FENKLPP --stop-on-errors MYDATA
//                     the question after errors is answered n, with or
//                     without the screen
#pragma once

#include "platform/program.h"

// The whole run on console.terminal (without the screen, what the screen
// would show goes to console.err). The largest block of memory that can
// still be allocated, in bytes, is the run's memory budget; the machine's
// cores are the number of threads unless the command line sets it. Answers
// the exit code: 0 when every pair of the study was compared without errors;
// 1 when the run stopped without the matrix (the usage text, a refusal, too
// few languages, too little memory, the answer n) and when it wrote one
// after errors in the list or without some of its pairs.
int RunLpp(const Arguments& arguments, const Machine& machine, Console& console);
