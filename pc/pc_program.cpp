/*
 * Takes the one file name on the command line, opens the series it names, counts the cognates of
 * every item into a matrix and writes that matrix as percentages. MarkedSeriesReader does the
 * reading: Open has to answer nothing before ReadItems may be called, and lines from either of
 * them end the run with the failure code before a matrix is written. RunPc hands these stages to
 * the frame that also serves the usage and help texts.
 */
#include "pc/pc_program.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/next_commands.h"
#include "pc/cognate_counts.h"
#include "pc/marked_series.h"
#include "platform/program_frame.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "Usage:",
    "FENKPC <file name>",
    "in which <file name> is the name of the first file containing",
    "cognate groups.",
    " You may omit its extension if it is .000",
    "For instance:",
    "",
    "FENKPC MYDATA.000",
    "",
    "or:",
    "",
    "FENKPC MYDATA",
};
constexpr std::string_view kMatrixExtension = ".PC";
constexpr std::string_view kComputing = "Computing cognate percentages...";
constexpr std::string_view kDone = "  Done.";
constexpr std::string_view kResultIn = "Cognates percentages are in file {}";

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

// --help: the usage text, then the series it reads and the files it writes.
constexpr std::string_view kHelp[] = {
    "",
    "FENKPC MYDATA.S00, FENKPC MYDATA.C00 or FENKPC MYDATA.G00 reads lists",
    "with a header of their own instead.",
    "",
    "Reads, from the first file on up to the first number missing:",
    "  MYDATA.000, MYDATA.001, ...  the merged lists of FENKMRG, marked,",
    "                               with the names in MYDATA.NAM",
    "  MYDATA.S00, MYDATA.S01, ...  item by item, with a header",
    "  MYDATA.C00, MYDATA.C01, ...  the same",
    "  MYDATA.G00, MYDATA.G01, ...  list by list, with a header",
    "Writes:",
    "  MYDATA.PC    the cognate percentages, into the current directory",
    "  MYDATA.ERR   the errors found, beside the lists (only when there are any)",
};

constexpr ProgramFrame kFrame{.name = "FENKPC", .printUsage = PrintUsage, .help = kHelp};

// The error file and the matrix take their names when the run is done: a
// run that fails or is killed leaves the earlier ones as they were.
int PcStages(Program& program) {
  std::ostream& out = program.out;
  if (program.line.words.size() != 1) return program.Usage();
  const std::int32_t memory = program.machine.largestFreeBlock();
  out << '\n';
  MarkedSeriesReader reader(program.outputs, program.line.words[0]);
  if (StopsWith(reader.Open(), out)) return kExitFailure;
  // No line end here: "  Done." or the number of errors goes on the same line. The flush shows the
  // text before the reading, which may take long.
  out << kComputing << std::flush;
  CountMatrix counts;
  if (StopsWith(reader.ReadItems(memory, CountInto(counts)), out)) return kExitFailure;

  const MarkedSeries& series = reader.Series();
  // The matrix started empty; its number of lists comes from the header, not from the items read.
  counts.listCount = series.header.listCount;
  Settle(counts);
  // The name alone, without its directory: study/data.s00 gives DATA.PC in the current directory.
  const std::string matrix = series.name.name + std::string(kMatrixExtension);
  WritePercentages(program.outputs, counts, series.header.names, matrix);
  // The outputs take their names before the console says Done, so a failure here leaves that word
  // unprinted.
  program.CommitOutputs();
  out << kDone << '\n';
  PrintLines(WhatWasRead(series), out);
  out << fmt::format(kResultIn, matrix) << '\n';
  out << '\n';
  for (const NextCommand& next : NextCommands(series.name.name)) {
    out << next.purpose << '\n' << next.command << '\n';
  }
  out << '\n';
  return kExitSuccess;
}

}  // namespace

int RunPc(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, PcStages);
}
