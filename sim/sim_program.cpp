#include "sim/sim_program.h"

#include <optional>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "common/error_file.h"
#include "common/input_file.h"
#include "common/percentage_matrix.h"
#include "common/series.h"
#include "platform/dos_names.h"
#include "platform/io_error.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"
#include "sim/borrowings.h"
#include "sim/disk_gauge.h"
#include "sim/engine.h"
#include "sim/family.h"
#include "sim/outputs.h"
#include "sim/random.h"
#include "sim/settings.h"
#include "sim/sim_log.h"
#include "sim/tree.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKSIM <file of simulation commands>",
    "For example: FENKSIM MYDATA.SIM",
    "",
    "The filename extension must be .SIM or none.",
    "If no extension is given, .SIM will be used.",
};
constexpr std::string_view kCommandExtension = ".SIM";
constexpr std::string_view kErrorExtension = ".ERR";
constexpr std::string_view kLogExtension = ".LOG";
constexpr std::string_view kWrongExtension = ": extension must be .SIM or none";
constexpr std::string_view kNoErrors = "No errors encountered";
// The command file: "One error encountered in DATA.SIM".
constexpr std::string_view kOneError = "One error encountered in {}";
// The count, the command file: "3 errors encountered in DATA.SIM".
constexpr std::string_view kErrors = "{} errors encountered in {}";
// The error file: "See DATA.ERR for details.".
constexpr std::string_view kSee = "See {} for details.";
constexpr std::string_view kNoTree = "No family tree found";

// An error file of the simulator, by its first lines: the empty file of a stop
// before the checks, a record of the tree (an empty line, then the line of
// the tree; the cognate percentage program's file starts with an empty line
// too, then its note of the file it reads), the tree missing or misaligned,
// or the note of a borrowing in error ("Error: 1000 English Proto 10%").
bool IsSimulationErrorFile(std::span<const std::string> firstLines) {
  if (firstLines.empty()) return true;
  const std::string& first = firstLines[0];
  if (first.empty()) return firstLines.size() < 2 || !firstLines[1].starts_with(kProcessingNote);
  return first == kNoTree || first == kMisalignedTree || first.starts_with(kBorrowingNote);
}

// The memory check.
constexpr std::int32_t kFixedNeed = 88800;  // percentage cells and the two rate tables
constexpr std::string_view kReading = "Reading simulation... ";
// The setting as written, why it is ignored.
constexpr std::string_view kIgnored = "Setting {} ignored: {}";
constexpr std::string_view kNeed = "I need {} bytes of free RAM to create this family";
constexpr std::string_view kSenseOnly = "but I sense only {}";
constexpr std::string_view kTryShorter =
    "Try using a shorter wordlist, or fewer languages, or freeing some RAM";
// The count the tree reached: one more than the most it may have.
constexpr std::string_view kTooManyLanguages = "Too many languages ({})";

// The simulation.
constexpr std::size_t kRateTableSize = 2000;
constexpr std::string_view kLogHeading = "Simulation of the tree in {}";
constexpr std::string_view kParsing = "Parsing ";
constexpr std::string_view kStrange =
    "Strange... I did not find enough free RAM to create language number {}";
constexpr std::string_view kPleaseReport =
    "I must have miscalculated. Please report this to: the issue tracker of the lexicostatistics suite";
constexpr std::string_view kDone = " Done.";
// The period that starts: " 1200 BP: executing commands... ", after the
// " Done." of the one before.
constexpr std::string_view kExecuting = "{}: executing commands... ";
constexpr std::string_view kNoDiskForLog = "  Ran out of disk space for log.";

constexpr std::string_view kCalculating = "Calculating and saving cognate percentages...";
constexpr std::string_view kNoDisk = " Ran out of disk space.";
constexpr std::string_view kByLanguage = "Saving vocabularies by language....";
constexpr std::string_view kByItem = "Saving vocabularies by item....";
constexpr std::string_view kErased = "No disk space. Vocabulary erased.";
// The number of names of the numbering, the result base name.
constexpr std::string_view kTooManyListFiles =
    "The item lists would need more than {0} files ({1}.S00 to {1}.SZ9): simulate fewer "
    "languages or items.";
// The language whose vocabulary is saved.
constexpr std::string_view kSavingLanguage = "{}...";

// The results' base name: "Cognate percentages are in DATA$.PC".
constexpr std::string_view kPercentagesIn = "Cognate percentages are in {}.PC";
constexpr std::string_view kLogIn = "   Log of simulation is in {}";
constexpr std::string_view kFirstListExtension = ".S00";
// The results' base name, and the last list's extension when there are
// several: "    Lists generated are in DATA$.S00 to .S02".
constexpr std::string_view kListsIn = "    Lists generated are in {}.S00";
constexpr std::string_view kListsInFiles = "    Lists generated are in {}.S00 to {}";
constexpr std::string_view kVocabulariesIn = "Vocabularies generated are in {}.LST";


// What the stages of a run share. The command file is open from the start
// to the end of the checks, read twice: the settings and the sizing pass
// first, then, from its start again, the tree and the borrowings. The error
// file is written with its first error; the stops before the checks leave it
// behind empty, and checks without an error remove the earlier run's.
struct SimRun {
  SimRun(SimNames runNames, Outputs& runOutputs)
      : names(std::move(runNames)),
        commandFile(names.baseName + std::string(kCommandExtension)),
        logFile(names.baseName + std::string(kLogExtension)),
        commands(std::in_place, commandFile),
        errors(runOutputs, names.baseName + std::string(kErrorExtension), IsSimulationErrorFile),
        outputs(runOutputs) {
    // Every output is in the command file's encoding.
    family.encoding = commands->Encoding();
    errors.Quoting(family.encoding);
  }

  SimNames names;
  std::string commandFile;
  std::string logFile;
  std::optional<TextReader> commands;
  ErrorFile errors;
  Outputs& outputs;  // of the run: every file it writes is among them
  SimSettings settings;
  Family family;
  bool logOk = false;
  bool vocabulariesOk = false;
  bool tooManyListFiles = false;  // the item lists would need a file after .SZ9
  std::string lastListExtension;
};

// The settings and the sizing pass, then the memory check. Answers false,
// the refusal printed and the error file left empty, when the machine has
// too little memory for the family.
bool CheckMemory(SimRun& run, const Machine& machine, std::ostream& out) {
  run.settings.seed = SeedFromClock(machine.localTime());
  out << kReading << std::flush;
  std::string firstLine;
  run.commands->ReadLine(firstLine);
  const std::vector<IgnoredSetting> ignored = ReadSettings(firstLine, run.settings);
  if (!ignored.empty()) out << '\n';
  for (const IgnoredSetting& setting : ignored) {
    out << fmt::format(kIgnored, setting.word, setting.why) << '\n';
  }
  const TreeSize size = SizeTree(*run.commands);
  const std::int32_t memoryNeed =
      size.bytes + 2 * std::int32_t{run.settings.items} * size.lines + kFixedNeed;
  const std::int32_t available = machine.largestFreeBlock();
  if (available >= memoryNeed) return true;
  out << '\n'
      << fmt::format(kNeed, memoryNeed) << '\n'
      << fmt::format(kSenseOnly, available) << '\n'
      << kTryShorter << '\n';
  run.errors.CloseAndKeep();
  return false;
}

// The whole command file is checked, every error reported into the error
// file, before anything is simulated. Answers false when the file has
// errors (the summary names them) or a tree too large to read.
bool CheckCommandFile(SimRun& run, std::ostream& out) {
  run.commands.emplace(run.commandFile);
  std::string nextLine;
  if (!ReadTree(*run.commands, run.family, nextLine)) {
    out << fmt::format(kTooManyLanguages, kMaxLanguages + 1) << '\n';
    // The error file stays, empty.
    run.errors.CloseAndKeep();
    return false;
  }
  if (run.family.languageCount == 0) {
    run.errors.Record({kNoTree});
  } else {
    ParseTree(run.family, run.settings.retention, run.errors);
    ReadBorrowings(*run.commands, nextLine, run.family, run.errors);
  }
  run.commands.reset();
  run.errors.Close();
  ReportErrorSummary(run.errors.Count(), run.names.baseName, out);
  if (run.errors.Count() > 0) return false;
  if (!run.family.borrowings.empty()) SortBorrowings(run.family.borrowings);
  return true;
}

// The history, with its log. Answers false, having deleted the log, when a
// language found no memory after all.
bool SimulateHistory(SimRun& run, const Machine& machine, DiskGauge& disk, std::ostream& out) {
  // The table of retention rates of the variation setting.
  std::vector<double> quantiles(kRateTableSize + 1, 0.0);
  if (run.settings.variation > 0) FillQuantiles(quantiles, run.settings.items);
  // The log is one of the outputs whose full disk is foreseen: said on the
  // console, the run goes on.
  TextWriter logWriter;
  if (!logWriter.TryCreate(run.outputs, run.logFile, run.family.encoding)) {
    RaiseUnlessDiskFull(logWriter.Failure());
  }
  logWriter.WriteLine(fmt::format(kLogHeading, run.commandFile));
  out << kParsing << std::flush;
  RandomGenerator random{run.settings.seed};
  const auto periodStarted = [&out](const std::string& period) {
    out << kDone << '\n' << fmt::format(kExecuting, period) << std::flush;
  };
  SimLog log{&logWriter, periodStarted, &disk, run.settings.logMode, run.settings.items};
  Simulation simulation{run.family, run.settings, random, quantiles, log};
  const int failedLanguage = Simulate(simulation, machine.largestFreeBlock);
  if (failedLanguage > 0) {
    out << '\n' << fmt::format(kStrange, failedLanguage) << '\n' << kPleaseReport << '\n';
    logWriter.Discard();
    return false;
  }
  // A log that stopped where the disk filled is not put in place: the
  // earlier run's log stays as it was.
  if (log.logOk) {
    run.logOk = logWriter.TryClose();
    if (!run.logOk) RaiseUnlessDiskFull(logWriter.Failure());
  } else {
    logWriter.Discard();
  }
  out << (run.logOk ? kDone : kNoDiskForLog) << '\n';
  return true;
}

// What the living languages show of the history. Answers false when the
// disk had no room for the percentages: no word lists are saved then.
bool SavePercentages(SimRun& run, DiskGauge& disk, std::ostream& out) {
  out << kCalculating << std::flush;
  const bool percentagesOk =
      WriteSimulatedPercentages(run.outputs, ComputePercentages(run.family, run.settings),
                                run.family, run.names.resultBaseName, disk);
  out << (percentagesOk ? kDone : kNoDisk) << '\n';
  return percentagesOk;
}

// The word lists the LOG setting asks for. Answers whether all of them
// were saved.
bool SaveWordLists(SimRun& run, DiskGauge& disk, std::ostream& out) {
  out << '\n';
  const LogMode mode = run.settings.logMode;
  bool allSaved = true;
  if (mode == LogMode::kVocabularies || mode == LogMode::kAll) {
    out << kByLanguage << std::flush;
    out << '\n';
    const VocabularySaving told{
        [&out](const std::string& language) {
          out << fmt::format(kSavingLanguage, language) << std::flush;
        },
        [&out] { out << kDone << '\n'; }};
    run.vocabulariesOk = WriteVocabularies(run.outputs, run.family, run.settings,
                                           run.names.resultBaseName, disk, told);
    out << (run.vocabulariesOk ? kDone : kErased) << '\n';
    allSaved = allSaved && run.vocabulariesOk;
  }
  if (mode == LogMode::kItems || mode == LogMode::kAll) {
    out << kByItem << std::flush;
    run.vocabulariesOk = WriteItemLists(run.outputs, run.family, run.settings,
                                        run.names.resultBaseName, disk, run.lastListExtension,
                                        run.tooManyListFiles);
    if (run.tooManyListFiles) {
      const std::string& result = run.names.resultBaseName;
      out << '\n' << fmt::format(kTooManyListFiles, kHeaderSeriesNames, result) << '\n';
      return false;
    }
    out << (run.vocabulariesOk ? kDone : kErased) << '\n';
    allSaved = allSaved && run.vocabulariesOk;
  }
  return allSaved;
}

// With the log setting ALL both kinds of word lists are saved, and neither
// is named here.
void PrintClosing(const SimRun& run, std::ostream& out) {
  const std::string& result = run.names.resultBaseName;
  out << '\n' << fmt::format(kPercentagesIn, result) << '\n';
  if (run.logOk) out << fmt::format(kLogIn, run.logFile) << '\n';
  const LogMode mode = run.settings.logMode;
  if (mode == LogMode::kItems && run.vocabulariesOk) {
    if (run.lastListExtension != kFirstListExtension) {
      out << fmt::format(kListsInFiles, result, run.lastListExtension) << '\n';
    } else {
      out << fmt::format(kListsIn, result) << '\n';
    }
  }
  if (mode == LogMode::kVocabularies && run.vocabulariesOk) {
    out << fmt::format(kVocabulariesIn, result) << '\n';
  }
}

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "Reads:   MYDATA.SIM, the commands",
    "Writes:",
    "  MYDATA.LOG   the history period by period",
    "  MYDATA$.PC   the simulated cognate percentages",
    "  MYDATA$.S00, MYDATA$.S01, ...  item lists for FENKPC (LOG=ITEMS or ALL)",
    "  MYDATA$.LST and a .VOC per language  vocabularies for FENKMRG and",
    "               FENKLPP (LOG=VOCABULARIES or ALL)",
    "  MYDATA.ERR   the errors in the commands (only when there are any)",
};

constexpr ProgramFrame kFrame{.name = "FENKSIM", .printUsage = PrintUsage, .help = kHelp};

}  // namespace

bool CheckArgument(const Arguments& arguments, std::ostream& console, SimNames& names) {
  if (arguments.size() != 1) {
    PrintUsage(console);
    return false;
  }
  std::string_view typed = arguments[0];
  DosName name = SplitDosName(typed);
  if (!name.extension.empty() && name.extension != kCommandExtension) {
    console << EchoArgument(typed) << kWrongExtension << '\n';
    return false;
  }
  names.baseName = BaseName(name);
  if (const std::optional<std::string> refusal =
          InputRefusal(names.baseName + std::string(kCommandExtension))) {
    console << *refusal << '\n';
    return false;
  }
  names.resultBaseName = name.directory + MarkedName(name.name, '$');
  names.diskDirectory = name.directory;
  return true;
}

void ReportErrorSummary(std::uint32_t errorCount, const std::string& baseName,
                        std::ostream& console) {
  if (errorCount == 0) {
    console << kNoErrors << '\n';
    return;
  }
  const std::string commandFile = baseName + std::string(kCommandExtension);
  if (errorCount == 1) {
    console << fmt::format(kOneError, commandFile) << '\n';
  } else {
    console << fmt::format(kErrors, errorCount, commandFile) << '\n';
  }
  console << fmt::format(kSee, baseName + std::string(kErrorExtension)) << '\n';
}

namespace {

// The log and the results take their names together when the run ends, each
// that was written whole, and so does the error file of the checks: a run
// killed half-way, or stopped by an I/O error, leaves the files of the
// earlier run as they were.
int SimStages(Program& program) {
  std::ostream& out = program.out;
  const Machine& machine = program.machine;
  SimNames names;
  if (!CheckArgument(program.line.words, out, names)) return kExitFailure;
  out << '\n';
  SimRun run(std::move(names), program.outputs);
  DiskGauge disk(program.outputs,
                 [&machine, &run] { return machine.freeDiskSpace(run.names.diskDirectory); });
  if (!CheckMemory(run, machine, out)) return kExitFailure;
  if (!CheckCommandFile(run, out)) return kExitFailure;
  if (!SimulateHistory(run, machine, disk, out)) return kExitFailure;
  if (!SavePercentages(run, disk, out)) return kExitFailure;
  const bool listsSaved = SaveWordLists(run, disk, out);
  if (run.tooManyListFiles) {
    // The lists would come round to .SZ0 and overwrite their own: the run leaves nothing.
    program.DropOutputs();
    return kExitFailure;
  }
  program.CommitOutputs();
  PrintClosing(run, out);
  // A log or word lists that the disk could not hold: not all of the job.
  return run.logOk && listsSaved ? kExitSuccess : kExitFailure;
}

}  // namespace

int RunSim(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, SimStages);
}
