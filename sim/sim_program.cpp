#include "sim/sim_program.h"

#include <optional>
#include <vector>

#include "common/error_file.h"
#include "common/percentage_matrix.h"
#include "platform/dos_names.h"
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

constexpr const char* kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKSIM <file of simulation commands>",
    "For example: FENKSIM MYDATA.SIM",
    "",
    "The filename extension must be .SIM or none.",
    "If no extension is given, .SIM will be used.",
};
constexpr std::string_view kWrongExtension = ": extension must be .SIM or none";
constexpr std::string_view kNoTree = "No family tree found";
constexpr std::string_view kContact = "the issue tracker of the lexicostatistics suite";
constexpr std::int32_t kFixedNeed = 88800;  // percentage cells and the two rate tables
constexpr std::size_t kRateTableSize = 2000;

}  // namespace

bool CheckArgument(const Arguments& arguments, std::ostream& console, SimNames& names) {
  if (arguments.size() != 1) {
    for (const char* line : kUsage) console << line << '\n';
    return false;
  }
  std::string_view typed = arguments[0];
  DosName name = SplitDosName(typed);
  if (!name.extension.empty() && name.extension != ".SIM") {
    console << EchoArgument(typed) << kWrongExtension << '\n';
    return false;
  }
  names.baseName = BaseName(name);
  if (!FileExists(names.baseName + ".SIM")) {
    console << names.baseName << ".SIM not found.\n";
    return false;
  }
  std::string result = name.name;
  if (result.size() < 8) {
    result += '$';
  } else {
    result.back() = '$';
  }
  names.resultBaseName = name.directory + result;
  names.diskDirectory = name.directory;
  return true;
}

void ReportErrorSummary(std::uint32_t errorCount, const std::string& baseName,
                        std::ostream& console) {
  if (errorCount == 0) {
    console << "No errors encountered\n";
    return;
  }
  console << (errorCount == 1 ? std::string("One") : std::to_string(errorCount))
          << (errorCount == 1 ? " error" : " errors") << " encountered in " << baseName
          << ".SIM\n";
  console << "See " << baseName << ".ERR for details.\n";
}

int RunSim(const Arguments& arguments, const Machine& machine, Console& console) {
  std::ostream& out = console.out;
  SimNames names;
  if (!CheckArgument(arguments, out, names)) return 0;
  out << '\n';
  const std::string commandFile = names.baseName + ".SIM";
  const std::string errorFile = names.baseName + ".ERR";
  const std::string logFile = names.baseName + ".LOG";
  DiskGauge disk([&machine, &names] { return machine.freeDiskSpace(names.diskDirectory); });

  // The command file is read twice: the settings and the sizing pass first,
  // then, from its start again, the tree and the borrowings.
  std::optional<TextReader> commands(std::in_place, commandFile);
  ErrorFile errors(errorFile);
  errors.Quoting(commands->Encoding());
  SimSettings settings;
  settings.seed = SeedFromClock(machine.localTime());
  out << "Reading simulation... " << std::flush;

  std::string firstLine;
  commands->ReadLine(firstLine);
  ReadSettings(firstLine, settings);
  TreeSize size = SizeTree(*commands);
  std::int32_t memoryNeed = size.bytes + 2 * std::int32_t{settings.items} * size.lines + kFixedNeed;
  std::int32_t available = machine.largestFreeBlock();
  if (available < memoryNeed) {
    out << '\n'
            << "I need " << memoryNeed << " bytes of free RAM to create this family\n"
            << "but I sense only " << available << '\n'
            << "Try using a shorter wordlist, or fewer languages, or freeing some RAM\n";
    errors.CloseAndKeep();
    return 0;
  }

  // The whole command file is checked, every error reported, before anything
  // is simulated.
  std::vector<double> quantiles(kRateTableSize + 1, 0.0);
  if (settings.variation > 0) FillQuantiles(quantiles, settings.items);

  Family family;
  commands.emplace(commandFile);
  family.encoding = commands->Encoding();
  std::string nextLine;
  if (!ReadTree(*commands, family, nextLine)) {
    out << "Too many languages (" << kMaxLanguages + 1 << ")\n";
    // The error file stays, empty.
    errors.CloseAndKeep();
    return 0;
  }
  if (family.languageCount == 0) {
    errors.Record({kNoTree});
  } else {
    ParseTree(family, settings.retention, errors);
    ReadBorrowings(*commands, nextLine, family, errors);
  }
  commands.reset();
  errors.Close();
  ReportErrorSummary(errors.Count(), names.baseName, out);
  if (errors.Count() > 0) return 0;
  if (!family.borrowings.empty()) SortBorrowings(family.borrowings);

  // The history, then what the living languages show of it.
  TextWriter logWriter(logFile, family.encoding);
  logWriter.WriteLine("Simulation of the tree in " + commandFile);
  out << "Parsing " << std::flush;
  RandomGenerator random{settings.seed};
  SimLog log{&logWriter, &out, &disk, settings.logMode, settings.items};
  Simulation simulation{family, settings, random, quantiles, log};
  int failedLanguage = Simulate(simulation, machine.largestFreeBlock);
  if (failedLanguage > 0) {
    out << '\n'
            << "Strange... I did not find enough free RAM to create language number "
            << failedLanguage << '\n'
            << "I must have miscalculated. Please report this to: " << kContact << '\n';
    logWriter.Close();
    DeleteFile(logFile);
    return 0;
  }
  logWriter.Close();
  out << (log.logOk ? " Done." : "  Ran out of disk space for log.") << '\n';

  out << "Calculating and saving cognate percentages..." << std::flush;
  bool percentagesOk = WriteSimulatedPercentages(ComputePercentages(family, settings), family,
                                                 names.resultBaseName, disk);
  out << (percentagesOk ? " Done." : " Ran out of disk space.") << '\n';
  if (!percentagesOk) return 0;

  out << '\n';
  LogMode mode = settings.logMode;
  bool vocabulariesOk = false;
  std::string lastListExtension;
  if (mode == LogMode::kVocabularies || mode == LogMode::kAll) {
    out << "Saving vocabularies by language...." << std::flush;
    vocabulariesOk = WriteVocabularies(family, settings, names.resultBaseName, disk, out);
    out << (vocabulariesOk ? " Done." : "No disk space. Vocabulary erased.") << '\n';
  }
  if (mode == LogMode::kItems || mode == LogMode::kAll) {
    out << "Saving vocabularies by item...." << std::flush;
    vocabulariesOk =
        WriteItemLists(family, settings, names.resultBaseName, disk, lastListExtension);
    out << (vocabulariesOk ? " Done." : "No disk space. Vocabulary erased.") << '\n';
  }
  out << '\n' << "Cognate percentages are in " << names.resultBaseName << ".PC\n";
  if (log.logOk) out << "   Log of simulation is in " << logFile << '\n';
  if (mode == LogMode::kItems && vocabulariesOk) {
    out << "    Lists generated are in " << names.resultBaseName << ".S00";
    if (lastListExtension != ".S00") out << " to " << lastListExtension;
    out << '\n';
  }
  if (mode == LogMode::kVocabularies && vocabulariesOk) {
    out << "Vocabularies generated are in " << names.resultBaseName << ".LST\n";
  }
  return 0;
}
