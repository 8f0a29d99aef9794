// FENKMRG: merges the vocabulary files of a study into item-by-item lists in
// which the linguist marks cognate groups for the cognate percentage program.
//
//   FENKMRG MYDATA    reads MYDATA.LST and the vocabularies it names, writes
//                     MYDATA.NAM and MYDATA.000, MYDATA.001, ...
#pragma once

#include <cstdint>
#include <ostream>

// The whole run. largestBlock is the largest block of memory that can still be
// allocated, in bytes: it decides how many items one pass merges. Answers the
// exit code.
int RunMerge(int argc, const char* const* argv, std::int32_t largestBlock, std::ostream& out);
