/*
 * Turns distances between languages into dates in years for the branchings of a rooted tree, and
 * writes and reads the text file that holds intervals for such dates. ReadDatingRequest takes the
 * request from the command line, and FindCalibrated must then fill in the language numbers, since
 * RequestKey and DateBranchings work with those. BranchingsOf lists the sides of the inner nodes,
 * DateBranchings turns them into heights and then years, and TreeInYears puts the years back on
 * the nodes. Sides, dates and intervals are parallel lists, matched by position alone.
 */
#include "tree/dating.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"
#include "tree/distances.h"

namespace {

// Retention rates in thousandths per 1000 years: a rate of 1000 keeps every
// word and dates nothing; beyond 999 a date runs to millions of years.
constexpr std::int32_t kLowestRate = 1;
constexpr std::int32_t kHighestRate = 999;
constexpr std::int32_t kFewestYears = 1;
constexpr std::int32_t kMostYears = 1000000;
constexpr double kPerThousand = 1000.0;
// Above any date: half the distance of a pair that shares nothing at the
// highest rate is some 3 million years.
constexpr std::int32_t kMostDatedYears = 999999999;

constexpr std::string_view kBadRate =
    "--date must be followed by a retention rate from {} to {} (thousandths kept per 1000 years)";
constexpr std::string_view kBadCalibration =
    "--calibrate must be followed by \"A,B=YEARS\": two languages of the matrix and the years "
    "since their split, from {} to {}";
constexpr std::string_view kRateOrCalibrations =
    "--date and --calibrate cannot be given together: the rate is either given or fitted";
constexpr std::string_view kNoSuchLanguage = "--calibrate: {} has no language {}.";
constexpr std::string_view kOneLanguage = "--calibrate {}={}: a split needs two different languages.";
constexpr std::string_view kNoRateFromCalibrations =
    "--calibrate: the distances place a calibrated split at the present, so they give no rate.";
constexpr std::string_view kFittedRateOutside =
    "--calibrate: the calibrations give a retention of {:.6g} per 1000 years, outside {} to {}.";

constexpr std::string_view kLanguagesWord = " languages";
constexpr char kSideSeparator = '/';

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// A whole number of plain digits within the bounds.
bool ReadBounded(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value) {
  // The length is tested before parsing because nine digits always fit 32 bits. A longer text is
  // refused even if leading zeros make its value small.
  return AllDigits(text) && text.size() <= 9 && ParseWholeNumber(text, value) && value >= low && value <= high;
}

// Numbers start at 1, which leaves 0 free to mean that no language has the name.
int FindName(const LanguageNames& names, int n, std::string_view name) {
  for (int i = 1; i <= n; ++i) {
    if (names[i] == name) return i;
  }
  return 0;
}

void LeavesBelow(const RootedTree& tree, int index, std::vector<int>& leaves) {
  const TreeNode& node = tree.nodes[At(index)];
  if (node.children.empty()) {
    leaves.push_back(node.language);
    return;
  }
  for (int child : node.children) LeavesBelow(tree, child, leaves);
}

bool Holds(const std::vector<int>& side, int language) {
  return std::find(side.begin(), side.end(), language) != side.end();
}

// A line of numbers ("1 2 3"): all of them, or nothing when a word is not
// one within 1 .. n.
std::optional<std::vector<int>> NumbersOf(std::string_view text, int n) {
  std::vector<int> numbers;
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    std::int32_t number = 0;
    if (!ReadBounded(word, 1, n, number)) return std::nullopt;
    numbers.push_back(number);
  }
  return numbers;
}

// Reads "1 2 / 3" as the sides {1, 2} and {3}. An empty side, or fewer than two sides, gives
// nothing.
std::optional<Sides> SidesOf(std::string_view text, int n) {
  Sides sides;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(kSideSeparator, start);
    // At the last side end is npos; end - start is then still at least what is left, and substr
    // stops at the end of the text.
    const std::optional<std::vector<int>> side = NumbersOf(text.substr(start, end - start), n);
    if (!side || side->empty()) return std::nullopt;
    sides.push_back(*side);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (sides.size() < 2) return std::nullopt;
  return sides;
}

}  // namespace

// The first bad option ends the reading. `refusal` is left untouched when neither option is given,
// so it must come in empty for the caller to tell a refusal from no dating at all. Of several
// --date options the last sets the rate.
std::optional<DatingRequest> ReadDatingRequest(const CommandLine& line, std::string& refusal) {
  DatingRequest request;
  bool rateGiven = false;
  for (const GivenOption& option : line.options) {
    if (option.name == kDateOption) {
      if (!option.value || !ReadBounded(*option.value, kLowestRate, kHighestRate, request.rate)) {
        refusal = fmt::format(kBadRate, kLowestRate, kHighestRate);
        return std::nullopt;
      }
      rateGiven = true;
    } else if (option.name == kCalibrateOption) {
      const std::string text = option.value.value_or("");
      // The last equals sign divides the pair from the years, so a language name may hold one
      // itself.
      const std::size_t equals = text.rfind('=');
      Calibration calibration;
      const std::string pair = text.substr(0, equals == std::string::npos ? 0 : equals);
      if (equals == std::string::npos || pair.find(',') == std::string::npos ||
          !ReadBounded(std::string_view(text).substr(equals + 1), kFewestYears, kMostYears, calibration.years)) {
        refusal = fmt::format(kBadCalibration, kFewestYears, kMostYears);
        return std::nullopt;
      }
      // Which comma divides the two names is known only from the matrix.
      calibration.pair = pair;
      request.calibrations.push_back(calibration);
    }
  }
  if (rateGiven && !request.calibrations.empty()) {
    refusal = std::string(kRateOrCalibrations);
    return std::nullopt;
  }
  if (!rateGiven && request.calibrations.empty()) return std::nullopt;
  return request;
}

std::optional<std::string> FindCalibrated(DatingRequest& request, const LanguageNames& names, int n,
                                          const std::string& matrixFile) {
  for (Calibration& calibration : request.calibrations) {
    // The pair as given: the first comma at which both parts are languages
    // of the matrix divides it (a name may hold a comma), else the first.
    const std::string& pair = calibration.pair;
    std::size_t comma = pair.find(',');
    // For "North, Upper,East" the first comma gives "North", which is no language of the matrix;
    // the second gives "North, Upper" and "East", and the search ends. ReadDatingRequest has made
    // sure that there is a comma.
    for (std::size_t at = comma; at != std::string::npos; at = pair.find(',', at + 1)) {
      if (FindName(names, n, pair.substr(0, at)) > 0 && FindName(names, n, pair.substr(at + 1)) > 0) {
        comma = at;
        break;
      }
    }
    calibration.first = pair.substr(0, comma);
    calibration.second = pair.substr(comma + 1);
    calibration.a = FindName(names, n, calibration.first);
    calibration.b = FindName(names, n, calibration.second);
    for (const auto& [number, name] : {std::pair{calibration.a, calibration.first},
                                       std::pair{calibration.b, calibration.second}}) {
      if (number == 0) return fmt::format(kNoSuchLanguage, matrixFile, name);
    }
    if (calibration.a == calibration.b) return fmt::format(kOneLanguage, pair, calibration.years);
  }
  return std::nullopt;
}

// Needs the numbers that FindCalibrated sets. Each pair is put in rising order and the list is
// sorted, so with South 2 and East 3 both "East,South=300" and "South,East=300" become
// "--calibrate 2,3=300".
std::string RequestKey(const DatingRequest& request) {
  if (request.calibrations.empty()) return std::string(kDateOption) + " " + std::to_string(request.rate);
  std::vector<std::tuple<int, int, std::int32_t>> known;
  for (const Calibration& c : request.calibrations) {
    known.emplace_back(std::min(c.a, c.b), std::max(c.a, c.b), c.years);
  }
  std::sort(known.begin(), known.end());
  std::string key;
  for (const auto& [a, b, years] : known) {
    if (!key.empty()) key += ' ';
    key += std::string(kCalibrateOption) + " " + std::to_string(a) + "," + std::to_string(b) + "=" +
           std::to_string(years);
  }
  return key;
}

// Leaves are passed over, so branching k is seldom node k; nodes[k] keeps the way back for
// TreeInYears. A node with three children gets three sides.
Branchings BranchingsOf(const RootedTree& tree) {
  Branchings branchings;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (tree.nodes[i].children.empty()) continue;
    Sides sides;
    for (int child : tree.nodes[i].children) {
      sides.emplace_back();
      LeavesBelow(tree, child, sides.back());
    }
    branchings.sides.push_back(std::move(sides));
    branchings.nodes.push_back(static_cast<int>(i));
  }
  return branchings;
}

// Sums whole distances in 64 bits and divides only at the end. With distances 916 and 1204 between
// {1, 2} and {3} the mean is 1060 and the height 530.
std::optional<double> HeightAcross(const Sides& sides, const PercentageMatrix& distances) {
  const std::int16_t missing = DistanceOfPercent(-1);
  std::int64_t sum = 0;
  std::int64_t pairs = 0;
  for (std::size_t s = 0; s < sides.size(); ++s) {
    for (std::size_t t = s + 1; t < sides.size(); ++t) {
      for (int i : sides[s]) {
        for (int j : sides[t]) {
          const std::int16_t d = distances.Cell(std::max(i, j), std::min(i, j));
          if (d == missing) continue;
          sum += d;
          ++pairs;
        }
      }
    }
  }
  if (pairs == 0) return std::nullopt;
  return static_cast<double>(sum) / static_cast<double>(pairs) / 2;
}

double YearsOfHeight(double height, double rate) { return height / std::log(kPerThousand / rate); }

// The two lists run in parallel and must not be empty, as the mean divides by their number.
// Heights 210.7 and 421.4 for 1000 and 4000 years give ratios 0.2107 and 0.1054, so k is about
// 0.149 and the rate about 861.6.
std::optional<double> FittedRate(const std::vector<std::optional<double>>& heights,
                                 const std::vector<Calibration>& calibrations) {
  // Dates are height / k with k = ln(1000 / rate); the k that minimises
  // the squares of ln(height / k) - ln(years) has ln k the mean of
  // ln(height / years).
  double sum = 0;
  for (std::size_t c = 0; c < calibrations.size(); ++c) {
    // The negated test also refuses a height that is not a number; the logarithm below needs a
    // value above 0.
    if (!heights[c] || !(*heights[c] > 0)) return std::nullopt;
    sum += std::log(*heights[c] / calibrations[c].years);
  }
  const double k = std::exp(sum / static_cast<double>(calibrations.size()));
  return kPerThousand * std::exp(-k);
}

// The order of a and b does not matter. The answer is -1 when no branching parts them, and
// DateBranchings uses it as an index, so the two languages must differ and both be in the sides.
int SeparatingBranching(const std::vector<Sides>& sides, int a, int b) {
  int found = -1;
  for (std::size_t k = 0; k < sides.size(); ++k) {
    for (std::size_t s = 0; s < sides[k].size(); ++s) {
      if (Holds(sides[k][s], a)) {
        for (std::size_t t = 0; t < sides[k].size(); ++t) {
          if (t != s && Holds(sides[k][t], b)) found = static_cast<int>(k);
        }
      }
    }
  }
  return found;
}

// Heights do not depend on the rate, so they all come first: the calibrated ones are picked from
// them to fit the rate, and then the same heights are turned into years.
std::optional<Dates> DateBranchings(const std::vector<Sides>& sides, const PercentageMatrix& distances,
                                    const DatingRequest& request, std::string& refusal) {
  std::vector<std::optional<double>> heights;
  for (const Sides& branching : sides) heights.push_back(HeightAcross(branching, distances));
  Dates dates;
  dates.rate = request.rate;
  std::vector<std::optional<double>> calibrated;
  for (const Calibration& c : request.calibrations) {
    calibrated.push_back(heights[At(SeparatingBranching(sides, c.a, c.b))]);
  }
  if (!request.calibrations.empty()) {
    const std::optional<double> rate = FittedRate(calibrated, request.calibrations);
    if (!rate) {
      refusal = std::string(kNoRateFromCalibrations);
      return std::nullopt;
    }
    // The bounds on the command line do not hold for a fit. A height of 5 calibrated to a million
    // years makes k 0.000005 and the rate 999.995, which is refused here.
    if (*rate < kLowestRate || *rate > kHighestRate) {
      refusal = fmt::format(kFittedRateOutside, *rate, kLowestRate, kHighestRate);
      return std::nullopt;
    }
    dates.rate = *rate;
  }
  for (const std::optional<double>& height : heights) {
    dates.years.push_back(height ? std::optional<double>(YearsOfHeight(*height, dates.rate)) : std::nullopt);
  }
  for (const std::optional<double>& height : calibrated) {
    // Each height can be read without a test, since FittedRate has given no rate if one was
    // missing.
    dates.calibratedYears.push_back(YearsOfHeight(*height, dates.rate));
  }
  return dates;
}

// Gives each node an age and makes each length the parent's age less the child's: 1500 above 400
// leaves 1100. Leaves keep the starting values, age 0 and dated, so the backward pass leaves them
// at the present.
RootedTree TreeInYears(const RootedTree& tree, const Branchings& branchings, const Dates& dates) {
  std::vector<double> date(tree.nodes.size(), 0);
  std::vector<bool> dated(tree.nodes.size(), true);
  for (std::size_t k = 0; k < branchings.nodes.size(); ++k) {
    const std::optional<double>& years = dates.years[k];
    date[At(branchings.nodes[k])] = years.value_or(0);
    dated[At(branchings.nodes[k])] = years.has_value();
  }
  // Children come after their parents in the tree's order: from the last
  // node back, one without a date takes the latest date below it.
  for (std::size_t i = tree.nodes.size(); i-- > 0;) {
    if (dated[i]) continue;
    for (int child : tree.nodes[i].children) date[i] = std::max(date[i], date[At(child)]);
  }
  RootedTree inYears = tree;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    for (int child : tree.nodes[i].children) inYears.nodes[At(child)].length = date[i] - date[At(child)];
  }
  return inYears;
}

std::optional<Interval> IntervalOf(std::vector<float> dates) {
  // NaN stands for a replicate without a date. It must go before the sort, because it has no place
  // in the order std::sort relies on.
  dates.erase(std::remove_if(dates.begin(), dates.end(), [](float d) { return std::isnan(d); }),
              dates.end());
  if (dates.empty()) return std::nullopt;
  std::sort(dates.begin(), dates.end());
  // The dates at 2.5 and 97.5 % of the way from the lowest to the highest.
  auto at = [&](double share) {
    // Picks the nearest actual date and does not interpolate. With 201 dates the positions are
    // 0.025 * 200 = 5 and 0.975 * 200 = 195; a single date serves as both bounds.
    return static_cast<double>(dates[At(RoundHalfAway(share * static_cast<double>(dates.size() - 1)))]);
  };
  return Interval{at(0.025), at(0.975)};
}

std::vector<std::string> BootDatesLines(const BootDates& dates) {
  std::vector<std::string> lines = {dates.heading, dates.key,
                                    std::to_string(dates.names.size()) + std::string(kLanguagesWord)};
  lines.insert(lines.end(), dates.names.begin(), dates.names.end());
  for (std::size_t k = 0; k < dates.sides.size(); ++k) {
    std::string line;
    for (const std::vector<int>& side : dates.sides[k]) {
      // While the line is empty neither slash nor space is due, so {1, 2} and {3} come out as "1 2
      // / 3", the form SidesOf reads.
      if (!line.empty()) line += std::string(" ") + kSideSeparator;
      for (int language : side) line += (line.empty() ? "" : " ") + std::to_string(language);
    }
    line += fmt::format(": {} {} {}", dates.dates[k], RoundHalfAway(dates.intervals[k].low),
                        RoundHalfAway(dates.intervals[k].high));
    lines.push_back(line);
  }
  return lines;
}

// One line that does not fit refuses the whole file. The count of languages comes before the names
// because it alone tells where they end, and it also bounds the numbers in the sides.
std::optional<BootDates> ReadBootDates(const std::string& fileName) {
  TextReader file(fileName);
  BootDates dates;
  std::string line;
  std::int32_t n = 0;
  if (!file.ReadLine(dates.heading) || !file.ReadLine(dates.key) || !file.ReadLine(line)) return std::nullopt;
  const std::size_t words = line.find(kLanguagesWord);
  if (words == std::string::npos || words + kLanguagesWord.size() != line.size() ||
      !ReadBounded(std::string_view(line).substr(0, words), 1, kMatrixSize, n)) {
    return std::nullopt;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (!file.ReadLine(line)) return std::nullopt;
    dates.names.push_back(line);
  }
  while (file.ReadLine(line)) {
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::optional<Sides> sides = SidesOf(std::string_view(line).substr(0, colon), n);
    std::istringstream numbers(line.substr(colon + 1));
    std::string date;
    std::string low;
    std::string high;
    std::string rest;
    std::int32_t years = 0;
    std::int32_t lowYears = 0;
    std::int32_t highYears = 0;
    // Exactly three numbers must follow the colon: a fourth word lets the read into rest succeed,
    // and the line is refused. The low bound is read before the high one because it is the least
    // value allowed there.
    if (!sides || !(numbers >> date >> low >> high) || (numbers >> rest) ||
        !ReadBounded(date, 0, kMostDatedYears, years) || !ReadBounded(low, 0, kMostDatedYears, lowYears) ||
        !ReadBounded(high, lowYears, kMostDatedYears, highYears)) {
      return std::nullopt;
    }
    dates.sides.push_back(*sides);
    dates.dates.push_back(years);
    dates.intervals.push_back(Interval{static_cast<double>(lowYears), static_cast<double>(highYears)});
  }
  return dates;
}
