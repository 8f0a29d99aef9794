#include "net/net_program.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <numeric>
#include <ostream>
#include <vector>

#include "net/circular_order.h"
#include "net/delta_score.h"
#include "net/neighbor_net.h"
#include "net/network_nexus.h"
#include "net/network_picture.h"
#include "platform/program_frame.h"
#include "platform/text_file.h"
#include "platform/dos_names.h"
#include "tree/distances.h"
#include "tree/rooted_tree.h"
#include "tree/tree_program.h"
#include "tree/tree_run.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKNET <file of percentages>",
    "For example: FENKNET MYDATA.PC",
    "",
    "The filename extension must be .PC, .LPP or none.",
    "If no extension is given, .PC will be used",
};
// A network of three languages is a star, and the delta score needs four.
constexpr int kFewestNetworkLanguages = 4;
constexpr std::size_t kListedLanguages = 5;

constexpr auto kTooFew = "{}: a network needs at least {} languages, the file holds {}.";
constexpr auto kTooMany = "{}: at most {} languages can be processed, the file holds {}.";

constexpr std::string_view kLexicalDistances = "Computing lexical distances...";
constexpr std::string_view kOrder = "Computing the circular order...";
constexpr std::string_view kWeights = "Computing the weights of the circular splits...";
constexpr std::string_view kDelta = "Computing delta scores...";
constexpr std::string_view kWriting = "Writing the network...";

constexpr auto kSplitsKept = "Splits of positive weight: {} (of {} circular splits)";
constexpr auto kFit = "Least-squares fit: {:.2f} %";
constexpr auto kDeltaWhole = "Delta score of the whole: {:.4f}";
constexpr std::string_view kLeastTreeLike = "Least tree-like languages (delta score):";
constexpr auto kListedLanguage = "  {:.4f}  {}";
constexpr auto kNexusIsIn = "     The network in NEXUS format is in {}";
constexpr auto kPictureIsIn = "      A picture of the network is in {}";

constexpr auto kFromCognates = "NeighborNet of the lexical distances from cognate percentages in {}";
constexpr auto kFromSimilarities = "NeighborNet of the lexical distances from lexicophonological percentages in {}";
constexpr auto kWrittenBy = "{}, written by FENKNET";
// The picture's legend names the least tree-like languages on one line.
constexpr auto kLegendLeast = "Least tree-like languages (delta score): {}";
constexpr auto kLegendLanguage = "{} {:.4f}";

// A matrix the network cannot be built from:
//   "DATA.PC: a network needs at least 4 languages, the file holds 3."
//   "DATA.PC: at most 10001 languages can be processed, the file holds 10002."
std::string Refusal(const std::string& file, std::int32_t count) {
  if (count < kFewestNetworkLanguages) return fmt::format(kTooFew, file, kFewestNetworkLanguages, count);
  return fmt::format(kTooMany, file, kMatrixSize, count);
}

void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "FENKNET MYDATA.LPP builds the network of lexicophonological percentages instead.",
    "",
    "Reads:   MYDATA.PC or MYDATA.LPP (a directory part stays in every name)",
    "Writes, beside it:",
    "  MYDATA_.NEX  the network in NEXUS (TAXA and SPLITS blocks), for SplitsTree",
    "  MYDATA_.SVG  a picture of the network, for a web browser",
};

constexpr ProgramFrame kFrame{.name = "FENKNET", .printUsage = PrintUsage, .help = kHelp};

// The languages of the highest delta scores, the first in number order
// among equals.
std::vector<int> LeastTreeLike(const DeltaScores& delta) {
  std::vector<int> languages(delta.ofLanguage.size());
  std::iota(languages.begin(), languages.end(), 0);
  std::stable_sort(languages.begin(), languages.end(), [&](int a, int b) {
    return delta.ofLanguage[static_cast<std::size_t>(a)] > delta.ofLanguage[static_cast<std::size_t>(b)];
  });
  languages.resize(std::min(kListedLanguages, languages.size()));
  return languages;
}

int NetStages(Program& program) {
  std::ostream& out = program.out;
  out << "\n\n";
  // The tree program's own command line and first stage give the distances.
  TreeRun run(program.outputs);
  if (const std::optional<int> refused = StartMatrixRun(program, run)) return *refused;
  const std::string input = run.InputFile();
  int n = 0;
  {
    TextReader file(input);
    const std::int32_t count = DeclaredLanguages(file);
    if (count < kFewestNetworkLanguages || count > kMatrixSize) return program.Refuse(Refusal(input, count));
    out << kLexicalDistances << std::flush;
    std::int32_t languages = 0;
    if (!ComputeLexicalDistances(run, file, languages) || languages < kFewestNetworkLanguages) {
      out << '\n';
      return program.Refuse(Refusal(input, languages));
    }
    n = run.distances.rows;
    out << kStageDone << '\n';
  }
  const SquareTable distances = DistanceTable(run.distances);

  // The weights and the delta scores share their work among the cores.
  // The delta scores depend on the distances alone: they are worked out on
  // all cores but one while the order and the weights (mostly the work of
  // one thread) are, and waited for in their turn.
  const int threads = std::max(program.machine.coreCount(), 1);
  std::future<DeltaScores> deltaScores = std::async(
      std::launch::async, [&distances, threads] { return ComputeDeltaScores(distances, std::max(threads - 1, 1)); });
  std::vector<int> order;
  RunStage(out, kOrder, [&] { order = CircularOrder(distances); });
  Network network;
  RunStage(out, kWeights, [&] { network = NeighborNetOnOrder(distances, std::move(order), threads); });
  DeltaScores delta;
  RunStage(out, kDelta, [&] { delta = deltaScores.get(); });
  const std::vector<int> leastTreeLike = LeastTreeLike(delta);

  const std::vector<std::string> labels = NetworkLabels(run.wholeNames, n);
  const std::string stem = NetworkStem(run.directory, run.name);
  const std::string nexusFile = stem + kNexusFile;
  const std::string pictureFile = stem + kNetworkPictureFile;
  const std::string heading =
      run.FromCognates() ? fmt::format(kFromCognates, input) : fmt::format(kFromSimilarities, input);
  const std::string splitsKept = fmt::format(kSplitsKept, network.splits.size(), std::int64_t{n} * (n - 1) / 2);
  const std::string fit = fmt::format(kFit, network.fitPercent);
  const std::string deltaWhole = fmt::format(kDeltaWhole, delta.whole);
  RunStage(out, kWriting, [&] {
    {
      TextWriter file(program.outputs, nexusFile, run.wholeNames.encoding);
      file.Write(NetworkNexus(network, labels, fmt::format(kWrittenBy, heading)));
      file.Close();
    }
    NetworkPictureTexts texts;
    texts.title = heading;
    texts.subtitle = run.inputKind;
    texts.scaleUnit = kScaleUnit;
    texts.legend = NetworkLegend(network, delta, labels);
    // A picture for a web browser is UTF-8, whatever the matrix's encoding.
    TextWriter file(program.outputs, pictureFile, TextEncoding::kUtf8);
    file.Write(NetworkPicture(network, labels, texts));
    file.Close();
  });
  // Both files take their names together.
  program.CommitOutputs();

  out << '\n';
  out << splitsKept << '\n' << fit << '\n' << deltaWhole << '\n';
  out << kLeastTreeLike << '\n';
  for (int language : leastTreeLike) {
    out << fmt::format(kListedLanguage, delta.ofLanguage[static_cast<std::size_t>(language)],
                       labels[static_cast<std::size_t>(language)])
        << '\n';
  }
  out << '\n';
  out << fmt::format(kNexusIsIn, nexusFile) << '\n';
  out << fmt::format(kPictureIsIn, pictureFile) << '\n';
  out << '\n';
  return kExitSuccess;
}

}  // namespace

std::vector<std::string> NetworkLegend(const Network& network, const DeltaScores& delta,
                                       const std::vector<std::string>& labels) {
  const std::int64_t n = static_cast<std::int64_t>(labels.size());
  std::vector<std::string> least;
  for (int language : LeastTreeLike(delta)) {
    least.push_back(fmt::format(kLegendLanguage, labels[static_cast<std::size_t>(language)],
                                delta.ofLanguage[static_cast<std::size_t>(language)]));
  }
  return {fmt::format(kSplitsKept, network.splits.size(), n * (n - 1) / 2), fmt::format(kFit, network.fitPercent),
          fmt::format(kDeltaWhole, delta.whole), fmt::format(kLegendLeast, fmt::join(least, ", "))};
}

std::string NetworkStem(const std::string& directory, const std::string& name) {
  return directory + MarkedName(name, kNetworkMark);
}

int RunNet(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, NetStages);
}
