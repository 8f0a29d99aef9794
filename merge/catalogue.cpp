#include "merge/catalogue.h"

#include <cmath>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "common/input_file.h"
#include "platform/file_queries.h"
#include "platform/text_file.h"

namespace {

// The memory the merge has, then the memory it needs.
constexpr std::string_view kSenseOnly = "I sense only {} bytes of RAM to merge the lists";
constexpr std::string_view kWouldNeed = "I would need {} bytes to merge them in one single pass";
constexpr std::string_view kRefusalExplained[] = {
    "This means that I could only merge less than five items at a time,",
    "which would take very long, and thrash the hard disk.",
    "Try and make more RAM available.",
    "NB. If you find that there is in fact ample RAM available, this might be",
    "    the same bug that was reported to me by one user.",
    "    I have been unable to reproduce it, even on his data",
    "    set. Please report it to me.",
};

constexpr std::string_view kNamesExtension = ".NAM";

constexpr std::string_view kNotFound = "not found";
constexpr std::string_view kCannotBeRead = "cannot be read";
constexpr std::string_view kIsADirectory = "is a directory";
constexpr std::string_view kNotAFile = "is not a file";
// The count declared, then the study's: "declares 5 items, the study has 200".
constexpr std::string_view kTheStudyHas = "declares {} items, the study has {}";
// The count declared, then the range: "declares 5 items, outside 10 to 10000".
constexpr std::string_view kOutside = "declares {} items, outside {} to {}";
constexpr std::string_view kBeyondTheLast = "beyond the {}th";
static_assert(kMaxLanguages == 10000);  // "th" is its ordinal's ending

// Why a vocabulary's declared count keeps it out: the study's count when one
// was fixed before it, else the range.
std::string WhyNotTaken(std::int16_t declared, std::int16_t fixedCount) {
  if (fixedCount != 0) return fmt::format(kTheStudyHas, declared, fixedCount);
  return fmt::format(kOutside, declared, kMergeItemRange.lowest, kMergeItemRange.highest);
}

// A file's size is a 32-bit figure; one beyond that (a file of gigabytes)
// stays at the largest figure instead of wrapping round to a small or
// negative one.
std::int32_t Saturated32(std::int64_t value) {
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  if (value > kHighest) return static_cast<std::int32_t>(kHighest);
  if (value < kLowest) return static_cast<std::int32_t>(kLowest);
  return static_cast<std::int32_t>(value);
}

}  // namespace

Catalogue BuildCatalogue(Outputs& outputs, const std::string& baseName) {
  Catalogue catalogue;
  std::int64_t totalSize = 0;
  // Written as the list is read; it takes its name with the merged lists,
  // when the merge is done.
  GatheringWriter names(outputs, baseName + std::string(kNamesExtension));
  const StudyList study = ListEntries(baseName);
  for (const std::string& file : study.files) {
    const std::string_view why =
        WhyNoFile(ProbeFile(file), {kNotFound, kIsADirectory, kNotAFile, kCannotBeRead});
    if (!why.empty()) {
      // A vocabulary looked for in two folders says in which.
      catalogue.leftOutFiles.push_back(
          {file, std::string(why) + (why == kNotFound ? WhereNotFound(study, file) : "")});
      continue;
    }
    std::int32_t size = Saturated32(FileSizeOf(file));
    VocabularyHeader header = ReadVocabularyHeader(file);
    const std::int16_t fixedBefore = catalogue.items;
    if (!TakesPart(header, kMergeItemRange, catalogue.items)) {
      catalogue.leftOutFiles.push_back({file, WhyNotTaken(header.itemCount, fixedBefore)});
      continue;
    }
    if (catalogue.languages.size() == kMaxLanguages) {
      ++catalogue.leftOut;
      catalogue.leftOutFiles.push_back({file, fmt::format(kBeyondTheLast, kMaxLanguages)});
      continue;
    }
    names.Gather(header.encoding);
    names.WriteLine(header.name);
    catalogue.encoding = names.Encoding();
    catalogue.languages.push_back(CatalogueEntry{file, size, header.encoding});
    totalSize += size;
  }
  names.Close();
  catalogue.totalSize = totalSize;
  return catalogue;
}

MemoryPlan PlanMemory(const Catalogue& catalogue, std::int32_t largestBlock) {
  // A text with its byte 0 in a slice takes one byte less than the same line
  // with its CR LF in the file: so the need is the total size less one byte
  // per item of every language, plus 4 bytes a language.
  const std::int64_t n = catalogue.items;
  const std::int64_t languages = static_cast<std::int64_t>(catalogue.languages.size());
  MemoryPlan plan;
  plan.memoryNeed = catalogue.totalSize - n * languages + 4 * languages;
  plan.availableMemory = std::int64_t{largestBlock} - kMemoryReserve;
  if (plan.availableMemory > plan.memoryNeed) {
    plan.itemsPerPass = catalogue.items;
  } else if (plan.availableMemory <= 0) {
    plan.itemsPerPass = 0;  // nothing at all fits
  } else {
    // n times the share of the need that is available, multiplied first so
    // that an exact share such as one half gives exactly n / 2.
    // Below 2^31 x 10,000 and so exact in a double.
    double share = static_cast<double>(n * plan.availableMemory) / static_cast<double>(plan.memoryNeed);
    plan.itemsPerPass = static_cast<std::int32_t>(std::trunc(share));
  }
  return plan;
}

std::vector<std::string> MemoryRefusal(const MemoryPlan& plan) {
  std::vector<std::string> lines = {"", fmt::format(kSenseOnly, plan.availableMemory),
                                    fmt::format(kWouldNeed, plan.memoryNeed)};
  lines.insert(lines.end(), std::begin(kRefusalExplained), std::end(kRefusalExplained));
  return lines;
}
