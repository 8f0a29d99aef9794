// The frame every program of the suite runs in: what each does before and
// after its own work. The frame reads the command line, answers --help and
// --version, holds the run's outputs so that they take their names together,
// and puts them in place when the run ends; a driver is only its stages.
//
// A driver names its program, its usage text and its options once,
//
//   constexpr std::string_view kUsage[] = {"", "Usage:", "FENKPC <file name>", ...};
//   void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }
//   constexpr std::string_view kHelp[] = {"", "Reads, from the first file on ...", ...};
//   constexpr ProgramFrame kFrame{.name = "FENKPC", .printUsage = PrintUsage, .help = kHelp};
//
// writes its stages as one function of the run,
//
//   int PcStages(Program& program) {
//     if (program.line.words.size() != 1) return program.Usage();  // usage text, exit code 1
//     if (refused) return program.Refuse(refusal);  // one line, exit code 1
//     ... the stages, their files written into program.outputs,
//         their console lines on program.out ...
//     program.CommitOutputs();  // every file of the run takes its name
//     ... the closing lines ...
//     return kExitSuccess;
//   }
//
// and its driver is the frame around them:
//
//   int RunPc(const Arguments& arguments, const Machine& machine, Console& console) {
//     return RunFramed(kFrame, arguments, machine, console, PcStages);
//   }
//
// The outputs: the run's Outputs (platform/output_file.h), which the stages
// hand to every writer. Every finished output waits, and when the stages
// return, what waits takes its name; a run that fails or is killed before
// leaves every file of the earlier run as it was. The closing lines name
// files that are in place, so the stages commit before they print them (a
// failure there is the I/O error report, with no closing lines). A run that
// stops without its files drops them (DropOutputs). A program whose outputs
// must reach their names at once (the editor's saves are the user's own
// edits) says so in its frame.
//
// The console: the work below the driver answers what happened (a result,
// or the lines of a refusal, StopsWith) and the driver prints it. Each
// console line is one template, formatted with the fmt library, so that a
// reader who greps for a message finds it whole:
//
//   constexpr std::string_view kResultIn = "Cognates percentages are in file {}";
//   program.out << fmt::format(kResultIn, matrix) << '\n';
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/output_file.h"
#include "platform/program.h"

struct ProgramFrame {
  std::string_view name;  // "FENKTREE": the version line, and texts that name the program
  // The usage text: for --help (exit code 0) and a command line the program
  // cannot run (exit code 1).
  void (*printUsage)(std::ostream& out) = nullptr;
  std::span<const OptionSpec> options = {};  // the program's own options
  // What --help prints after the usage text: every option and every file the
  // program reads and writes.
  std::span<const std::string_view> help = {};
  // Whether the run's outputs wait for its end; no: each takes its name as
  // soon as it is written whole.
  bool holdsOutputs = true;
};

// One run of a program, as its stages see it: what it was given, and its
// outputs.
class Program {
 public:
  Program(const ProgramFrame& frame, CommandLine commandLine, const Machine& runMachine,
          Console& runConsole);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const ProgramFrame& frame;
  const CommandLine line;
  const Machine& machine;
  Console& console;
  std::ostream& out;  // console.out, where the console lines go
  Outputs outputs;    // of the run, for every writer of the stages

  // Prints the usage text on out; answers the exit code 1.
  int Usage() const;
  // Prints the refusal as a line of its own on out; answers the exit code 1.
  int Refuse(std::string_view refusal) const;

  // Every output written whole so far takes its name (and every stale one
  // goes); what is written after takes its name at once. FailIo when one
  // cannot. Also what the frame does when the stages return.
  void CommitOutputs() { outputs.Commit(); }
  // Every output written so far is dropped: the names keep what they had.
  void DropOutputs() { outputs.Drop(); }
};

using Stages = int (*)(Program& program);

// The whole of a driver: answers --help and --version, else runs the stages
// with the outputs held, and puts the outputs in place when they return.
// Answers the exit code; an I/O error unwinds to the caller's report
// (RunProgram), every output held dropped.
int RunFramed(const ProgramFrame& frame, const Arguments& arguments, const Machine& machine,
              Console& console, Stages stages);

// The lines of a text, each ended.
void PrintLines(std::span<const std::string_view> lines, std::ostream& out);
void PrintLines(std::span<const std::string> lines, std::ostream& out);

// What a stage answers when the run must stop there (its refusal, the
// errors it found), printed; answers whether there was any:
//   if (StopsWith(reader.Open(), program.out)) return kExitFailure;
bool StopsWith(std::span<const std::string> lines, std::ostream& out);
