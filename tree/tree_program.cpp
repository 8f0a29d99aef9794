#include "tree/tree_program.h"

#include <cstdint>
#include <functional>
#include <ostream>

#include <fmt/format.h>

#include "common/input_file.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/output_file.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"
#include "tree/branch_lengths.h"
#include "tree/branchings.h"
#include "tree/dated_outputs.h"
#include "tree/dating.h"
#include "tree/distances.h"
#include "tree/neighbour_joining.h"
#include "tree/outgroup.h"
#include "tree/readable_tree.h"
#include "tree/tree_outputs.h"
#include "tree/tree_run.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKTREE <file of cognate percentages>",
    "For example: FENKTREE MYDATA.PC",
    "",
    "The filename extension must be .PC or none.",
    "If no extension is given, .PC will be used",
};
// The argument as typed.
constexpr std::string_view kWrongExtension = "{}: extension must be .PC (or none) or .LPP";

constexpr std::string_view kLexicalDistances = "Computing lexical distances...";
constexpr std::string_view kAncestorDistances = "Computing distances from ancestors...";
constexpr std::string_view kSplitTimes = "Computing times of splits...";
constexpr std::string_view kBranchings = "Computing branchings from times of splits...";
constexpr std::string_view kBranchLengths = "Computing lengths of branches...";
constexpr std::string_view kTheoretical = "Computing theoretical percentages and differences...";
constexpr std::string_view kReadableTree = "Building a readable tree...";
constexpr std::string_view kDating = "Dating the branchings...";

// The closing lines, each naming its file, the names lined up.
constexpr std::string_view kTreeIsIn = "                The reconstructed tree is in file {}";
constexpr std::string_view kCognatesAreIn = "           Theoretical cognate percentages are in {}";
constexpr std::string_view kSimilaritiesAreIn = "Theoretical lexicophonological percentages are in {}";
constexpr std::string_view kDifferencesAreIn = "               Differences between the two are in {}";
constexpr std::string_view kNewickIsIn = "             The same tree in Newick format is in {}";
constexpr std::string_view kPictureIsIn = "                      A picture of the tree is in {}";
constexpr std::string_view kJoiningIsIn = "       The neighbour-joining tree in Newick is in {}";
constexpr std::string_view kDatesAreIn = "          The dates of the branchings are in file {}";
constexpr std::string_view kYearsNewickIsIn = "         The tree in years in Newick format is in {}";

// A matrix the tree cannot be built from: the file, the limit, the count.
constexpr std::string_view kTooFew = "{}: a tree needs at least {} languages, the file holds {}.";
constexpr std::string_view kTooMany =
    "{}: at most {} languages can be processed, the file holds {}.";
// The tree files, the earlier tree's matrix and this run's.
constexpr std::string_view kOtherRoadReplaced =
    "{}, {}, {} and {} held the tree reconstructed from {} and now hold the tree of {}.";
// The earlier matrix's predicted percentages and differences, and the matrix.
constexpr std::string_view kOtherRoadStays =
    "{} and {} are still those of {}: to keep both trees, give each road a folder of its own.";
constexpr std::string_view kToOtherTools = "To write the study for the field's other tools (NEXUS, PHYLIP, CSV):";
// The base name; for lexicophonological percentages the option that says so.
constexpr std::string_view kExchangeCommand = "  FENKNEX {}";
constexpr std::string_view kExchangeSimilaritiesCommand = "  FENKNEX {} --lpp";

std::string Refusal(const std::string& file, std::int32_t count) {
  if (count < kFewestLanguages) return fmt::format(kTooFew, file, kFewestLanguages, count);
  return fmt::format(kTooMany, file, kMatrixSize, count);
}

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "FENKTREE MYDATA.LPP reads lexicophonological percentages instead.",
    "",
    "Reads:   MYDATA.PC or MYDATA.LPP (a directory part stays in every name)",
    "         and, when dated, MYDATA.BDT of FENKBOOT with the same option",
    "Writes, beside it:",
    "  MYDATA.TRE   the tree drawing, words retained per 1000 on every branch",
    "  MYDATA.TPC   the percentages the tree predicts (MYDATA.TLP from a .LPP)",
    "  MYDATA.DPC   observed minus predicted (MYDATA.DLP from a .LPP)",
    "  MYDATA.NWK   the same tree in Newick",
    "  MYDATA.SVG   a picture of the tree, for a web browser",
    "  MYDATA.NJN   the neighbour-joining tree of the same distances, in Newick",
    "  MYDATA.A$$   working file: distances from ancestors",
    "  MYDATA.L$$   working file: lengths of branches by level",
    "  MYDATA.DAT   when dated: the dates of the branchings",
    "  MYDATA.DNW   when dated: the tree in years, in Newick",
    "",
    "--outgroup NAME[,NAME...]: the neighbour-joining tree (.NJN) is rooted on these",
    "languages instead of its midpoint.",
    "--date RATE: the branchings dated in years before present at a retention of",
    "RATE per 1000 in 1000 years.",
    "--calibrate \"A,B=YEARS\" (repeatable): the same at the rate fitted to known",
    "splits, A and B parted YEARS ago.",
};

constexpr OptionSpec kOptions[] = {{kOutgroupOption, true}, kDateOptionSpec, kCalibrateOptionSpec};
constexpr ProgramFrame kFrame{.name = "FENKTREE", .printUsage = PrintUsage, .options = kOptions, .help = kHelp};

// A tree of the other road of the study that this run replaces: the cognate
// road and the word-form road write the same tree files beside one matrix
// name (DATA.PC and DATA.LPP), but not the same predicted percentages.
//   "DATA.TRE, DATA.NWK, DATA.SVG and DATA.NJN held the tree reconstructed
//    from DATA.LPP and now hold the tree of DATA.PC."
//   "DATA.TLP and DATA.DLP are still those of DATA.LPP: to keep both trees,
//    give each road a folder of its own."
void PrintOtherRoadReplaced(const TreeRun& run, const EarlierDrawing& earlier, std::ostream& out) {
  out << fmt::format(kOtherRoadReplaced, run.File(kTreeFile), run.File(kNewickFile),
                     run.File(kPictureFile), run.File(kJoiningFile), earlier.input, run.InputFile())
      << '\n';
  const std::string theoretical = run.File(earlier.fromCognates ? ".TPC" : ".TLP");
  const std::string differences = run.File(earlier.fromCognates ? ".DPC" : ".DLP");
  if (FileExists(theoretical) || FileExists(differences)) {
    out << fmt::format(kOtherRoadStays, theoretical, differences, earlier.input) << '\n';
  }
  out << '\n';
}

int TreeStages(Program& program) {
  std::ostream& out = program.out;
  out << "\n\n";
  if (program.line.words.size() != 1) return program.Usage();
  std::string refusal;
  std::optional<DatingRequest> dating = ReadDatingRequest(program.line, refusal);
  if (!refusal.empty()) return program.Refuse(refusal);
  TreeRun run(program.outputs);
  if (const std::optional<int> refused = StartMatrixRun(program, run)) return *refused;
  const std::string input = run.InputFile();
  // Read before any file of this run takes its name.
  const std::optional<EarlierDrawing> earlier = ReadEarlierDrawing(run);
  // Every file of the run takes its name when the tree is done: a run that
  // fails or is killed leaves the earlier ones as they were.
  {
    // The input is read once; its text goes when the first stage has it.
    TextReader file(input);
    // Refused before anything is written.
    const std::int32_t count = DeclaredLanguages(file);
    if (count < kFewestLanguages || count > kMatrixSize) return program.Refuse(Refusal(input, count));
    out << kLexicalDistances << std::flush;
    std::int32_t languages = 0;
    if (!ComputeLexicalDistances(run, file, languages)) {
      // The stage's own refusal of such a matrix, which the check above,
      // made on the same text, leaves nothing to find.
      out << '\n';
      return program.Refuse(Refusal(input, languages));
    }
    out << kStageDone << '\n';
    if (dating) {
      if (const std::optional<std::string> unknown = FindCalibrated(*dating, run.wholeNames, languages, input)) {
        program.DropOutputs();
        return program.Refuse(*unknown);
      }
    }
  }
  if (program.line.Has(kOutgroupOption)) {
    // Refused before anything is written: names the matrix does not hold, or
    // a group the neighbour-joining tree does not.
    std::optional<std::string> refusal = OutgroupLanguages(program.line.Value(kOutgroupOption).value_or(""),
                                                           run.wholeNames, run.distances.rows, input, run.outgroup);
    RootedTree rooted;
    if (!refusal) refusal = RootedOnOutgroup(NeighbourJoin(run.distances), run.wholeNames, run.outgroup, rooted);
    if (refusal) return program.Refuse(*refusal);
  }
  RunStage(out, kAncestorDistances, [&] {
    ComputeAncestorDistances(run);
    // Not written by this run (tree/distances.h); one that an earlier run
    // left goes all the same.
    RemoveOutput(run.outputs, run.File(kDistancesFile));
  });
  RunStage(out, kSplitTimes, [&] { ComputeSplitTimes(run); });
  RunStage(out, kBranchings, [&] {
    ComputeBranchings(run);
    RemoveOutput(run.outputs, run.File(kSplitTimesFile));
  });
  RunStage(out, kBranchLengths, [&] { ComputeBranchLengths(run); });
  RunStage(out, kTheoretical, [&] { ComputeTheoreticalPercentages(run); });
  std::optional<DatedTree> dated;
  if (dating) {
    out << kDating << std::flush;
    dated = DateTree(run, *dating, refusal);
    if (!dated) {
      out << '\n';
      program.DropOutputs();
      return program.Refuse(refusal);
    }
    WriteDates(run, *dated);
    out << kStageDone << '\n';
    for (const std::string& text : DatingConsoleLines(*dated)) out << text << '\n';
  }
  RunStage(out, kReadableTree, [&] {
    WriteReadableTree(run);
    WriteTreeOutputs(run, dated ? &*dated : nullptr);
  });
  program.CommitOutputs();

  out << '\n';
  out << fmt::format(kTreeIsIn, run.File(kTreeFile)) << '\n';
  if (run.FromCognates()) {
    out << fmt::format(kCognatesAreIn, run.File(run.theoreticalExtension)) << '\n';
  } else {
    out << fmt::format(kSimilaritiesAreIn, run.File(run.theoreticalExtension)) << '\n';
  }
  out << fmt::format(kDifferencesAreIn, run.File(run.differencesExtension)) << '\n';
  out << fmt::format(kNewickIsIn, run.File(kNewickFile)) << '\n';
  out << fmt::format(kPictureIsIn, run.File(kPictureFile)) << '\n';
  out << fmt::format(kJoiningIsIn, run.File(kJoiningFile)) << '\n';
  if (dated) {
    out << fmt::format(kDatesAreIn, run.File(kDatesFile)) << '\n';
    out << fmt::format(kYearsNewickIsIn, run.File(kDatedNewickFile)) << '\n';
  }
  out << '\n';
  if (earlier && earlier->fromCognates != run.FromCognates()) {
    PrintOtherRoadReplaced(run, *earlier, out);
  }
  out << kToOtherTools << '\n';
  if (run.FromCognates()) {
    out << fmt::format(kExchangeCommand, run.baseName) << '\n';
  } else {
    out << fmt::format(kExchangeSimilaritiesCommand, run.baseName) << '\n';
  }
  out << '\n';
  return kExitSuccess;
}

}  // namespace

void RunStage(std::ostream& console, std::string_view text, const std::function<void()>& work) {
  console << text << std::flush;
  work();
  console << kStageDone << '\n';
}

std::optional<int> StartMatrixRun(Program& program, TreeRun& run) {
  if (program.line.words.size() != 1) return program.Usage();
  const std::string& argument = program.line.words[0];
  const DosName typed = SplitDosName(argument);
  if (!typed.extension.empty() && typed.extension != ".PC" && typed.extension != ".LPP") {
    return program.Refuse(fmt::format(kWrongExtension, EchoArgument(argument)));
  }
  run.directory = typed.directory;
  run.name = typed.name;
  run.baseName = BaseName(typed);
  if (typed.extension == ".LPP") {
    run.inputExtension = ".LPP";
    run.theoreticalExtension = ".TLP";
    run.differencesExtension = ".DLP";
  }
  if (const std::optional<std::string> refusal = InputRefusal(run.InputFile())) return program.Refuse(*refusal);
  return std::nullopt;
}

int RunTree(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, TreeStages);
}
