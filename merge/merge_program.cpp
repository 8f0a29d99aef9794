#include "merge/merge_program.h"

#include <optional>
#include <string>

#include "common/series.h"
#include "common/vocabulary_files.h"
#include "merge/catalogue.h"
#include "merge/passes.h"
#include "platform/command_line.h"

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

void PrintUsage(std::ostream& out) { PrintListUsage(kProgramName, out); }

}  // namespace

int RunMerge(const Arguments& arguments, const Machine& machine, Console& console) {
  std::ostream& out = console.out;
  const CommandLine line = ReadCommandLine(arguments);
  if (const std::optional<int> answered = AnswerHelpOrVersion(line, kProgramName, PrintUsage, out))
    return *answered;
  std::optional<std::string> baseName = ListArgument(line.words, kProgramName, out);
  if (!baseName) return kExitFailure;

  Catalogue catalogue = BuildCatalogue(*baseName);
  if (catalogue.languages.empty()) {
    PrintNothingToMerge(*baseName, out);
    return kExitFailure;
  }
  MemoryPlan plan = PlanMemory(catalogue, machine.largestFreeBlock());
  if (plan.itemsPerPass < kFewestItemsPerPass) {
    PrintMemoryRefusal(plan, out);
    return kExitFailure;
  }

  out << "\n\n";
  MergeRun run;
  run.baseName = *baseName;
  run.catalogue = &catalogue;
  run.itemsPerPass = static_cast<std::int16_t>(plan.itemsPerPass);  // at most n
  RunPasses(run, out);
  // Merged lists an earlier, longer run left behind.
  RemoveSeriesAfter(run.baseName, run.extension, SeriesKind::kPlain);
  PrintClosing(run.baseName, run.extension, out);

  for (const ShortVocabulary& vocabulary : ShortVocabularies(run)) {
    PrintShortVocabulary(vocabulary, catalogue.items, out);
  }
  if (catalogue.leftOut > 0) PrintLeftOut(catalogue.leftOut, out);
  return kExitSuccess;
}
