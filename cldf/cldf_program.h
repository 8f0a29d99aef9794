// FENKCLDF: makes a study of the suite straight from a published word list
// (a CLDF Wordlist: a metadata file and CSV tables), so that it goes through
// FENKPC, FENKLPP, FENKTREE and FENKED as it is.
//
//   FENKCLDF uralex/cldf URALEX      reads the dataset in uralex/cldf and
//                                    writes, into the current directory,
//                                    URALEX.LST and a .VOC file per language,
//                                    URALEX.S00 (the cognate sets as marks)
//                                    and URALEX.ITM (the meanings of the items)
//
// Options choose the languages (--languages FILE, --min-coverage SHARE), the
// meanings (--meanings FILE) and how borrowed forms count (--loans keep or
// unique). The whole dataset and the choice are checked before any file is
// written: a fault is told with its file and line, and nothing is written.
#pragma once

#include "platform/program.h"

// Console lines go to console.out. Answers the exit code: 0 when the study
// was written (and for --help), 1 when the run stopped without writing it.
int RunCldf(const Arguments& arguments, const Machine& machine, Console& console);
