#include "merge/merge_program.h"

#include <optional>
#include <string>

#include "common/vocabulary_files.h"
#include "merge/catalogue.h"
#include "merge/passes.h"

namespace {

constexpr std::string_view kProgramName = "FENKMRG";

void PrintNothingToMerge(const std::string& baseName, std::ostream& out) {
  out << '\n'
      << "No vocabulary named in " << baseName << ".LST can be merged: none of them exists\n"
      << "and declares from " << kMergeItemRange.lowest << " to " << kMergeItemRange.highest
      << " items.\n";
}

void PrintClosing(const std::string& baseName, const std::string& lastExtension,
                  std::ostream& out) {
  out << "Merged lists are in file";
  if (lastExtension != kFirstMergedExtension) {
    out << "s " << baseName << kFirstMergedExtension << " to " << lastExtension << '\n';
  } else {
    out << ' ' << baseName << kFirstMergedExtension << '\n';
  }
  out << "  and their names in file " << baseName << ".NAM\n"
      << '\n'
      << "First edit those merged lists to identify cognates (see documentation).\n"
      << "Next compute cognate percentages by issuing the command:\n"
      << "  FENKPC " << baseName << '\n'
      << '\n';
}

void PrintShortVocabulary(const ShortVocabulary& vocabulary, std::int16_t items,
                          std::ostream& out) {
  out << vocabulary.fileName << " has only " << vocabulary.itemLines << " item lines: ";
  if (vocabulary.itemLines + 1 == items) {
    out << "item " << items << " was";
  } else {
    out << "items " << vocabulary.itemLines + 1 << " to " << items << " were";
  }
  out << " merged as \"*\".\n";
}

void PrintLeftOut(std::int32_t leftOut, std::ostream& out) {
  out << "Only the first " << kMaxMergeLanguages << " vocabularies were merged; " << leftOut
      << (leftOut == 1 ? " more was" : " more were") << " left out.\n";
}

}  // namespace

int RunMerge(const Arguments& arguments, const Machine& machine, Console& console) {
  std::ostream& out = console.out;
  std::optional<std::string> baseName = ListArgument(arguments, kProgramName, out);
  if (!baseName) return 0;

  Catalogue catalogue = BuildCatalogue(*baseName);
  if (catalogue.languages.empty()) {
    PrintNothingToMerge(*baseName, out);
    return 0;
  }
  MemoryPlan plan = PlanMemory(catalogue, machine.largestFreeBlock());
  if (plan.itemsPerPass < kFewestItemsPerPass) {
    PrintMemoryRefusal(plan, out);
    return 0;
  }

  out << "\n\n";
  MergeRun run;
  run.baseName = *baseName;
  run.catalogue = &catalogue;
  run.itemsPerPass = static_cast<std::int16_t>(plan.itemsPerPass);  // at most n
  RunPasses(run, out);
  RemoveStale(run.baseName, run.extension);
  PrintClosing(run.baseName, run.extension, out);

  for (const ShortVocabulary& vocabulary : ShortVocabularies(run)) {
    PrintShortVocabulary(vocabulary, catalogue.items, out);
  }
  if (catalogue.leftOut > 0) PrintLeftOut(catalogue.leftOut, out);
  return 0;
}
