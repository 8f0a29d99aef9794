/*
 * Keeps the counts of one share of a run's replicates in a text file, and adds such files up again
 * into the counts of the whole run. ShareOf cuts the replicates into shares, and WritePartFile
 * writes a header, the counts and, in a dated run, the dates of one share. CombineParts clears the
 * sums and has AddPart read every part in turn, comparing each header with the one this run would
 * write. Writer and reader use the same format strings and the same order of sections, so a change
 * to one side needs the same change in the other.
 */
#include "boot/support_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/file_queries.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kPartExtension = ".B{:02}";

constexpr std::string_view kTitle = "FENKBOOT: the counts of a part of the replicates";
constexpr std::string_view kSeriesLine = "Series: {}";
constexpr std::string_view kLanguagesLine = "Languages: {}";
constexpr std::string_view kItemsLine = "Items: {}";
constexpr std::string_view kCheckLine = "Data check: {:016X}";
constexpr std::string_view kReplicatesLine = "Replicates: {}";
constexpr std::string_view kSeedLine = "Seed: {}";
constexpr std::string_view kDatingLine = "Dating: {}";
constexpr std::string_view kUndated = "none";
constexpr std::string_view kPartLine = "Part: {} of {}";
constexpr std::string_view kShareLine = "Replicates of the part: {} to {}";
constexpr std::string_view kGroupsLine = "Groups: {}";
constexpr std::string_view kDivisionsLine = "Divisions: {}";
constexpr std::string_view kSplitsLine = "Splits: {}";
// Must stay the beginning of kSplitsLine: AddPart tells by it whether a splits section follows the
// divisions. kDatesKey stands in the same relation to kDatesLine.
constexpr std::string_view kSplitsKey = "Splits: ";
constexpr std::string_view kDatesLine = "Dates: {} branchings in each replicate";
constexpr std::string_view kDatesKey = "Dates: ";
// A branching a replicate gives no date.
constexpr std::string_view kNoDate = "-";

// The header's lines, in order.
enum HeaderLine {
  // The order must be that of the lines in HeaderLines, because AddPart turns a line's index there
  // into one of these values.
  kTitleAt, kSeriesAt, kLanguagesAt, kItemsAt, kCheckAt, kReplicatesAt, kSeedAt, kDatingAt, kPartAt, kShareAt
};

constexpr std::string_view kMissingPart = "Part {} of {} is missing: there is no {} here.";
constexpr std::string_view kNotAPart =
    "{} is not a file of counts as FENKBOOT --part writes it: its line {} is not.";
constexpr std::string_view kOtherSeries = "{} holds the counts of another series, {}, not of {}.";
constexpr std::string_view kSeriesChanged =
    "{} holds the counts of {} as it was when the part ran: the series has changed since.";
constexpr std::string_view kOtherReplicates = "{} holds a part of a run of {} replicates, not of {}.";
constexpr std::string_view kOtherSeed = "{} holds a part of the run with seed {}, not seed {}.";
constexpr std::string_view kOtherDating = "{} holds a part of a run whose dating is {}, not {}.";
constexpr std::string_view kOtherPart = "{} holds part {}, not part {} of {}.";
constexpr std::string_view kWithoutNetwork = "{} holds a part of a run without --network, not with it.";
constexpr std::string_view kWithNetwork = "{} holds a part of a run with --network, not without it.";

// Used both to write a part and to check one, so a file belongs to this run and share exactly when
// its first ten lines equal these.
std::vector<std::string> HeaderLines(const PartRun& run, const PartShare& share) {
  return {
      std::string(kTitle),
      fmt::format(kSeriesLine, run.series),
      fmt::format(kLanguagesLine, run.languages),
      fmt::format(kItemsLine, run.items),
      fmt::format(kCheckLine, run.check),
      fmt::format(kReplicatesLine, run.replicates),
      fmt::format(kSeedLine, run.seed),
      fmt::format(kDatingLine, run.dating.empty() ? kUndated : run.dating),
      fmt::format(kPartLine, share.part, share.parts),
      fmt::format(kShareLine, share.first, share.last),
  };
}

// The value of a header line: what follows its "Key: ".
std::string ValueOf(const std::string& line) {
  // Only the first ": " ends the key, so a series name that holds another one stays whole. A line
  // without any comes back unchanged.
  const std::size_t colon = line.find(": ");
  return colon == std::string::npos ? line : line.substr(colon + 2);
}

// A refusal for a header line that is not this run's.
std::string OtherRun(HeaderLine at, const std::string& file, const std::string& found, const PartRun& run,
                     const PartShare& share) {
  // The first line that differs picks the message. When the languages, items or check differ, the
  // series line has already matched, so it is the same name with other data. The value of a part
  // line is already "2 of 4", which is why kOtherPart names the number of parts only once, for the
  // part expected.
  const std::string value = ValueOf(found);
  switch (at) {
    case kSeriesAt: return fmt::format(kOtherSeries, file, value, run.series);
    case kLanguagesAt:
    case kItemsAt:
    case kCheckAt: return fmt::format(kSeriesChanged, file, run.series);
    case kReplicatesAt: return fmt::format(kOtherReplicates, file, value, run.replicates);
    case kSeedAt: return fmt::format(kOtherSeed, file, value, run.seed);
    case kDatingAt:
      return fmt::format(kOtherDating, file, value, run.dating.empty() ? std::string(kUndated) : run.dating);
    case kPartAt: return fmt::format(kOtherPart, file, value, share.part, share.parts);
    // Reached for the share's line: its range follows from the replicates and the part, which
    // matched before it, so another range is not another run's.
    default: return fmt::format(kNotAPart, file, static_cast<int>(at) + 1);
  }
}

// The counts after their count line.
bool ReadCountLines(TextReader& file, std::size_t count, std::int32_t most, std::vector<std::int32_t>& held,
                    int& line) {
  // A replicate holds a group at most once, so no count can exceed `most`, the replicates in the
  // part. Values are added to what earlier parts left in `held`, and those read before a bad line
  // stay added. `line` goes up before each read, so on failure it names the line at fault.
  std::string text;
  for (std::size_t k = 0; k < count; ++k) {
    ++line;
    std::int32_t value = 0;
    if (!file.ReadLine(text) || !ParseWholeNumber(text, value) || value < 0 || value > most) return false;
    held[k] += value;
  }
  return true;
}

// The key's count line, then that many counts of 0 .. most; false when the
// file holds anything else. `line` counts the lines read.
bool ReadCounts(TextReader& file, std::string_view key, std::size_t count, std::int32_t most,
                std::vector<std::int32_t>& held, int& line) {
  std::string text;
  ++line;
  // The count is compared as part of the text, so a file with another number of groups is refused
  // before its counts are read. The key is a parameter, not a constant, hence fmt::runtime.
  if (!file.ReadLine(text) || text != fmt::format(fmt::runtime(key), count)) return false;
  return ReadCountLines(file, count, most, held, line);
}

// A replicate's dates: one per branching, in the shortest figures that
// read back as the same float, kNoDate for none.
std::string DatesLine(const std::vector<std::vector<float>>& dates, std::size_t replicate) {
  // `dates` is indexed by branching first and replicate second, so a line takes one value from
  // each inner vector. With no branchings the line is empty, which ReadDates accepts for none.
  std::string line;
  for (const std::vector<float>& branching : dates) {
    if (!line.empty()) line += ' ';
    const float date = branching[replicate];
    line += std::isnan(date) ? std::string(kNoDate) : fmt::format("{}", date);
  }
  return line;
}

// The dates line of a replicate back into `at` of every branching; false
// for anything but as many dates as branchings.
bool ReadDates(const std::string& line, std::vector<std::vector<float>>& dates, std::size_t at) {
  // Walks the line one field at a time: in "512.5 - 48" the first field ends at the first space,
  // "-" becomes NaN, and 48 must end the line. A doubled space leaves an empty field, which does
  // not parse, and a trailing one leaves `next` short of `end`.
  const char* next = line.data();
  const char* const end = line.data() + line.size();
  for (std::size_t k = 0; k < dates.size(); ++k) {
    if (k > 0 && (next == end || *next++ != ' ')) return false;
    const char* const stop = std::find(next, end, ' ');
    if (std::string_view(next, static_cast<std::size_t>(stop - next)) == kNoDate) {
      dates[k][at] = NAN;
    } else {
      const auto [after, error] = std::from_chars(next, stop, dates[k][at]);
      // from_chars stops quietly at the first character it can't use and also reads "inf" and
      // "nan", so the whole field must be used and the value finite.
      if (error != std::errc() || after != stop || !std::isfinite(dates[k][at])) return false;
    }
    next = stop;
  }
  return next == end;
}

// Adds the counts of one part's file; the refusal otherwise.
std::optional<std::string> AddPart(const std::string& file, const PartRun& run, const PartShare& share,
                                   Support& support) {
  // Asked before the reader is made, so that an absent part is reported by its number and not as a
  // malformed file.
  if (ProbeFile(file) == FileProbe::kMissing) return fmt::format(kMissingPart, share.part, share.parts, file);
  TextReader reader(file);
  const std::vector<std::string> expected = HeaderLines(run, share);
  int line = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    std::string text;
    ++line;
    if (!reader.ReadLine(text)) return fmt::format(kNotAPart, file, line);
    if (text == expected[k]) continue;
    // Another run's header has its key; anything else is no part's file.
    const std::size_t key = expected[k].find(": ");
    // The title has no value that could differ between runs, so any other title means the file is
    // no part, even if it begins with the same word.
    if (k == kTitleAt || text.compare(0, key + 2, expected[k], 0, key + 2) != 0) {
      return fmt::format(kNotAPart, file, line);
    }
    return OtherRun(static_cast<HeaderLine>(k), file, text, run, share);
  }
  // 0 for an empty share, in which case only counts of 0 pass.
  const std::int32_t most = share.last - share.first + 1;
  if (!ReadCounts(reader, kGroupsLine, support.groups.size(), most, support.groupsHeld, line) ||
      !ReadCounts(reader, kDivisionsLine, support.divisions.size(), most, support.divisionsHeld, line)) {
    return fmt::format(kNotAPart, file, line);
  }
  // After the divisions: the splits' section in a part of a run with the
  // network (and only there), the dates of a dated run, then the end; `text`
  // holds the line after the last one used, `more` whether there is one.
  constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();
  std::string text;
  ++line;
  bool more = reader.ReadLine(text, kAnyLength);
  // Searching backwards from position 0 can match only at the start of the line.
  const bool splits = more && text.rfind(kSplitsKey, 0) == 0;
  if (splits && !support.network) return fmt::format(kWithNetwork, file);
  if (!splits && support.network) {
    // A part without the network goes on with its dates or ends here.
    if (!more || text.rfind(kDatesKey, 0) == 0) return fmt::format(kWithoutNetwork, file);
    return fmt::format(kNotAPart, file, line);
  }
  if (splits) {
    // The count line was already read to find out which section comes next, so only the counts are
    // left for ReadCountLines.
    if (text != fmt::format(kSplitsLine, support.splits.size()) ||
        !ReadCountLines(reader, support.splits.size(), most, support.splitsHeld, line)) {
      return fmt::format(kNotAPart, file, line);
    }
    ++line;
    more = reader.ReadLine(text, kAnyLength);
  }
  if (support.dating) {
    if (!more || text != fmt::format(kDatesLine, support.datedSides.size())) {
      return fmt::format(kNotAPart, file, line);
    }
    for (std::int32_t r = share.first; r <= share.last; ++r) {
      ++line;
      // Dates go to the replicate's place in the whole run, whereas WritePartFile takes them from
      // the start of the share: for a part of replicates 21 to 40, the first is written from index
      // 0 and read into index 20.
      if (!reader.ReadLine(text, kAnyLength) || !ReadDates(text, support.dates, static_cast<std::size_t>(r - 1))) {
        return fmt::format(kNotAPart, file, line);
      }
    }
    ++line;
    more = !reader.AtEnd();
  }
  // Whatever follows the last expected section refuses the file, including dates in a run without
  // dating.
  if (more) return fmt::format(kNotAPart, file, line);
  return std::nullopt;
}

}  // namespace

// Each share begins right after the previous one ends, and the last ends at `replicates`, so none
// is left out or counted twice. 10 replicates in 3 parts give 1 to 3, 4 to 6 and 7 to 10. With
// more parts than replicates some shares are empty: part 1 of 5 for 3 replicates is 1 to 0.
// `parts` must not be 0.
PartShare ShareOf(std::int32_t replicates, std::int32_t part, std::int32_t parts) {
  PartShare share;
  share.part = part;
  share.parts = parts;
  // In 64 bits: 100000 replicates times 99 parts.
  share.first = static_cast<std::int32_t>(std::int64_t{part - 1} * replicates / parts) + 1;
  share.last = static_cast<std::int32_t>(std::int64_t{part} * replicates / parts);
  return share;
}

// Part 3 of "DATA" is "DATA.B03".
std::string PartFileName(const std::string& name, std::int32_t part) {
  return name + fmt::format(kPartExtension, part);
}

// An FNV-1a hash over the set numbers in order, so moving an item changes it as well as altering
// one. The multiplication wraps at 64 bits.
std::uint64_t DataCheck(const MarkedItems& items) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  const auto add = [&hash](std::uint64_t byte) {
    hash ^= byte;
    hash *= 0x100000001B3u;
  };
  // Each set's number in four bytes, low first, whatever the width of the
  // numbers in memory.
  for (const ItemGroups& groups : items.items) {
    for (const auto group : groups) {
      // Going through a signed 32-bit number gives a negative value the same bytes from any
      // narrower signed type. 258 is hashed as 2, 1, 0, 0.
      const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(group));
      for (int shift = 0; shift < 32; shift += 8) add((bits >> shift) & 0xFFu);
    }
  }
  return hash;
}

// Only counts are written, not the groups, divisions or splits they belong to. They are matched by
// position when read, so the combining run must have built the same lists in the same order. The
// sections must come in the order AddPart reads them.
void WritePartFile(Outputs& outputs, const std::string& fileName, const PartRun& run,
                   const PartShare& share, const Support& support) {
  TextWriter file(outputs, fileName, TextEncoding::kAscii);
  for (const std::string& line : HeaderLines(run, share)) file.WriteLine(line);
  file.WriteLine(fmt::format(kGroupsLine, support.groupsHeld.size()));
  for (std::int32_t held : support.groupsHeld) file.WriteLine(std::to_string(held));
  file.WriteLine(fmt::format(kDivisionsLine, support.divisionsHeld.size()));
  for (std::int32_t held : support.divisionsHeld) file.WriteLine(std::to_string(held));
  if (support.network) {
    file.WriteLine(fmt::format(kSplitsLine, support.splitsHeld.size()));
    for (std::int32_t held : support.splitsHeld) file.WriteLine(std::to_string(held));
  }
  if (support.dating) {
    file.WriteLine(fmt::format(kDatesLine, support.datedSides.size()));
    for (std::int32_t r = share.first; r <= share.last; ++r) {
      file.WriteLine(DatesLine(support.dates, static_cast<std::size_t>(r - share.first)));
    }
  }
  file.Close();
}

// The groups, divisions, splits, dated sides and the network and dating flags must be set before
// the call, since they fix what each file has to hold. The first refusal ends the work and leaves
// `support` with the sums of the parts read so far.
std::optional<std::string> CombineParts(const std::string& name, const PartRun& run, std::int32_t parts,
                                        Support& support) {
  support.groupsHeld.assign(support.groups.size(), 0);
  support.divisionsHeld.assign(support.divisions.size(), 0);
  support.splitsHeld.assign(support.splits.size(), 0);
  // Sized for the whole run beforehand because ReadDates stores by index; the shares together fill
  // every place.
  support.dates.assign(support.datedSides.size(),
                       std::vector<float>(support.dating ? static_cast<std::size_t>(run.replicates) : 0));
  for (std::int32_t part = 1; part <= parts; ++part) {
    const std::optional<std::string> refusal =
        AddPart(PartFileName(name, part), run, ShareOf(run.replicates, part, parts), support);
    if (refusal) return refusal;
  }
  return std::nullopt;
}
