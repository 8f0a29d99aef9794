/*
 * Turns a reconstructed tree into dated output: a table of its branchings with their years, the
 * tree in those years as Newick text, and lines for the console. DateTree comes first and gathers
 * everything in a DatedTree, whose sides, years and intervals share one index per branching; the
 * functions that make the output only read it. Intervals are taken from the file of a support run,
 * after its languages, request and dates have been compared with those at hand.
 */
#include "tree/dated_outputs.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"
#include "tree/drawn_tree.h"
#include "tree/readable_tree.h"

namespace {

constexpr std::string_view kDatesHeading = "Dates of the branchings of the tree reconstructed from {} in {}";
constexpr std::string_view kCognates = "cognate percentages";
constexpr std::string_view kSimilarities = "lexicophonological percentages";
constexpr std::string_view kInYears = "In years before present, at a retention of {} per 1000 years on every branch";
constexpr std::string_view kInYearsFitted =
    "In years before present, at a retention of {} per 1000 years on every branch, fitted to:";
constexpr std::string_view kCalibration = "  {}, {}: given {}, fitted {}";
constexpr const char* kColumns = "  Date   Sides";
constexpr const char* kColumnsWithIntervals = "  Date     95 % interval   Sides";
constexpr const char* kNoDate = "?";
constexpr const char* kSideSeparator = " | ";
constexpr const char* kNameSeparator = ", ";

constexpr std::string_view kRateFitted = "Retention fitted to the calibrations: {} per 1000 years";
constexpr std::string_view kOtherOption = "{} holds the dates of FENKBOOT for {}, not for {}: no intervals.";
constexpr std::string_view kOtherLanguages = "{} is of other languages than {}: no intervals.";
constexpr std::string_view kOtherPercentages = "{} was written for other percentages than {}: no intervals.";
constexpr std::string_view kNotBootDates = "{} is not a file of dates of FENKBOOT: no intervals.";
constexpr std::string_view kIntervalsOf = "The 95 % intervals of the dates are from {} ({})";

// The two column headings are spaced by hand for this width. Sides starts after 6 + 3 = 9
// characters, or with intervals after 6 + 3 + (6 + 3 + 6) + 3 = 27, so a new width needs new
// headings.
constexpr int kDateWidth = 6;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

std::string Years(double years) { return std::to_string(RoundHalfAway(years)); }

// A rate with one decimal where it has one: "810", "812.4".
std::string RateText(double rate) {
  // Rounding to whole tenths comes before the split, so that a carry reaches the units: 809.96
  // becomes 8100 tenths and prints as "810", 812.36 becomes 8124 and prints as "812.4".
  const std::int32_t tenths = RoundHalfAway(rate * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

// The intervals of the support run's file for the branchings whose sides
// it holds, when the file is of the same option and the same languages.
void MatchIntervals(const TreeRun& run, DatedTree& dated) {
  const std::string file = run.File(kBootDatesFile);
  // Done before any return, because DatesLines reads an interval for each branching once one of
  // them has a value.
  dated.intervals.assign(dated.branchings.sides.size(), std::nullopt);
  if (!FileExists(file)) return;
  const std::optional<BootDates> boot = ReadBootDates(file);
  if (!boot) {
    dated.intervalsNote = fmt::format(kNotBootDates, file);
    return;
  }
  const int n = run.lengths.rows;
  // The counts are compared first, which keeps the index into the file's names within range. Those
  // names count from 0, the run's from 1, and the order has to agree as well.
  bool sameLanguages = static_cast<int>(boot->names.size()) == n;
  for (int i = 1; sameLanguages && i <= n; ++i) sameLanguages = boot->names[At(i - 1)] == run.wholeNames[i];
  if (!sameLanguages) {
    dated.intervalsNote = fmt::format(kOtherLanguages, file, run.InputFile());
    return;
  }
  const std::string key = RequestKey(dated.request);
  if (boot->key != key) {
    dated.intervalsNote = fmt::format(kOtherOption, file, boot->key, key);
    return;
  }
  for (std::size_t k = 0; k < dated.branchings.sides.size(); ++k) {
    const auto found = std::find(boot->sides.begin(), boot->sides.end(), dated.branchings.sides[k]);
    if (found == boot->sides.end()) continue;
    const std::size_t at = static_cast<std::size_t>(found - boot->sides.begin());
    // The support run dated its whole data as this run dates these
    // percentages, or the file is of other data.
    if (!dated.dates.years[k] || RoundHalfAway(*dated.dates.years[k]) != boot->dates[at]) {
      dated.intervals.assign(dated.branchings.sides.size(), std::nullopt);
      dated.intervalsNote = fmt::format(kOtherPercentages, file, run.InputFile());
      return;
    }
    dated.intervals[k] = boot->intervals[at];
  }
  dated.intervalsNote = fmt::format(kIntervalsOf, file, boot->heading);
}

std::string CalibrationLine(const Calibration& calibration, double fitted) {
  return fmt::format(kCalibration, calibration.first, calibration.second, calibration.years, Years(fitted));
}

bool HasIntervals(const DatedTree& dated) {
  return std::any_of(dated.intervals.begin(), dated.intervals.end(),
                     [](const std::optional<Interval>& interval) { return interval.has_value(); });
}

}  // namespace

std::optional<DatedTree> DateTree(const TreeRun& run, const DatingRequest& request, std::string& refusal) {
  DatedTree dated;
  dated.request = request;
  const RootedTree drawn = DrawnTree(run.lengths, run.groupPaths, run.wholeNames);
  dated.branchings = BranchingsOf(drawn);
  std::optional<Dates> dates = DateBranchings(dated.branchings.sides, run.distances, request, refusal);
  if (!dates) return std::nullopt;
  dated.dates = std::move(*dates);
  dated.inYears = TreeInYears(drawn, dated.branchings, dated.dates);
  // Has to come last: it compares the file with the request, sides and years set above.
  MatchIntervals(run, dated);
  return dated;
}

std::vector<std::string> DatesLines(const TreeRun& run, const DatedTree& dated) {
  std::vector<std::string> lines;
  lines.push_back(fmt::format(kDatesHeading, run.FromCognates() ? kCognates : kSimilarities, run.InputFile()));
  const bool fitted = !dated.request.calibrations.empty();
  // The format is chosen at run time, so fmt cannot check it during compilation. Both texts must
  // keep exactly one placeholder, for the rate.
  lines.push_back(fmt::format(fmt::runtime(fitted ? kInYearsFitted : kInYears), RateText(dated.dates.rate)));
  for (std::size_t c = 0; fitted && c < dated.request.calibrations.size(); ++c) {
    lines.push_back(CalibrationLine(dated.request.calibrations[c], *dated.dates.calibratedYears[c]));
  }
  const bool intervals = HasIntervals(dated);
  // With at least one interval present, the note is the one naming their source. The reasons for
  // having none are left to DatingConsoleLines.
  if (intervals) lines.push_back(dated.intervalsNote);
  lines.push_back("");
  lines.push_back(intervals ? kColumnsWithIntervals : kColumns);

  // The leaves' names as the tree's Newick has them.
  const std::vector<std::string> labels = LeafLabels(dated.inYears);
  // Indexed by language number, with entry 0 unused. Labels come in the order of the nodes, so the
  // loop below carries each leaf's label over to its language.
  std::vector<std::string> nameOf(static_cast<std::size_t>(kMatrixSize) + 1);
  for (std::size_t i = 0; i < dated.inYears.nodes.size(); ++i) {
    if (dated.inYears.nodes[i].children.empty()) nameOf[At(dated.inYears.nodes[i].language)] = labels[i];
  }
  for (std::size_t k = 0; k < dated.branchings.sides.size(); ++k) {
    const std::optional<double>& years = dated.dates.years[k];
    std::string line = RightAligned(years ? Years(*years) : kNoDate, kDateWidth) + "   ";
    if (intervals) {
      const std::optional<Interval>& interval = dated.intervals[k];
      // A branching without an interval gets 15 blanks, as wide as two dates and the " - " between
      // them, which keeps its sides in their column.
      line += interval ? RightAligned(Years(interval->low), kDateWidth) + " - " +
                             RightAligned(Years(interval->high), kDateWidth)
                       : std::string(static_cast<std::size_t>(2 * kDateWidth + 3), ' ');
      line += "   ";
    }
    const Sides& sides = dated.branchings.sides[k];
    // Names are joined within a side and sides are set apart, as in "  1200   ALPHA, BETA |
    // GAMMA".
    for (std::size_t s = 0; s < sides.size(); ++s) {
      if (s > 0) line += kSideSeparator;
      for (std::size_t m = 0; m < sides[s].size(); ++m) {
        if (m > 0) line += kNameSeparator;
        line += nameOf[At(sides[s][m])];
      }
    }
    lines.push_back(line);
  }
  return lines;
}

void WriteDates(const TreeRun& run, const DatedTree& dated) {
  TextWriter dates(run.outputs, run.File(kDatesFile), run.wholeNames.encoding);
  for (const std::string& line : DatesLines(run, dated)) dates.WriteLine(line);
  dates.Close();
  TextWriter newick(run.outputs, run.File(kDatedNewickFile), run.wholeNames.encoding);
  newick.WriteLine(NewickText(dated.inYears));
  newick.Close();
}

std::vector<std::string> DatingConsoleLines(const DatedTree& dated) {
  std::vector<std::string> lines;
  if (!dated.request.calibrations.empty()) {
    lines.push_back(fmt::format(kRateFitted, RateText(dated.dates.rate)));
    for (std::size_t c = 0; c < dated.request.calibrations.size(); ++c) {
      lines.push_back(CalibrationLine(dated.request.calibrations[c], *dated.dates.calibratedYears[c]));
    }
  }
  // Empty when there is no file of support dates, which passes without a message; a file that was
  // found but not used is explained here.
  if (!dated.intervalsNote.empty()) lines.push_back(dated.intervalsNote);
  return lines;
}
