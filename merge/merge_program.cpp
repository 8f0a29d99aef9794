#include "merge/merge_program.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "common/item_lists.h"
#include "common/series.h"
#include "common/vocabulary_files.h"
#include "merge/catalogue.h"
#include "merge/passes.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kProgramName = "FENKMRG";

// The list: "No vocabulary named in DATA.LST can be merged: none of them
// exists", then the merge's range.
constexpr std::string_view kNothingToMerge =
    "No vocabulary named in {}.LST can be merged: none of them exists";
constexpr std::string_view kNothingFrom = "and declares from {} to {} items.";

// The first merged list, the last: "Merged lists are in files DATA.000 to .003".
constexpr std::string_view kMergedIn = "Merged lists are in file {}";
constexpr std::string_view kMergedInFiles = "Merged lists are in files {} to {}";
constexpr std::string_view kNamesIn = "  and their names in file {}.NAM";
constexpr std::string_view kEditFirst =
    "First edit those merged lists to identify cognates (see documentation).";
constexpr std::string_view kNextCommand = "Next compute cognate percentages by issuing the command:";
constexpr std::string_view kPcCommand = "  FENKPC {}";

// The vocabulary, its item lines, the first and the last item merged as
// missing: "GERMAN.VOC has only 98 item lines: items 99 to 100 were merged as
// "*"."; one item alone: "... item 100 was merged as "*".".
constexpr std::string_view kShortByOne = "{} has only {} item lines: item {} was merged as \"*\".";
constexpr std::string_view kShortByMore =
    "{} has only {} item lines: items {} to {} were merged as \"*\".";

constexpr std::string_view kLeftOutBecause = "{} left out: {}.";

// The file with marks, the first and the last list of the series (the last
// as its extension), the list file's base name.
constexpr std::string_view kHoldsMarks = "{} holds cognate marks, which a new merge would replace.";
constexpr std::string_view kToMergeAgain =
    "To merge again, remove {} first, or copy {}.LST to a list of another name and merge that.";
constexpr std::string_view kToMergeAgainSeries =
    "To merge again, remove {} to {} first, or copy {}.LST to a list of another name and merge that.";

// The vocabularies merged, those left out.
constexpr std::string_view kOneLeftOut =
    "Only the first {} vocabularies were merged; {} more was left out.";
constexpr std::string_view kMoreLeftOut =
    "Only the first {} vocabularies were merged; {} more were left out.";

// The number of names of the numbering, the first and the last file.
constexpr std::string_view kTooManyFiles =
    "The merged lists would need more than {} files ({} to {}): merge fewer languages or items.";

// A pass of the merge: its first item, its last.
constexpr std::string_view kReading = "Reading items #{} to {}...";
constexpr std::string_view kWriting = "Writing items #{} to {}...";
constexpr std::string_view kDone = "  Done.";

void PrintNothingToMerge(const std::string& baseName, std::ostream& out) {
  out << '\n'
      << fmt::format(kNothingToMerge, baseName) << '\n'
      << fmt::format(kNothingFrom, kMergeItemRange.lowest, kMergeItemRange.highest) << '\n';
}

void PrintClosing(const std::string& baseName, const std::string& lastExtension,
                  std::ostream& out) {
  const std::string first = baseName + std::string(kFirstMergedExtension);
  if (lastExtension != kFirstMergedExtension) {
    out << fmt::format(kMergedInFiles, first, lastExtension) << '\n';
  } else {
    out << fmt::format(kMergedIn, first) << '\n';
  }
  out << fmt::format(kNamesIn, baseName) << '\n'
      << '\n'
      << kEditFirst << '\n'
      << kNextCommand << '\n'
      << fmt::format(kPcCommand, baseName) << '\n'
      << '\n';
}

void PrintShortVocabulary(const ShortVocabulary& vocabulary, std::int16_t items,
                          std::ostream& out) {
  if (vocabulary.itemLines + 1 == items) {
    out << fmt::format(kShortByOne, vocabulary.fileName, vocabulary.itemLines, items);
  } else {
    out << fmt::format(kShortByMore, vocabulary.fileName, vocabulary.itemLines,
                       vocabulary.itemLines + 1, items);
  }
  out << '\n';
}

void PrintLeftOut(std::int32_t leftOut, std::ostream& out) {
  if (leftOut == 1) {
    out << fmt::format(kOneLeftOut, kMaxLanguages, leftOut) << '\n';
  } else {
    out << fmt::format(kMoreLeftOut, kMaxLanguages, leftOut) << '\n';
  }
}

void PrintLeftOutFiles(const Catalogue& catalogue, std::ostream& out) {
  for (const LeftOutVocabulary& vocabulary : catalogue.leftOutFiles) {
    out << fmt::format(kLeftOutBecause, vocabulary.fileName, vocabulary.why) << '\n';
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
      // The heading "item #1" starts with a letter and would pass for a mark, so item lines are
      // skipped before the first character is looked at. The test for an empty line has to come
      // first too, since line[0] is read below.
      if (line.empty() || IsPlainItemLine(line)) continue;
      if (line[0] != ' ' && line[0] != '\t' && line[0] != '*') return file;
    }
  }
  return std::nullopt;
}

void PrintMarkedRefusal(const std::string& baseName, const std::string& markedFile,
                        const std::vector<std::string>& series, std::ostream& out) {
  const std::string first = baseName + std::string(kFirstMergedExtension);
  out << '\n' << fmt::format(kHoldsMarks, markedFile) << '\n';
  if (series.size() > 1) {
    out << fmt::format(kToMergeAgainSeries, first, series.back().substr(baseName.size()), baseName);
  } else {
    out << fmt::format(kToMergeAgain, first, baseName);
  }
  out << '\n';
}

// Every pass from item 1 to item n, each half told as it is done. Answers
// false where the lists would need a file after the last name of the
// numbering (the half of the pass that got there left untold).
bool RunPasses(MergeRun& run, std::ostream& out) {
  StartPasses(run);
  const std::int16_t n = run.catalogue->items;
  std::int16_t first = 1;
  std::int16_t lastRead = 0;
  do {
    const std::int16_t plannedLast = PlannedLast(run, first);
    out << fmt::format(kReading, first, plannedLast) << std::flush;
    lastRead = ReadSlices(run, first, plannedLast);
    out << kDone << '\n';
    out << fmt::format(kWriting, first, lastRead) << std::flush;
    WriteItems(run, first, lastRead);
    if (run.seriesFull) {
      out << '\n';
      return false;
    }
    if (lastRead < n) first = CheckedInt16(std::int32_t{lastRead} + 1);
    out << kDone << '\n';
  } while (lastRead != n);
  return true;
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
  const ListArgument argument = ReadListArgument(program.line.words);
  if (argument.refusal) return program.Refuse(*argument.refusal);
  if (!argument.baseName) return program.Usage();
  const std::optional<std::string>& baseName = argument.baseName;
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
    PrintLines(MemoryRefusal(plan), out);
    return kExitFailure;
  }

  out << "\n\n";
  MergeRun run;
  run.outputs = &program.outputs;
  run.baseName = *baseName;
  run.catalogue = &catalogue;
  run.itemsPerPass = static_cast<std::int16_t>(plan.itemsPerPass);  // at most n
  if (!RunPasses(run, out)) {
    // The lists would come round to .Z00 and overwrite their own first files.
    run.output.Discard();
    program.DropOutputs();
    return program.Refuse(fmt::format(kTooManyFiles, kPlainSeriesNames,
                                      run.baseName + std::string(kFirstMergedExtension),
                                      run.baseName + std::string(kLastMergedExtension)));
  }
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
