// FENKMRG: merges the vocabulary files of a study into item-by-item lists in
// which the linguist marks cognate groups for the cognate percentage program.
//
//   FENKMRG MYDATA    reads MYDATA.LST and the vocabularies it names, writes
//                     MYDATA.NAM and MYDATA.000, MYDATA.001, ...
#pragma once

#include "platform/program.h"

// The whole run; console lines go to console.out. The largest block of
// memory that can still be allocated decides how many items one pass
// merges. Answers the exit code: 0 when the lists are merged, 1 when the run
// stopped without merging them (the usage text, a refusal, nothing to merge,
// too little memory).
int RunMerge(const Arguments& arguments, const Machine& machine, Console& console);
