#include "merge/merge_program.h"

#include <optional>
#include <string>

#include "common/item_lists.h"
#include "common/series.h"
#include "common/vocabulary_files.h"
#include "merge/catalogue.h"
#include "merge/passes.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kProgramName = "FENKMRG";

constexpr std::string_view kNothingIn = "No vocabulary named in ";
constexpr std::string_view kNothingToMerge = ".LST can be merged: none of them exists";
constexpr std::string_view kNothingFrom = "and declares from ";
constexpr std::string_view kNothingTo = " to ";
constexpr std::string_view kNothingItems = " items.";

constexpr std::string_view kMergedIn = "Merged lists are in file";
constexpr std::string_view kMergedInFiles = "s ";
constexpr std::string_view kMergedTo = " to ";
constexpr std::string_view kNamesIn = "  and their names in file ";
constexpr std::string_view kNamesExtension = ".NAM";
constexpr std::string_view kEditFirst =
    "First edit those merged lists to identify cognates (see documentation).";
constexpr std::string_view kNextCommand = "Next compute cognate percentages by issuing the command:";
constexpr std::string_view kPcCommand = "  FENKPC ";

constexpr std::string_view kHasOnly = " has only ";
constexpr std::string_view kItemLines = " item lines: ";
constexpr std::string_view kItemWas = "item ";
constexpr std::string_view kWas = " was";
constexpr std::string_view kItemsWere = "items ";
constexpr std::string_view kItemsTo = " to ";
constexpr std::string_view kWere = " were";
constexpr std::string_view kMergedAsMissing = " merged as \"*\".";

constexpr std::string_view kLeftOutBecause = " left out: ";

constexpr std::string_view kHoldsMarks = " holds cognate marks, which a new merge would replace.";
constexpr std::string_view kToMergeAgain = "To merge again, remove ";
constexpr std::string_view kSeriesTo = " to ";
constexpr std::string_view kOrCopy = " first, or copy ";
constexpr std::string_view kToAnotherName = " to a list of another name and merge that.";

constexpr std::string_view kOnlyTheFirst = "Only the first ";
constexpr std::string_view kWereMerged = " vocabularies were merged; ";
constexpr std::string_view kOneMore = " more was";
constexpr std::string_view kMore = " more were";
constexpr std::string_view kLeftOut = " left out.";

void PrintNothingToMerge(const std::string& baseName, std::ostream& out) {
  out << '\n'
      << kNothingIn << baseName << kNothingToMerge << '\n'
      << kNothingFrom << kMergeItemRange.lowest << kNothingTo << kMergeItemRange.highest
      << kNothingItems << '\n';
}

void PrintClosing(const std::string& baseName, const std::string& lastExtension,
                  std::ostream& out) {
  out << kMergedIn;
  if (lastExtension != kFirstMergedExtension) {
    out << kMergedInFiles << baseName << kFirstMergedExtension << kMergedTo << lastExtension
        << '\n';
  } else {
    out << ' ' << baseName << kFirstMergedExtension << '\n';
  }
  out << kNamesIn << baseName << kNamesExtension << '\n'
      << '\n'
      << kEditFirst << '\n'
      << kNextCommand << '\n'
      << kPcCommand << baseName << '\n'
      << '\n';
}

void PrintShortVocabulary(const ShortVocabulary& vocabulary, std::int16_t items,
                          std::ostream& out) {
  out << vocabulary.fileName << kHasOnly << vocabulary.itemLines << kItemLines;
  if (vocabulary.itemLines + 1 == items) {
    out << kItemWas << items << kWas;
  } else {
    out << kItemsWere << vocabulary.itemLines + 1 << kItemsTo << items << kWere;
  }
  out << kMergedAsMissing << '\n';
}

void PrintLeftOut(std::int32_t leftOut, std::ostream& out) {
  out << kOnlyTheFirst << kMaxLanguages << kWereMerged << leftOut
      << (leftOut == 1 ? kOneMore : kMore) << kLeftOut << '\n';
}

void PrintLeftOutFiles(const Catalogue& catalogue, std::ostream& out) {
  for (const LeftOutVocabulary& vocabulary : catalogue.leftOutFiles) {
    out << vocabulary.fileName << kLeftOutBecause << vocabulary.why << ".\n";
  }
}

// The first file of the series a merge would replace that holds a cognate
// mark: a list line whose first character is neither a blank (or TAB) nor
// "*", which only a linguist writes there. Nothing when there is none.
std::optional<std::string> MarkedFile(const std::vector<std::string>& series) {
  std::string line;
  for (const std::string& file : series) {
    TextReader reader(file);
    while (reader.ReadLine(line)) {
      if (line.empty() || IsPlainItemLine(line)) continue;
      if (line[0] != ' ' && line[0] != '\t' && line[0] != '*') return file;
    }
  }
  return std::nullopt;
}

void PrintMarkedRefusal(const std::string& baseName, const std::string& markedFile,
                        const std::vector<std::string>& series, std::ostream& out) {
  const std::string first = baseName + std::string(kFirstMergedExtension);
  out << '\n' << markedFile << kHoldsMarks << '\n' << kToMergeAgain << first;
  if (series.size() > 1) out << kSeriesTo << series.back().substr(baseName.size());
  out << kOrCopy << baseName << ".LST" << kToAnotherName << '\n';
}

void PrintUsage(std::ostream& out) { PrintListUsage(kProgramName, out); }

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "Reads:   MYDATA.LST and the vocabularies (.VOC) it names",
    "Writes, beside MYDATA.LST:",
    "  MYDATA.NAM   the names of the languages taken",
    "  MYDATA.000, MYDATA.001, ...  the merged lists, to be marked for FENKPC",
};

constexpr ProgramFrame kFrame{.name = kProgramName, .printUsage = PrintUsage, .help = kHelp};

// The names file and the merged lists take their names together, at the
// end: a merge that fails or is killed leaves the earlier ones as they were.
int MergeStages(Program& program) {
  std::ostream& out = program.out;
  std::optional<std::string> baseName = ListArgument(program.line.words, kProgramName, out);
  if (!baseName) return kExitFailure;
  // Lists already marked by hand are never replaced by unmarked ones.
  const std::vector<std::string> series =
      ExistingSeriesFiles(*baseName, kFirstMergedExtension, SeriesKind::kPlain);
  if (const std::optional<std::string> marked = MarkedFile(series)) {
    PrintMarkedRefusal(*baseName, *marked, series, out);
    return kExitFailure;
  }

  Catalogue catalogue = BuildCatalogue(program.outputs, *baseName);
  if (catalogue.languages.empty()) {
    program.DropOutputs();
    PrintNothingToMerge(*baseName, out);
    PrintLeftOutFiles(catalogue, out);
    return kExitFailure;
  }
  MemoryPlan plan = PlanMemory(catalogue, program.machine.largestFreeBlock());
  if (plan.itemsPerPass < kFewestItemsPerPass) {
    program.DropOutputs();
    PrintMemoryRefusal(plan, out);
    return kExitFailure;
  }

  out << "\n\n";
  MergeRun run;
  run.outputs = &program.outputs;
  run.baseName = *baseName;
  run.catalogue = &catalogue;
  run.itemsPerPass = static_cast<std::int16_t>(plan.itemsPerPass);  // at most n
  RunPasses(run, out);
  // Merged lists an earlier, longer run left behind.
  RemoveSeriesAfter(program.outputs, run.baseName, run.extension, SeriesKind::kPlain);
  program.CommitOutputs();
  PrintClosing(run.baseName, run.extension, out);
  PrintLeftOutFiles(catalogue, out);

  for (const ShortVocabulary& vocabulary : ShortVocabularies(run)) {
    PrintShortVocabulary(vocabulary, catalogue.items, out);
  }
  if (catalogue.leftOut > 0) PrintLeftOut(catalogue.leftOut, out);
  return kExitSuccess;
}

}  // namespace

int RunMerge(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, MergeStages);
}
