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

constexpr ProgramFrame kFrame{.name = "FENKPC", .printUsage = PrintUsage};

// The error file and the matrix take their names when the run is done: a
// run that fails or is killed leaves the earlier ones as they were.
int PcStages(Program& program) {
  std::ostream& out = program.out;
  if (program.line.words.size() != 1) return program.Usage();
  const std::int32_t memory = program.machine.largestFreeBlock();
  out << '\n';
  MarkedSeriesReader reader(program.outputs, program.line.words[0]);
  if (const std::vector<std::string> refusal = reader.Open(); !refusal.empty()) {
    PrintLines(refusal, out);
    return kExitFailure;
  }
  out << kComputing << std::flush;
  CountMatrix counts;
  if (const std::vector<std::string> errors = reader.ReadItems(memory, CountInto(counts));
      !errors.empty()) {
    PrintLines(errors, out);
    return kExitFailure;
  }

  const MarkedSeries& series = reader.Series();
  counts.listCount = series.header.listCount;
  const std::string matrix = series.name.name + std::string(kMatrixExtension);
  WritePercentages(program.outputs, counts, series.header.names, matrix);
  program.CommitOutputs();
  out << kDone << '\n';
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
