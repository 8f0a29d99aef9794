#include "lpp/lpp_program.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/next_commands.h"
#include "common/percentage_matrix.h"
#include "common/text_screen.h"
#include "common/threads_option.h"
#include "common/vocabulary_files.h"
#include "lpp/comparison_schedule.h"
#include "lpp/similarity_run.h"
#include "lpp/study_list.h"
#include "platform/program_frame.h"

namespace {

constexpr std::string_view kProgramName = "FENKLPP";
constexpr int kFewestLanguages = 3;
// Bytes kept free beside the two largest vocabularies and their tables.
constexpr std::int32_t kMemoryReserve = 4096;
// Without the screen: for scripts and batch queues.
constexpr std::string_view kBatchOption = "--batch";
constexpr std::string_view kStopOnErrorsOption = "--stop-on-errors";
constexpr OptionSpec kOptions[] = {
    kThreadsOptionSpec, {kBatchOption, false}, {kStopOnErrorsOption, false}};

void PrintUsage(std::ostream& out) { PrintListUsage(kProgramName, out); }

constexpr ProgramFrame kFrame{.name = kProgramName, .printUsage = PrintUsage, .options = kOptions};

constexpr const char* kListExtension = ".LST";
constexpr const char* kErrorExtension = ".ERR";
constexpr const char* kMatrixExtension = ".LPP";
constexpr const char* kReading = "Reading ";
constexpr const char* kEllipsis = "...";
constexpr const char* kOutOfMemory = "Out of memory";
constexpr const char* kClosingAll = "Closing all files and exiting...";
constexpr const char* kErrorsSaved = "Errors have been saved in file ";
constexpr const char* kTooFew = "Too few languages: ";
constexpr const char* kMinimum = " (minimum: ";
constexpr const char* kExiting = "). Exiting...";
constexpr const char* kNeedAbout = "I need about ";
constexpr const char* kBytesFree = " bytes of free memory";
constexpr const char* kSenseOnly = "but I sense only ";
constexpr const char* kExitingNow = "Exiting....";
constexpr const char* kSimilaritiesIn = "Lexicophonological similarities are in file ";
constexpr const char* kListErrors = "Errors encountered reading ";
constexpr const char* kListErrorsCount = ": ";
constexpr const char* kVocabularyReports = "Errors or warnings reading .VOC files: ";
constexpr const char* kSavedIn = "They have been saved in file ";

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
  if (run.errors > 0) WriteLine(run.screen, kErrorsSaved + run.baseName + kErrorExtension);
  return kExitFailure;
}

// The two largest vocabularies loaded at once, each with its character
// table, and the tables of the threads that compare.
std::int32_t MemoryNeed(const SimilarityRun& run, int threads) {
  return run.largest + kCharacterTableBytes + run.second + kCharacterTableBytes + kMemoryReserve +
         ThreadBytes(threads);
}

void PrintMemoryRefusal(TextScreen& screen, std::int32_t need, std::int32_t budget) {
  WriteLine(screen, kNeedAbout + std::to_string(need) + kBytesFree);
  WriteLine(screen, kSenseOnly + std::to_string(budget));
  WriteLine(screen, kExitingNow);
}

void PrintClosing(SimilarityRun& run) {
  TextScreen& screen = run.screen;
  const std::string& base = run.baseName;
  GotoRC(screen, 1, 1);
  ClearToEndOfLine(screen);
  GotoRC(screen, GeometryOf(screen).pairLine, 1);
  const std::string matrix = base + kMatrixExtension;
  WriteLine(screen, kSimilaritiesIn + matrix);
  for (const NextCommand& next : NextCommands(matrix)) {
    WriteLine(screen);
    WriteLine(screen, next.purpose);
    WriteLine(screen, next.command);
  }
  if (run.errors + run.warnings == 0) return;
  WriteLine(screen);
  if (run.errors > 0) {
    WriteLine(screen, kListErrors + base + kListExtension + kListErrorsCount +
                          std::to_string(run.errors));
  }
  if (run.warnings > 0) WriteLine(screen, kVocabularyReports + std::to_string(run.warnings));
  WriteLine(screen, kSavedIn + base + kErrorExtension);
}

// The usage text and the version, which the frame answers, need no screen.
// The matrix and the error file take their names together when the run
// ends: a run that fails or is killed leaves the earlier ones as they were.
int LppStages(Program& program) {
  const CommandLine& line = program.line;
  const Machine& machine = program.machine;
  Console& console = program.console;
  TextScreen screen(console.terminal);
  WriteLine(screen);

  int threads = std::max(machine.coreCount(), 1);
  if (!ThreadsOption(line, threads)) {
    WriteLine(screen, kBadThreads);
    return kExitFailure;
  }
  std::ostringstream refusal;
  const std::optional<std::string> baseName = ListArgument(line.words, kProgramName, refusal);
  if (!baseName) {
    WriteText(screen, refusal.str());
    return kExitFailure;
  }
  WriteText(screen, kReading + *baseName + kListExtension + kEllipsis);
  SimilarityRun run(screen, *baseName);
  const auto finish = [&](int exitCode) {
    run.errorFile.Close();
    program.CommitOutputs();
    return exitCode;
  };
  std::optional<BatchLog> batch;
  if (line.Has(kBatchOption)) {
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
    WriteLine(screen, kTooFew + std::to_string(run.LanguageCount()) + kMinimum +
                          std::to_string(kFewestLanguages) + kExiting);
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
  PercentageMatrix similarities;
  run.memoryBudget -= kSimilarityMatrixBytes;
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
