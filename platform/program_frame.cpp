/*
 * Wraps a driver's stages: RunFramed reads the command line, builds the Program through which the
 * stages print and write, and passes their exit code on once the outputs are placed.
 */
#include "platform/program_frame.h"

#include <utility>

// The choice of placing reads the member frame, which must stay declared before outputs.
Program::Program(const ProgramFrame& runFrame, CommandLine commandLine, const Machine& runMachine,
                 Console& runConsole)
    : frame(runFrame),
      line(std::move(commandLine)),
      machine(runMachine),
      console(runConsole),
      out(runConsole.out),
      outputs(frame.holdsOutputs ? Outputs::Placing::kTogether : Outputs::Placing::kAtOnce) {}

int Program::Usage() const {
  frame.printUsage(out);
  return kExitFailure;
}

int Program::Refuse(std::string_view refusal) const {
  out << refusal << '\n';
  return kExitFailure;
}

int RunFramed(const ProgramFrame& frame, const Arguments& arguments, const Machine& machine,
              Console& console, Stages stages) {
  CommandLine line = ReadCommandLine(arguments, frame.options);
  const auto printHelp = [&frame](std::ostream& out) {
    frame.printUsage(out);
    PrintLines(frame.help, out);
  };
  // Returns before a Program exists, so no stage runs.
  if (const std::optional<int> answered =
          AnswerHelpOrVersion(line, frame.name, printHelp, console.out)) {
    return *answered;
  }
  Program run(frame, std::move(line), machine, console);
  const int exitCode = stages(run);
  // Reached whatever the exit code: after a 1, outputs still held take their names too. An
  // exception skips it, and the destructor of run drops them.
  run.CommitOutputs();
  return exitCode;
}

void PrintLines(std::span<const std::string_view> lines, std::ostream& out) {
  for (std::string_view line : lines) out << line << '\n';
}

void PrintLines(std::span<const std::string> lines, std::ostream& out) {
  for (const std::string& line : lines) out << line << '\n';
}

// With no lines nothing is printed and the answer is false.
bool StopsWith(std::span<const std::string> lines, std::ostream& out) {
  PrintLines(lines, out);
  return !lines.empty();
}
