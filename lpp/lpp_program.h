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
#pragma once

#include <cstdint>

#include "platform/terminal.h"

// The whole run on the given terminal. largestBlock is the largest block of
// memory that can still be allocated, in bytes: the run's memory budget;
// cores the number of threads to compare on unless the command line sets it.
// Answers the exit code.
int RunLpp(int argc, const char* const* argv, std::int32_t largestBlock, int cores,
           Terminal& terminal);
