// FENKSIM: the family simulator's main line.
//
//   FENKSIM MYDATA          reads MYDATA.SIM; errors go to MYDATA.ERR
//
// A run checks the whole command file and reports every error into the
// error file; only a file without errors is simulated. It then writes the
// log MYDATA.LOG, the percentages MYDATA$.PC and, as the LOG setting asks,
// the item lists MYDATA$.S00 ... and the vocabularies listed in MYDATA$.LST.
// A full disk does not stop the run: each output that does not fit says so.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/program.h"

struct SimNames {
  std::string baseName;        // directory and name part: the .SIM, .ERR and .LOG
  std::string resultBaseName;  // with "$": the .PC, .S00 and .LST
  std::string diskDirectory;   // where the disk space is measured: the output directory
};

// The command-line rules for the words of the command line (--help and
// --version are answered before); answers false, having printed the usage
// text or the refusal, when the run cannot start.
bool CheckArgument(const Arguments& arguments, std::ostream& console, SimNames& names);

// The summary after the command file has been checked.
void ReportErrorSummary(std::uint32_t errorCount, const std::string& baseName,
                        std::ostream& console);

// Console lines go to console.out; the machine's figures decide the memory
// check, the disk checks of the outputs and, without a SEED setting, the seed.
// Answers 0 when everything asked for was simulated and saved; 1 for a stop
// (the usage text, a refused or missing command file, errors in it, too
// little memory) and for an output that the disk could not hold.
int RunSim(const Arguments& arguments, const Machine& machine, Console& console);
