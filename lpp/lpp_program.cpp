#include "lpp/lpp_program.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "common/next_commands.h"
#include "common/percentage_matrix.h"
#include "common/study_size.h"
#include "common/text_screen.h"
#include "common/threads_option.h"
#include "common/vocabulary_files.h"
#include "lpp/comparison_schedule.h"
#include "lpp/similarity_run.h"
#include "lpp/study_list.h"
#include "platform/program_frame.h"

namespace {

constexpr std::string_view kProgramName = "FENKLPP";
// Bytes kept free beside the two largest vocabularies and their tables.
constexpr std::int32_t kMemoryReserve = 4096;
// Without the screen: for scripts and batch queues.
constexpr std::string_view kBatchOption = "--batch";
constexpr std::string_view kStopOnErrorsOption = "--stop-on-errors";
constexpr OptionSpec kOptions[] = {
    kThreadsOptionSpec, {kBatchOption, false}, {kStopOnErrorsOption, false}};

void PrintUsage(std::ostream& out) { PrintListUsage(kProgramName, out); }

// --help: the usage text, then its options and the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "Options:",
    "  --threads N       compare on N threads (1 to 256); else one per core",
    "  --batch           without the screen, for scripts: what the screen would",
    "                    show goes to standard error, and the question after",
    "                    errors is answered y (so too without a terminal)",
    "  --stop-on-errors  the question after errors is answered n",
    "",
    "Reads:   MYDATA.LST and the vocabularies (.VOC) it names",
    "Writes, beside MYDATA.LST:",
    "  MYDATA.LPP   the lexicophonological similarities",
    "  MYDATA.ERR   the vocabularies left out and the warnings (only when",
    "               there are any)",
};

constexpr ProgramFrame kFrame{.name = kProgramName, .printUsage = PrintUsage,
                               .options = kOptions, .help = kHelp};

constexpr std::string_view kListExtension = ".LST";
constexpr std::string_view kErrorExtension = ".ERR";
constexpr std::string_view kMatrixExtension = ".LPP";
// The list: DATA.LST.
constexpr std::string_view kReading = "Reading {}...";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kClosingAll = "Closing all files and exiting...";
// The error file: DATA.ERR.
constexpr std::string_view kErrorsSaved = "Errors have been saved in file {}";
constexpr std::string_view kTooFew = "Too few languages: {} (minimum: {}). Exiting...";
constexpr std::string_view kNeedAbout = "I need about {} bytes of free memory";
constexpr std::string_view kSenseOnly = "but I sense only {}";
constexpr std::string_view kExitingNow = "Exiting....";
constexpr std::string_view kSimilaritiesIn = "Lexicophonological similarities are in file {}";
// The list and the count: "Errors encountered reading DATA.LST: 2".
constexpr std::string_view kListErrors = "Errors encountered reading {}: {}";
constexpr std::string_view kVocabularyReports = "Errors or warnings reading .VOC files: {}";
constexpr std::string_view kSavedIn = "They have been saved in file {}";
constexpr std::string_view kNoTerminal =
    "FENKLPP has no terminal to draw its screen on, so it runs as with --batch.";

void PrintOutOfMemory(TextScreen& screen) {
  WriteLine(screen);
  WriteLine(screen, kOutOfMemory);
  WriteLine(screen, kClosingAll);
}

// The end of a run that stops before comparing: after the answer n, or with
// too few languages.
int StopRun(SimilarityRun& run) {
  ReleaseLanguages(run);
  run.errorFile.Close();
  if (run.errors > 0) {
    WriteLine(run.screen, fmt::format(kErrorsSaved, run.baseName + std::string(kErrorExtension)));
  }
  return kExitFailure;
}

// The two largest vocabularies loaded at once, each with its character
// table, and the tables of the threads that compare.
std::int32_t MemoryNeed(const SimilarityRun& run, int threads) {
  return run.largest + kCharacterTableBytes + run.second + kCharacterTableBytes + kMemoryReserve +
         ThreadBytes(threads);
}

void PrintMemoryRefusal(TextScreen& screen, std::int32_t need, std::int32_t budget) {
  WriteLine(screen, fmt::format(kNeedAbout, need));
  WriteLine(screen, fmt::format(kSenseOnly, budget));
  WriteLine(screen, kExitingNow);
}

void PrintClosing(SimilarityRun& run) {
  TextScreen& screen = run.screen;
  const std::string& base = run.baseName;
  GotoRC(screen, 1, 1);
  ClearToEndOfLine(screen);
  GotoRC(screen, GeometryOf(screen).pairLine, 1);
  const std::string matrix = base + std::string(kMatrixExtension);
  WriteLine(screen, fmt::format(kSimilaritiesIn, matrix));
  for (const NextCommand& next : NextCommands(matrix)) {
    WriteLine(screen);
    WriteLine(screen, next.purpose);
    WriteLine(screen, next.command);
  }
  if (run.errors + run.warnings == 0) return;
  WriteLine(screen);
  if (run.errors > 0) {
    WriteLine(screen, fmt::format(kListErrors, base + std::string(kListExtension), run.errors));
  }
  if (run.warnings > 0) WriteLine(screen, fmt::format(kVocabularyReports, run.warnings));
  WriteLine(screen, fmt::format(kSavedIn, base + std::string(kErrorExtension)));
}

// The usage text and the version, which the frame answers, need no screen.
// The matrix and the error file take their names together when the run
// ends: a run that fails or is killed leaves the earlier ones as they were.
int LppStages(Program& program) {
  const CommandLine& line = program.line;
  const Machine& machine = program.machine;
  Console& console = program.console;
  // The screen needs standard input and output on a terminal that can show
  // it; without one (a script, a pipe, ssh without a terminal) the run is a
  // batch run rather than a halt, so that "FENKLPP NAME" works in a script.
  bool withoutScreen = line.Has(kBatchOption);
  if (!withoutScreen && !HasTextScreen(console.terminal)) {
    console.err << kNoTerminal << '\n';
    console.err.flush();
    withoutScreen = true;
  }
  TextScreen screen(console.terminal);
  WriteLine(screen);

  int threads = std::max(machine.coreCount(), 1);
  if (!ThreadsOption(line, threads)) {
    WriteLine(screen, BadThreadsRefusal());
    return kExitFailure;
  }
  const ListArgument argument = ReadListArgument(line.words);
  if (argument.refusal) {
    WriteLine(screen, *argument.refusal);
    return kExitFailure;
  }
  if (!argument.baseName) {
    std::ostringstream usage;
    PrintUsage(usage);
    WriteText(screen, usage.str());
    return kExitFailure;
  }
  const std::optional<std::string>& baseName = argument.baseName;
  WriteText(screen, fmt::format(kReading, *baseName + std::string(kListExtension)));
  SimilarityRun run(program.outputs, screen, *baseName);
  const auto finish = [&](int exitCode) {
    run.errorFile.Close();
    program.CommitOutputs();
    return exitCode;
  };
  std::optional<BatchLog> batch;
  if (withoutScreen) {
    batch.emplace(console.err, machine.steadyMilliseconds);
    run.batch = &*batch;
  }
  run.stopOnErrors = line.Has(kStopOnErrorsOption);
  run.memoryBudget = machine.largestFreeBlock();
  if (!ReadStudyList(run)) {
    PrintOutOfMemory(screen);
    return finish(kExitFailure);
  }
  if (run.errors > 0 && !AskToContinue(run)) return finish(StopRun(run));
  if (run.LanguageCount() < kFewestLanguages) {
    WriteLine(screen, fmt::format(kTooFew, run.LanguageCount(), kFewestLanguages));
    WriteLine(screen);
    return finish(StopRun(run));
  }

  if (batch) {
    // The screen of a terminal run starts below the line that says which
    // list was read; without a report nothing has ended that line yet.
    if (run.errors == 0) WriteLine(screen);
  } else {
    InitScreen(screen);
    DrawProgressScreen(screen);
  }
  // Its size and its kind line are set when it is written.
  const std::int16_t languages = CheckedInt16(run.LanguageCount());
  PercentageMatrix similarities{languages, languages, ""};
  run.memoryBudget -= SimilarityMatrixBytes(languages);
  const std::int32_t need = MemoryNeed(run, threads);
  if (run.memoryBudget < need) {
    PrintMemoryRefusal(screen, need, run.memoryBudget);
    // The cursor hidden for the progress screen must not stay hidden.
    SetCursorShape(screen, screen.cursorAtStart);
    return finish(kExitFailure);
  }

  if (batch) batch->StartProgress();
  const bool everyPair = CompareAll(run, similarities, threads);
  WriteSimilarities(run, similarities);
  ReleaseLanguages(run);
  finish(kExitSuccess);
  PrintClosing(run);
  SetCursorShape(screen, screen.cursorAtStart);
  // Vocabularies left out, or pairs not compared: the matrix is written, but
  // it is not the whole study.
  return run.errors == 0 && everyPair ? kExitSuccess : kExitFailure;
}

}  // namespace

int RunLpp(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, LppStages);
}
