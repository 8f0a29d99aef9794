#include "net/net_program.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <ostream>
#include <vector>

#include "common/input_file.h"
#include "net/delta_score.h"
#include "net/circular_order.h"
#include "net/neighbor_net.h"
#include "net/network_nexus.h"
#include "net/network_picture.h"
#include "platform/command_line.h"
#include "platform/dos_names.h"
#include "platform/output_file.h"
#include "platform/text_file.h"
#include "tree/distances.h"
#include "tree/rooted_tree.h"
#include "tree/tree_run.h"

namespace {

constexpr std::string_view kProgramName = "FENKNET";
constexpr const char* kUsage[] = {
    "",
    "",
    "Usage:",
    "FENKNET <file of percentages>",
    "For example: FENKNET MYDATA.PC",
    "",
    "The filename extension must be .PC, .LPP or none.",
    "If no extension is given, .PC will be used",
};
constexpr const char* kWrongExtension = ": extension must be .PC (or none) or .LPP";
constexpr const char* kDone = " Done.";
// A network of three languages is a star, and the delta score needs four.
constexpr int kFewestNetworkLanguages = 4;
constexpr std::size_t kListedLanguages = 5;

constexpr const char* kLexicalDistances = "Computing lexical distances...";
constexpr const char* kOrder = "Computing the circular order...";
constexpr const char* kWeights = "Computing the weights of the circular splits...";
constexpr const char* kDelta = "Computing delta scores...";
constexpr const char* kWriting = "Writing the network...";

constexpr const char* kSplitsKept = "Splits of positive weight: ";
constexpr const char* kOfCircular = " circular splits)";
constexpr const char* kFit = "Least-squares fit: ";
constexpr const char* kDeltaWhole = "Delta score of the whole: ";
constexpr const char* kLeastTreeLike = "Least tree-like languages (delta score):";
constexpr const char* kNexusIsIn = "     The network in NEXUS format is in ";
constexpr const char* kPictureIsIn = "      A picture of the network is in ";

constexpr const char* kHeading = "NeighborNet of the lexical distances from ";
constexpr const char* kFromCognates = "cognate percentages in ";
constexpr const char* kFromSimilarities = "lexicophonological percentages in ";
constexpr const char* kWrittenBy = ", written by FENKNET";
constexpr const char* kScaleUnit = "lexical distance ";

// A matrix the network cannot be built from:
//   "DATA.PC: a network needs at least 4 languages, the file holds 3."
//   "DATA.PC: at most 181 languages can be processed, the file holds 200."
std::string Refusal(const std::string& file, std::int32_t count) {
  if (count < kFewestNetworkLanguages) {
    return file + ": a network needs at least " + std::to_string(kFewestNetworkLanguages) +
           " languages, the file holds " + std::to_string(count) + ".";
  }
  return file + ": at most " + std::to_string(kMatrixSize) +
         " languages can be processed, the file holds " + std::to_string(count) + ".";
}

void PrintUsage(std::ostream& out) {
  for (const char* line : kUsage) out << line << '\n';
}

void RunStage(std::ostream& console, const char* text, const std::function<void()>& work) {
  console << text << std::flush;
  work();
  console << kDone << '\n';
}

// The names as the Newick files show them (two alike carry their numbers).
std::vector<std::string> NetworkLabels(const LanguageNames& names, int n) {
  RootedTree star;
  star.nodes.emplace_back();
  for (int i = 1; i <= n; ++i) {
    TreeNode leaf;
    leaf.language = i;
    leaf.name = names[i];
    star.nodes[0].children.push_back(static_cast<int>(star.nodes.size()));
    star.nodes.push_back(leaf);
  }
  std::vector<std::string> labels = LeafLabels(star);
  labels.erase(labels.begin());
  return labels;
}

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

}  // namespace

std::string NetworkPictureFile(const std::string& directory, const std::string& name) {
  return directory + name.substr(0, 6) + kNetworkPictureEnd;
}

int RunNet(const Arguments& arguments, const Machine& /*machine*/, Console& console) {
  std::ostream& out = console.out;
  const CommandLine line = ReadCommandLine(arguments);
  if (const std::optional<int> answered = AnswerHelpOrVersion(line, kProgramName, PrintUsage, out))
    return *answered;
  out << "\n\n";
  if (line.words.size() != 1) {
    PrintUsage(out);
    return kExitFailure;
  }
  const std::string& argument = line.words[0];
  const DosName typed = SplitDosName(argument);
  if (!typed.extension.empty() && typed.extension != ".PC" && typed.extension != ".LPP") {
    out << EchoArgument(argument) << kWrongExtension << '\n';
    return kExitFailure;
  }
  // The tree program's own first stage gives the distances.
  TreeRun run;
  run.baseName = BaseName(typed);
  run.writesRemovedFiles = false;
  if (typed.extension == ".LPP") run.inputExtension = ".LPP";
  const std::string input = run.InputFile();
  if (const std::optional<std::string> refusal = InputRefusal(input)) {
    out << *refusal << '\n';
    return kExitFailure;
  }
  int n = 0;
  {
    TextReader file(input);
    const std::int32_t count = DeclaredLanguages(file);
    if (count < kFewestNetworkLanguages || count > kMatrixSize) {
      out << Refusal(input, count) << '\n';
      return kExitFailure;
    }
    out << kLexicalDistances << std::flush;
    std::int32_t languages = 0;
    if (!ComputeLexicalDistances(run, file, languages) || languages < kFewestNetworkLanguages) {
      out << '\n' << Refusal(input, languages) << '\n';
      return kExitFailure;
    }
    n = run.distances.rows;
    out << kDone << '\n';
  }
  SquareTable distances(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) distances(i, j) = run.distances.Cell(i + 1, j + 1);
  }

  Network network;
  RunStage(out, kOrder, [&] { network.order = CircularOrder(distances); });
  RunStage(out, kWeights, [&] { network = NeighborNetOnOrder(distances, std::move(network.order)); });
  DeltaScores delta;
  RunStage(out, kDelta, [&] { delta = ComputeDeltaScores(distances); });
  const std::vector<int> leastTreeLike = LeastTreeLike(delta);

  const std::vector<std::string> labels = NetworkLabels(run.wholeNames, n);
  const std::string nexusFile = run.File(kNexusFile);
  const std::string pictureFile = NetworkPictureFile(typed.directory, typed.name);
  const std::string heading =
      kHeading + std::string(run.FromCognates() ? kFromCognates : kFromSimilarities) + input;
  const std::string fit = FixedDecimals(network.fitPercent, 2) + " %";
  const std::string splitsKept = std::to_string(network.splits.size()) + " (of " +
                                 std::to_string(std::int64_t{n} * (n - 1) / 2) + kOfCircular;
  RunStage(out, kWriting, [&] {
    // Both take their names together when both are written.
    OutputBatch outputs;
    {
      TextWriter file(nexusFile, run.wholeNames.encoding);
      file.Write(NetworkNexus(network, labels, heading + kWrittenBy));
      file.Close();
    }
    NetworkPictureTexts texts;
    texts.title = heading;
    texts.subtitle = run.inputKind;
    texts.scaleUnit = kScaleUnit;
    texts.legend.push_back(kSplitsKept + splitsKept);
    texts.legend.push_back(kFit + fit);
    texts.legend.push_back(kDeltaWhole + FixedDecimals(delta.whole, 4));
    std::string least = kLeastTreeLike;
    for (std::size_t i = 0; i < leastTreeLike.size(); ++i) {
      const auto language = static_cast<std::size_t>(leastTreeLike[i]);
      least += (i == 0 ? " " : ", ") + labels[language] + " " + FixedDecimals(delta.ofLanguage[language], 4);
    }
    texts.legend.push_back(least);
    {
      // A picture for a web browser is UTF-8, whatever the matrix's encoding.
      TextWriter file(pictureFile, TextEncoding::kUtf8);
      file.Write(NetworkPicture(network, labels, texts));
      file.Close();
    }
    outputs.Commit();
  });

  out << '\n';
  out << kSplitsKept << splitsKept << '\n';
  out << kFit << fit << '\n';
  out << kDeltaWhole << FixedDecimals(delta.whole, 4) << '\n';
  out << kLeastTreeLike << '\n';
  for (int language : leastTreeLike) {
    out << "  " << FixedDecimals(delta.ofLanguage[static_cast<std::size_t>(language)], 4) << "  "
        << labels[static_cast<std::size_t>(language)] << '\n';
  }
  out << '\n';
  out << kNexusIsIn << nexusFile << '\n';
  out << kPictureIsIn << pictureFile << '\n';
  out << '\n';
  return kExitSuccess;
}
