/*
 * Measures how well the trees, dates and network of a marked series hold up when its items are
 * drawn again at random. The command line fills a BootArguments, the series is read into
 * MarkedItems, and the trees of the whole data put the groups, divisions, splits and branchings to
 * be counted into one Support, which the counting step then completes. Counts come from a full run
 * in this process, or from the files of parts computed earlier; a part run stops after writing its
 * own counts. Dating and network must be switched on in the Support before the whole data's trees
 * are built, and those before the counting.
 */
#include "boot/boot_program.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "boot/replicates.h"
#include "boot/resampling.h"
#include "boot/support_outputs.h"
#include "boot/support_parts.h"
#include "common/arithmetic.h"
#include "common/threads_option.h"
#include "net/circular_order.h"
#include "net/neighbor_net.h"
#include "net/network_nexus.h"
#include "net/network_picture.h"
#include "net/net_program.h"
#include "pc/marked_series.h"
#include "platform/dos_names.h"
#include "platform/program_frame.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"
#include "tree/branch_lengths.h"
#include "tree/dating.h"
#include "tree/drawn_tree.h"
#include "tree/neighbour_joining.h"
#include "tree/outgroup.h"
#include "tree/readable_tree.h"
#include "tree/reconstruction.h"

namespace {

constexpr std::string_view kPartOption = "--part";
constexpr std::string_view kCombineOption = "--combine";
constexpr std::string_view kNetworkOption = "--network";
// The flag is true for the options whose value is read with line.Value, and false for --network,
// which is only asked after with line.Has.
constexpr OptionSpec kOptions[] = {kThreadsOptionSpec,   {kOutgroupOption, true}, kDateOptionSpec,
                                   kCalibrateOptionSpec, {kPartOption, true},     {kCombineOption, true},
                                   {kNetworkOption, false}};
// Each line goes through fmt::format in PrintUsage with the same six arguments, numbered {0} to
// {5}, so a literal brace in this text would have to be doubled.
constexpr std::string_view kUsage[] = {
    "",
    "Usage:",
    "FENKBOOT <first file of a marked series> [replicates] [SEED=n] [--threads N]",
    "For example: FENKBOOT MYDATA.S00 1000 SEED=7",
    "",
    "The series is one that FENKPC reads: .000 (with its .NAM), .S00, .C00 or .G00.",
    // The limits below, in the order of the placeholders.
    "Replicates: from {0} to {1}; {2} when none is given.",
    "Without SEED=n (n from 0 to {3}) the seed is taken from the clock.",
    "--threads N: the replicates run on N threads (1 to {4}), else one per core.",
    "--outgroup NAME[,NAME...]: the neighbour-joining tree (.BNJ) is rooted on these",
    "languages instead of its midpoint.",
    "--part K/M: only part K of M equal shares of the replicates (M from 1 to {5}),",
    "its counts into MYDATA.B01 for part 1, MYDATA.B02 for part 2 ...; needs SEED=n.",
    "--combine M: the files of the whole run from the counts of its M parts.",
    "--network: also the network of the whole data, as FENKNET builds it, with the",
    "support of each split from the same replicates (MYDATA_B.NEX, MYDATA_B.SVG).",
};
// In capitals because ReadArguments compares it with the upper-cased word; "seed=7" therefore
// works like "SEED=7".
constexpr std::string_view kSeedWord = "SEED=";
constexpr std::int32_t kFewestReplicates = 10;
// Six digits. ReadArguments refuses a longer word before it parses it, so a limit with more digits
// needs that length check changed too.
constexpr std::int32_t kMostReplicates = 100000;
constexpr std::int32_t kDefaultReplicates = 1000;
constexpr std::string_view kBadReplicates = "The number of replicates must be from {} to {}.";
constexpr std::string_view kBadSeed = "SEED must be a whole number from 0 to {}.";
constexpr std::string_view kBadPart =
    "--part must be K/M, part K of M parts: M from 1 to {}, K from 1 to M.";
constexpr std::string_view kBadCombine = "--combine must be the number of parts, from 1 to {}.";
constexpr std::string_view kPartOrCombine =
    "A run either computes a part (--part) or combines the parts (--combine), not both.";
constexpr std::string_view kPartsNeedSeed =
    "--part and --combine need SEED=n: every part must draw from the same seed.";
constexpr std::string_view kTooManyParts =
    "{} replicates cannot be shared among {} parts: each part needs at least one.";

// The messages that end in a space leave their line open: kDone follows on the same line once the
// step has succeeded.
constexpr std::string_view kReading = "Reading the marked series... ";
constexpr std::string_view kDone = "Done.";
constexpr std::string_view kTooFewItems = "Support needs at least {} items to draw from; {} holds {}.";
constexpr std::string_view kTooFewLanguages = "A tree needs at least {} languages; {} holds {}.";
constexpr std::string_view kTooFewForNetwork = "A network needs at least {} languages; {} holds {}.";
// A network of three languages is a star: nothing to support.
constexpr std::int16_t kFewestNetworkLanguages = 4;
constexpr std::string_view kWholeTree = "Computing the tree of the whole data... ";
constexpr std::string_view kSeedGiven = "Seed: {}";
// The numbered {0} puts the one seed in both places; two plain {} would ask for two arguments.
constexpr std::string_view kSeedFromClock = "Seed from the clock: {0} (SEED={0} repeats this run)";
constexpr std::string_view kComputing = "Computing {} replicates of {} items...";
constexpr std::string_view kComputingPart =
    "Computing part {} of {}: replicates {} to {} of {}, of {} items...";
constexpr std::string_view kCombining = "Combining the counts of {} parts of {} replicates... ";
constexpr std::string_view kPartIsIn = "The counts of part {} of {} are in {}.";
constexpr std::string_view kCombineLater =
    "When every part is done, this writes the files of the whole run:";
constexpr std::string_view kCombineCommand = "  FENKBOOT {} {} SEED={} --combine {}";
// The span in words: "27 seconds".
constexpr std::string_view kWillTake = "The replicates will take about {}.";
// A foretold span must be longer than this before it is told. SpanInWords counts on that for its
// plurals.
constexpr std::int64_t kLongRunMilliseconds = 10000;
// The least time a count must have run for its foretelling to be trusted.
constexpr std::int64_t kFewestMillisecondsToJudge = 1000;

constexpr std::string_view kDrawingHeading = "Tree reconstructed from the cognate percentages of {}";
constexpr std::string_view kSupportFrom = "Support of its groups from {} replicates, seed {}";
constexpr std::string_view kSupportLegend =
    "(Figures in parentheses: the percentage of the replicates that hold the group)";

constexpr std::string_view kDrawingFile = ".BTR";
constexpr std::string_view kNewickFile = ".BNW";
constexpr std::string_view kJoiningFile = ".BNJ";
// The file names at the 51st character, lined up as the tree program's are.
constexpr std::string_view kDrawingIsIn = "                  The tree with its support is in {}";
constexpr std::string_view kNewickIsIn = "             The same tree in Newick format is in {}";
constexpr std::string_view kJoiningIsIn = "The neighbour-joining tree with its support is in {}";
constexpr std::string_view kDatesIsIn = "   The intervals of the dates for FENKTREE are in {}";
constexpr std::string_view kNetworkIsIn = "               The network with its support is in {}";
constexpr std::string_view kNetworkPictureIsIn = "  A picture of the network with its support is in {}";
constexpr std::string_view kDatesHeading = "FENKBOOT: dates of the branchings over {} replicates, seed {}";
// The network's files (FENKNET's extensions, .NEX and .SVG): the series'
// name marked "_B" (DATA_B.NEX), since FENKNET's are DATA_.NEX and
// DATA_.SVG, FENKNEX's DATA.NEX, FENKTREE's picture DATA.SVG.
constexpr std::string_view kSupportNetworkMark = "_B";
constexpr std::string_view kNetworkHeading =
    "NeighborNet of the lexical distances from the cognate percentages of {}";
constexpr std::string_view kNetworkSupportFrom = "Support of its splits from {} replicates, seed {}";
constexpr std::string_view kNetworkComment =
    "{}, written by FENKBOOT. {}; the confidences: the percentage of the replicates whose network "
    "holds the split";
constexpr std::string_view kNetworkLegend =
    "(Figures at the splits: the percentage of the replicates whose network holds the split;";
constexpr std::string_view kNetworkLegendOwn = "a language's own edge carries one only when it is below 100)";
constexpr std::string_view kNextPurpose =
    "For the percentages, and the tree with the percentages it predicts:";
constexpr std::string_view kNextPc = "  FENKPC {}";
constexpr std::string_view kNextTree = "  FENKTREE {}";

// DATA_B for the series named DATA.
std::string SupportNetworkStem(const std::string& name) { return MarkedName(name, kSupportNetworkMark); }

void PrintUsage(std::ostream& out) {
  for (std::string_view line : kUsage) {
    // The line is known only at run time, so fmt::runtime is needed to get past fmt's check of
    // format strings at compile time. Lines without placeholders simply leave the arguments
    // unused.
    out << fmt::format(fmt::runtime(line), kFewestReplicates, kMostReplicates, kDefaultReplicates,
                       kLargestSeed, kMostThreads, kMostParts)
        << '\n';
  }
}

// --help: the usage text, then the files it reads and writes.
constexpr std::string_view kHelp[] = {
    "",
    "Options:",
    "  --date RATE, --calibrate \"A,B=YEARS\"  as FENKTREE's: the dates of the",
    "      branchings in every replicate, for FENKTREE with the same option",
    "  --network  also FENKNET's network of the whole data and of every replicate,",
    "      for the support of each split of the whole data's network",
    "",
    "Reads:   the series, from the first file on up to the first number missing",
    "         (MYDATA.000 ... with MYDATA.NAM, MYDATA.S00 ..., MYDATA.C00 ...,",
    "         MYDATA.G00 ...)",
    "         with --combine M, also the counts of parts 1 to M: MYDATA.B01 ...",
    "Writes, into the current directory:",
    "  MYDATA.BTR   the tree drawing with the support of every group",
    "  MYDATA.BNW   that tree in Newick, the support as the labels",
    "  MYDATA.BNJ   the neighbour-joining tree in Newick, with its support",
    "  MYDATA.ERR   the errors in the series, beside it (only when there are any)",
    "  MYDATA.BDT   when dated: the 95 % intervals of the dates, for FENKTREE",
    "  MYDATA_B.NEX with --network: the network in NEXUS, the support of its splits",
    "  MYDATA_B.SVG with --network: a picture of the network with the support",
    "  with --part K/M, instead of the three files of the tree:",
    "  MYDATA.B01   the counts of part 1 (.B02 of part 2 ...), for --combine M",
};

constexpr ProgramFrame kFrame{.name = "FENKBOOT", .printUsage = PrintUsage,
                               .options = kOptions, .help = kHelp};

// What the command line asks for. BootStages sets the threads to the number of cores before
// ReadArguments runs; the seed stays empty unless SEED=n was given, which is how SeedOfRun knows
// to take the clock's.
struct BootArguments {
  std::string series;
  std::int32_t replicates = kDefaultReplicates;
  std::optional<std::uint64_t> seed;
  int threads = 1;
  std::optional<DatingRequest> dating;
  std::string datingWords;  // the dating options as given, for the FENKTREE line
  // A part: --part K/M; the run that combines M parts: parts M, part 0.
  std::int32_t part = 0;
  // Both figures 0 is a plain run in one go. A part has both above 0 (--part 2/4 gives part 2,
  // parts 4), so BootStages has to ask about part before it asks about parts.
  std::int32_t parts = 0;
  bool network = false;  // --network
};

// A whole number of at most 10 digits, as written.
bool ParseSeed(std::string_view text, std::uint64_t& seed) {
  // Ten digits make at most 9,999,999,999, far within 64 bits, so the loop cannot overflow before
  // the limit is tested. The seed is overwritten even when the answer is false; the caller passes
  // a local and copies it only on success.
  if (!AllDigits(text) || text.size() > 10) return false;
  seed = 0;
  for (char c : text) seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
  return seed <= kLargestSeed;
}

// How the command line came out: kUsage makes BootStages show the usage text, while for kRefused
// the reason has already been printed and only the failing exit code is left to return.
enum class Reading { kRead, kUsage, kRefused };

// A whole number of one or two digits, from 1 to kMostParts.
bool ParsePartCount(std::string_view text, std::int32_t& count) {
  // The length is tested before the number is parsed, so "007" is refused for its three digits
  // although its value might be in range.
  return AllDigits(text) && text.size() <= 2 && ParseWholeNumber(text, count) && count >= 1 &&
         count <= kMostParts;
}

// --part K/M or --combine M, told when wrong; needs the seed, and M no more
// than the replicates.
std::optional<std::string> ReadPartOptions(const CommandLine& line, BootArguments& boot) {
  // An empty answer means that nothing is wrong, also when neither option was given; a text is the
  // refusal to print.
  const bool part = line.Has(kPartOption);
  const bool combine = line.Has(kCombineOption);
  if (!part && !combine) return std::nullopt;
  if (part && combine) return std::string(kPartOrCombine);
  if (part) {
    // Kept as a string of its own because the view below points into it; a view of what value_or
    // returns would outlive its text.
    const std::string value = line.Value(kPartOption).value_or("");
    const std::size_t slash = value.find('/');
    const std::string_view text = value;
    // For "2/4" the slash is at 1, the text after it gives parts 4 and the text before it part 2.
    // The test for npos must come first: npos + 1 wraps round to 0, and a value without a slash
    // would be parsed whole as the number of parts. The last test needs both figures and turns
    // away "5/4".
    if (slash == std::string::npos || !ParsePartCount(text.substr(slash + 1), boot.parts) ||
        !ParsePartCount(text.substr(0, slash), boot.part) || boot.part > boot.parts) {
      return fmt::format(kBadPart, kMostParts);
    }
  } else if (!ParsePartCount(line.Value(kCombineOption).value_or(""), boot.parts)) {
    return fmt::format(kBadCombine, kMostParts);
  }
  // Without this SeedOfRun would give each run a seed from its own clock, and the parts would not
  // be draws of one run.
  if (!boot.seed) return std::string(kPartsNeedSeed);
  // As many parts as replicates is still allowed, at one replicate each; 10 replicates in 12 parts
  // are refused.
  if (boot.parts > boot.replicates) return fmt::format(kTooManyParts, boot.replicates, boot.parts);
  return std::nullopt;
}

// The series, then in any order a number of replicates and SEED=n.
Reading ReadArguments(const CommandLine& line, std::ostream& out, BootArguments& boot) {
  // The options are checked before the words, so a bad option value is told even when the series
  // is missing.
  if (!ThreadsOption(line, boot.threads)) {
    out << BadThreadsRefusal() << '\n';
    return Reading::kRefused;
  }
  std::string refusal;
  // An empty request can mean that no dating was asked for or that the request was wrong; only the
  // refusal text tells the two apart.
  boot.dating = ReadDatingRequest(line, refusal);
  if (!refusal.empty()) {
    out << refusal << '\n';
    return Reading::kRefused;
  }
  for (const GivenOption& option : line.options) {
    // Each option is put back together with a space in front, so that CountPart and PrintClosing
    // can append the words straight after a command. A calibration is quoted because it may hold
    // language names with spaces: the value A,B=500 becomes --calibrate "A,B=500".
    if (option.name == kDateOption) boot.datingWords = " " + option.name + " " + *option.value;
    if (option.name == kCalibrateOption) boot.datingWords += " " + option.name + " \"" + *option.value + "\"";
  }
  boot.network = line.Has(kNetworkOption);
  const Arguments& words = line.words;
  if (words.empty()) return Reading::kUsage;
  boot.series = words[0];
  bool replicatesGiven = false;
  for (std::size_t w = 1; w < words.size(); ++w) {
    const std::string& word = words[w];
    const std::string upper = UpperCaseDos(word);
    // A second SEED= fails this test, is no number either, and so ends in the usage text. The
    // digits are cut from the word as typed, which is as long as its upper-case form up to there.
    if (upper.rfind(kSeedWord, 0) == 0 && !boot.seed) {
      std::uint64_t seed = 0;
      if (!ParseSeed(std::string_view(word).substr(kSeedWord.size()), seed)) {
        out << fmt::format(kBadSeed, kLargestSeed) << '\n';
        return Reading::kRefused;
      }
      boot.seed = seed;
    } else if ((AllDigits(word) || (word[0] == '-' && AllDigits(word.substr(1)))) &&
               !replicatesGiven) {
      std::int32_t count = 0;
      // A word such as "-5" is let in here on purpose, so that it gets the message about the range
      // and not the usage text. Seven characters or more are refused unparsed, 1000000 among them.
      // A second number does not reach this test and leads to the usage text.
      if (word.size() > 6 || !ParseWholeNumber(word, count) || count < kFewestReplicates ||
          count > kMostReplicates) {
        out << fmt::format(kBadReplicates, kFewestReplicates, kMostReplicates) << '\n';
        return Reading::kRefused;
      }
      boot.replicates = count;
      replicatesGiven = true;
    } else {
      return Reading::kUsage;
    }
  }
  // Comes after the loop because it compares the parts with the seed and the number of replicates,
  // which may stand anywhere among the words.
  if (const std::optional<std::string> refusal = ReadPartOptions(line, boot)) {
    out << *refusal << '\n';
    return Reading::kRefused;
  }
  return Reading::kRead;
}

// Hundredths of a second since midnight: 0 .. 8639999.
std::uint64_t ClockSeed(const LocalTime& time) {
  // 13:45:30.25 gives (13 * 60 + 45) * 60 + 30 = 49530 seconds and so the seed 4953025. The date
  // plays no part: the same time on another day gives the same seed.
  const std::uint64_t seconds =
      (static_cast<std::uint64_t>(time.hour) * 60 + static_cast<std::uint64_t>(time.minute)) * 60 +
      static_cast<std::uint64_t>(time.second);
  return seconds * 100 + static_cast<std::uint64_t>(time.hundredths);
}

// A span of time as a person says it: "27 seconds", "4 minutes", "2 hours"
// (each unit up to 100 of it, rounded), for spans of more than 10 seconds.
std::string SpanInWords(std::int64_t milliseconds) {
  // 99 seconds stay "99 seconds", 100 seconds are 1.67 minutes and become "2 minutes", and 6000
  // seconds are 1.67 hours and become "2 hours". Since each larger unit starts at 1.67 of it, and
  // spans of 10 seconds or less are not passed in, the figure is never 1 and the plural always
  // fits.
  const double seconds = static_cast<double>(milliseconds) / 1000.0;
  if (seconds < 100) return std::to_string(RoundHalfAway(seconds)) + " seconds";
  if (seconds < 100 * 60) return std::to_string(RoundHalfAway(seconds / 60)) + " minutes";
  return std::to_string(RoundHalfAway(seconds / 3600)) + " hours";
}

// " 10% 20% ... 100%", each tenth as soon as that many replicates are done.
// A count that will take more than 10 seconds says so once its first
// hundredth is done, on a line of its own ("The replicates will take about
// 27 seconds."): the percentages alone come far apart then. A first
// hundredth that took less than a second is too short to judge by (starting
// the threads, a busy machine): the foretelling then waits for the first
// second, and a count that ends within it never says it will be long.
class ProgressLine {
 public:
  // The time starts to run here, so the object is made directly before the counting. The clock is
  // kept by reference and must outlive the object; both callers pass the machine's own.
  ProgressLine(std::ostream& out, std::int32_t replicates, const std::function<std::int64_t()>& clock)
      : out_(out), replicates_(replicates), clock_(clock), start_(clock()) {}
  // Takes the number of replicates finished so far, not the number added since the last call.
  void Done(std::int32_t done) {
    // With 1000 replicates the first look comes at 10 done. After 300 ms that foretells 300 * 1000
    // / 10 = 30000 ms, long enough to tell but too early to judge; at 40 done after 1200 ms it is
    // 30000 again, and "about 30 seconds" is printed. The test also keeps a done of 0 away from
    // the division.
    if (!foretold_ && std::int64_t{done} * 100 >= replicates_) {
      const std::int64_t elapsed = clock_() - start_;
      const std::int64_t all = elapsed * replicates_ / done;
      // A short estimate settles the matter for good without a word. A long one from under a
      // second leaves foretold_ unset, so the next call estimates afresh.
      if (all <= kLongRunMilliseconds) {
        foretold_ = true;
      } else if (elapsed >= kFewestMillisecondsToJudge) {
        foretold_ = true;
        out_ << '\n' << fmt::format(kWillTake, SpanInWords(all)) << '\n' << std::flush;
      }
    }
  // A loop, since one call can pass several tenths: of 3 replicates the first brings 10% 20% 30%,
  // the second 40% 50% 60%, the third the rest. The flush shows them at once, as no line end
  // follows.
  while (tenths_ < 10 &&
           std::int64_t{done} * 10 >= std::int64_t{tenths_ + 1} * replicates_) {
      ++tenths_;
      out_ << ' ' << tenths_ * 10 << '%' << std::flush;
    }
  }

 private:
  std::ostream& out_;
  std::int32_t replicates_;
  const std::function<std::int64_t()>& clock_;
  std::int64_t start_;
  bool foretold_ = false;
  int tenths_ = 0;
};

// In the encoding of the names, as the series holds them.
void WriteLines(Outputs& outputs, const std::string& fileName, TextEncoding encoding,
                const std::vector<std::string>& lines) {
  TextWriter file(outputs, fileName, encoding);
  for (const std::string& line : lines) file.WriteLine(line);
  file.Close();
}

// Reads the series into items; answers false, its refusal told, when the
// series cannot give trees to compare.
bool ReadItems(Outputs& outputs, const BootArguments& boot, const Machine& machine,
               std::ostream& out, std::optional<MarkedSeries>& series, MarkedItems& items) {
  const std::int32_t memory = machine.largestFreeBlock();
  out << '\n';
  MarkedSeriesReader reader(outputs, boot.series);
  if (StopsWith(reader.Open(), out)) return false;
  out << kReading << std::flush;
  // The reader hands over one item's groups at a time, and they are appended in the order of the
  // series; the later draws and the data check work on this list.
  const ItemSink sink = [&items](const ItemGroups& groups) { items.items.push_back(groups); };
  if (StopsWith(reader.ReadItems(memory, sink), out)) return false;
  // Set only when the whole series has been read, so the caller may use it only after an answer of
  // true. The refusals below come after it because they name its first file.
  series = reader.Series();
  out << kDone << '\n';
  PrintLines(WhatWasRead(*series), out);
  items.lists = series->header.listCount;
  // A names file may name fewer lists than a header may declare.
  if (items.lists < kFewestLanguages) {
    out << fmt::format(kTooFewLanguages, kFewestLanguages, series->firstFile, items.lists) << '\n';
    return false;
  }
  if (boot.network && items.lists < kFewestNetworkLanguages) {
    out << fmt::format(kTooFewForNetwork, kFewestNetworkLanguages, series->firstFile, items.lists) << '\n';
    return false;
  }
  if (items.items.size() < static_cast<std::size_t>(kFewestItems)) {
    out << fmt::format(kTooFewItems, kFewestItems, series->firstFile, items.items.size()) << '\n';
    return false;
  }
  return true;
}

// The trees of the whole data, as the tree program makes them.
struct WholeData {
  // The distances in this reconstruction are the common start of the neighbour-joining tree, the
  // network and the dates.
  Reconstruction tree;
  PercentageMatrix lengths;
  JoinedTree joined;
  std::optional<Dates> dates;  // of the branchings, when the run dates them
  std::optional<Network> network;  // with --network: FENKNET's of the same distances
  DeltaScores delta;               // and their delta scores, for its legend
};

// Builds what the replicates will be compared with. Besides returning the trees, it writes their
// groups and divisions into support, and the splits and dated branchings when support.network and
// support.dating are set; both must therefore be set before the call.
WholeData TreesOfWholeData(const MarkedItems& items, int threads, Support& support, std::ostream& out) {
  out << kWholeTree << std::flush;
  WholeData whole;
  whole.tree =
      ReconstructShape(PercentagesOfDraw(items, std::vector<std::uint32_t>(items.items.size(), 1)));
  // Lengths are fitted to the ancestors and group paths just found, so this cannot move above the
  // reconstruction.
  whole.lengths = BranchLengthsOf(whole.tree.ancestors, whole.tree.groupPaths);
  whole.joined = NeighbourJoin(whole.tree.distances);
  support.groups = GroupsOfTree(whole.tree.groupPaths, items.lists);
  support.divisions = DivisionsOfJoinedTree(whole.joined);
  if (support.network) {
    // The network program's steps on the same distances: the same network.
    const SquareTable distances = DistanceTable(whole.tree.distances);
    whole.network = NeighborNetOnOrder(distances, CircularOrder(distances), threads);
    whole.delta = ComputeDeltaScores(distances, threads);
    support.splits = SplitsOfNetwork(*whole.network);
  }
  if (support.dating) {
    // Only the sides of the branchings are kept, so the tree is drawn up with empty names. Their
    // order matters later: entry k here goes with entry k of the dates of the whole data and of
    // the replicates.
    support.datedSides = BranchingsOf(DrawnTree(whole.lengths, whole.tree.groupPaths, LanguageNames{})).sides;
  }
  out << kDone << '\n';
  return whole;
}

// The seed given, or the clock's, told either way.
std::uint64_t SeedOfRun(const BootArguments& boot, const Machine& machine, std::ostream& out) {
  if (boot.seed) {
    out << fmt::format(kSeedGiven, *boot.seed) << '\n';
    return *boot.seed;
  }
  const std::uint64_t seed = ClockSeed(machine.localTime());
  out << fmt::format(kSeedFromClock, seed) << '\n';
  return seed;
}

// Counts all replicates in this process and leaves the results in support. The line stays open
// between the heading and "Done." so that the tenths from the progress line can stand in it.
void CountWithProgress(const MarkedItems& items, std::uint64_t seed, int threads, Support& support,
                       const Machine& machine, std::ostream& out) {
  out << fmt::format(kComputing, support.replicates, items.items.size()) << std::flush;
  ProgressLine progress(out, support.replicates, machine.steadyMilliseconds);
  CountSupport(items, seed, threads, [&](std::int32_t done) { progress.Done(done); }, support);
  out << ' ' << kDone << '\n';
}

// Part K of M: its share of the replicates, counted into its file.
void CountPart(Program& program, const BootArguments& boot, const MarkedSeries& series,
               const MarkedItems& items, const PartRun& run, Support& support) {
  std::ostream& out = program.out;
  const PartShare share = ShareOf(boot.replicates, boot.part, boot.parts);
  // Both ends belong to the share: replicates 251 to 500 are 250. The progress line measures
  // against this count, not against the replicates of the whole run.
  const std::int32_t count = share.last - share.first + 1;
  out << fmt::format(kComputingPart, share.part, share.parts, share.first, share.last, boot.replicates,
                     items.items.size())
      << std::flush;
  ProgressLine progress(out, count, program.machine.steadyMilliseconds);
  CountReplicates(items, run.seed, share.first, share.last, boot.threads,
                  [&](std::int32_t done) { progress.Done(done); }, support);
  out << ' ' << kDone << '\n';
  const std::string file = PartFileName(series.name.name, share.part);
  WritePartFile(program.outputs, file, run, share, support);
  // Committed before the lines below name the file, so that they speak of a file already in place.
  program.CommitOutputs();
  out << '\n';
  out << fmt::format(kPartIsIn, share.part, share.parts, file) << '\n';
  out << kCombineLater << '\n';
  // The command has to repeat whatever shapes the combined run: replicates, seed, dating, network
  // and outgroup. For part 2 of 4 with --network it reads FENKBOOT MYDATA.S00 1000 SEED=7
  // --combine 4 --network.
  std::string command =
      fmt::format(kCombineCommand, EchoArgument(boot.series), boot.replicates, run.seed, boot.parts) +
      boot.datingWords;
  if (boot.network) command += " " + std::string(kNetworkOption);
  // The outgroup does not touch the counts, only the rooting of the joined tree that the combining
  // run writes; a part just hands it on.
  if (const std::optional<std::string> outgroup = program.line.Value(kOutgroupOption)) {
    // Quoted when it holds a space, so that the shell passes it as one argument.
    const bool quoted = outgroup->find(' ') != std::string::npos;
    command += " " + std::string(kOutgroupOption) + (quoted ? " \"" + *outgroup + "\"" : " " + *outgroup);
  }
  out << command << '\n';
  out << '\n';
}

// The 95 % interval of every branching's date, for the tree program.
void WriteDatesFile(Outputs& outputs, const MarkedSeries& series, const Support& support,
                    const Dates& whole, std::uint64_t seed) {
  // Each branching with the whole data's date beside its interval.
  BootDates dates;
  dates.heading = fmt::format(kDatesHeading, support.replicates, seed);
  dates.key = RequestKey(*support.dating);
  // The header counts its languages from 1, while this list starts at 0.
  for (int i = 1; i <= series.header.listCount; ++i) dates.names.push_back(series.header.names[i]);
  for (std::size_t k = 0; k < support.datedSides.size(); ++k) {
    const std::optional<Interval> interval = IntervalOf(support.dates[k]);
    // A branching without an interval, or without a date in the whole data, is left out of all
    // three lists together, so that they stay in step.
    if (interval && whole.years[k]) {
      dates.sides.push_back(support.datedSides[k]);
      dates.dates.push_back(RoundHalfAway(*whole.years[k]));
      dates.intervals.push_back(*interval);
    }
  }
  WriteLines(outputs, series.name.name + kBootDatesFile, series.header.names.encoding,
             BootDatesLines(dates));
}

// The network of the whole data as FENKNET writes it, with the support of
// every split: the NEXUS file and the picture (its legend FENKNET's, then
// what the figures are).
void WriteNetworkFiles(Outputs& outputs, const MarkedSeries& series, const Network& network, const DeltaScores& delta,
                       const Support& support, std::uint64_t seed) {
  const LanguageNames& names = series.header.names;
  const int n = series.header.listCount;
  const std::vector<std::string> labels = NetworkLabels(names, n);
  std::vector<std::int32_t> percents;
  // One percentage for each counted split, in the order of the counts; the NEXUS file and the
  // picture get the same list, so their figures agree.
  for (std::int32_t held : support.splitsHeld) percents.push_back(SupportPercent(held, support.replicates));
  const std::string stem = SupportNetworkStem(series.name.name);
  const std::string heading = fmt::format(kNetworkHeading, series.firstFile);
  const std::string from = fmt::format(kNetworkSupportFrom, support.replicates, seed);
  {
    // The block ends this writer before the picture's writer takes the same name.
    TextWriter file(outputs, stem + std::string(kNexusFile), names.encoding);
    file.Write(NetworkNexus(network, labels, fmt::format(kNetworkComment, heading, from), percents));
    file.Close();
  }
  NetworkPictureTexts texts;
  texts.title = heading;
  texts.subtitle = from;
  texts.scaleUnit = kScaleUnit;
  texts.legend = NetworkLegend(network, delta, labels);
  texts.legend.insert(texts.legend.end(), {std::string(kNetworkLegend), std::string(kNetworkLegendOwn)});
  // A picture for a web browser is UTF-8, whatever the series' encoding.
  TextWriter file(outputs, stem + std::string(kNetworkPictureFile), TextEncoding::kUtf8);
  file.Write(NetworkPicture(network, labels, texts, percents));
  file.Close();
}

// Writes the two forms of the reconstructed tree and the joined tree in any case, the dates and
// the network only when the whole data has them. Everything goes through outputs, which BootStages
// commits afterwards. An empty outgroup means that none was asked for.
void WriteSupportFiles(Outputs& outputs, const MarkedSeries& series, const WholeData& whole,
                       const Support& support, std::uint64_t seed, const std::vector<int>& outgroup) {
  const std::string& name = series.name.name;
  const LanguageNames& names = series.header.names;
  std::vector<std::string> drawing = {
      "",
      fmt::format(kDrawingHeading, series.firstFile),
      fmt::format(kSupportFrom, support.replicates, seed),
      "",
  };
  for (std::string& line : SupportDrawing(whole.lengths, whole.tree.groupPaths, names, support)) {
    drawing.push_back(std::move(line));
  }
  drawing.insert(drawing.end(), {"", DrawingLegend(true), std::string(kSupportLegend)});
  WriteLines(outputs, name + std::string(kDrawingFile), names.encoding, drawing);
  WriteLines(outputs, name + std::string(kNewickFile), names.encoding,
             {SupportNewick(whole.lengths, whole.tree.groupPaths, names, support)});
  WriteLines(outputs, name + std::string(kJoiningFile), names.encoding,
             {JoiningSupportNewick(whole.joined, names, support, outgroup)});
  if (whole.dates) WriteDatesFile(outputs, series, support, *whole.dates, seed);
  if (whole.network) WriteNetworkFiles(outputs, series, *whole.network, whole.delta, support, seed);
}

void PrintClosing(const MarkedSeries& series, const Support& support, const BootArguments& boot,
                  std::ostream& out) {
  const std::string& argument = boot.series;
  const std::string& name = series.name.name;
  out << '\n';
  for (const std::string& line : WeakGroupsTable(support, series.header.names, series.header.listCount)) {
    out << line << '\n';
  }
  out << '\n';
  out << fmt::format(kDrawingIsIn, name + std::string(kDrawingFile)) << '\n';
  out << fmt::format(kNewickIsIn, name + std::string(kNewickFile)) << '\n';
  out << fmt::format(kJoiningIsIn, name + std::string(kJoiningFile)) << '\n';
  // Tests the request and not the dates themselves. The two agree, because BootStages refuses a
  // run whose whole data cannot be dated.
  if (support.dating) out << fmt::format(kDatesIsIn, name + std::string(kBootDatesFile)) << '\n';
  if (support.network) {
    const std::string stem = SupportNetworkStem(name);
    out << fmt::format(kNetworkIsIn, stem + std::string(kNexusFile)) << '\n';
    out << fmt::format(kNetworkPictureIsIn, stem + std::string(kNetworkPictureFile)) << '\n';
  }
  out << '\n';
  out << kNextPurpose << '\n';
  out << fmt::format(kNextPc, EchoArgument(argument)) << '\n';
  // FENKPC gets the series as it was typed, FENKTREE the bare name with the same dating words:
  // after MYDATA.S00 --date 14 the line is FENKTREE MYDATA --date 14.
  out << fmt::format(kNextTree, name + boot.datingWords) << '\n';
  out << '\n';
}

// The files of the run take their names together.
int BootStages(Program& program) {
  std::ostream& out = program.out;
  const Machine& machine = program.machine;
  BootArguments boot;
  // Never below 1, even if the machine reports no cores. Set before the arguments are read, so
  // that --threads can replace it.
  boot.threads = std::max(machine.coreCount(), 1);
  const Reading reading = ReadArguments(program.line, out, boot);
  if (reading == Reading::kUsage) return program.Usage();
  if (reading != Reading::kRead) return kExitFailure;

  std::optional<MarkedSeries> series;
  MarkedItems items;
  if (!ReadItems(program.outputs, boot, machine, out, series, items)) return kExitFailure;
  Support support;
  // These settings steer TreesOfWholeData and the counting, so they are in place before either
  // runs.
  support.replicates = boot.replicates;
  support.network = boot.network;
  if (boot.dating) {
    // Calibrated languages that the series does not hold are refused here, before any tree is
    // computed.
    if (const std::optional<std::string> unknown =
            FindCalibrated(*boot.dating, series->header.names, items.lists, series->firstFile)) {
      return program.Refuse(*unknown);
    }
    support.dating = boot.dating;
  }
  WholeData whole = TreesOfWholeData(items, boot.threads, support, out);
  std::vector<int> outgroup;
  if (program.line.Has(kOutgroupOption)) {
    // Refused before the replicates: names the series does not hold, or a
    // group the neighbour-joining tree of the whole data does not.
    const LanguageNames& names = series->header.names;
    std::optional<std::string> refusal = OutgroupLanguages(program.line.Value(kOutgroupOption).value_or(""), names,
                                                           items.lists, series->firstFile, outgroup);
    // Made only to learn whether the outgroup can root the tree, then dropped;
    // JoiningSupportNewick is given the outgroup's languages themselves.
    RootedTree rooted;
    if (!refusal) refusal = RootedOnOutgroup(whole.joined, names, outgroup, rooted);
    if (refusal) return program.Refuse(*refusal);
  }
  if (support.dating) {
    std::string refusal;
    // Dating the whole data first means that a request it cannot meet ends the run before the
    // replicates, the long part of the work.
    whole.dates = DateBranchings(support.datedSides, whole.tree.distances, *support.dating, refusal);
    if (!whole.dates) return program.Refuse(refusal);
  }
  const std::uint64_t seed = SeedOfRun(boot, machine, out);
  // The parts of a run know it by its series, its data and its figures.
  const DosName first = SplitDosName(series->firstFile);
  // Each part file is written with this record, and CombineParts gets the same record to go by.
  // The number of threads is not in it, so parts may run on different numbers of threads.
  const PartRun run{.series = first.name + first.extension,
                    .languages = items.lists,
                    .items = items.items.size(),
                    .check = DataCheck(items),
                    .replicates = boot.replicates,
                    .seed = seed,
                    .dating = support.dating ? RequestKey(*support.dating) : std::string()};
  // A part ends here with its counts alone; the trees built above served to fix which groups to
  // count.
  if (boot.part > 0) {
    CountPart(program, boot, *series, items, run, support);
    return kExitSuccess;
  }
  if (boot.parts > 0) {
    out << fmt::format(kCombining, boot.parts, boot.replicates) << std::flush;
    // Fills the same support that counting would, so the code below need not know which way the
    // counts came. No replicate is computed in this run.
    if (const std::optional<std::string> refusal =
            CombineParts(series->name.name, run, boot.parts, support)) {
      // Ends the line that kCombining left open, so that the refusal starts on its own.
      out << '\n';
      return program.Refuse(*refusal);
    }
    out << kDone << '\n';
  } else {
    CountWithProgress(items, seed, boot.threads, support, machine, out);
  }
  WriteSupportFiles(program.outputs, *series, whole, support, seed, outgroup);
  // The closing text lists the files by name, so they take their names first.
  program.CommitOutputs();
  PrintClosing(*series, support, boot, out);
  return kExitSuccess;
}

}  // namespace

// The way in from outside: RunFramed gets the frame with the usage, options and help, and
// BootStages as the work to do.
int RunBoot(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, BootStages);
}
