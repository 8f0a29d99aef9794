#include "pc/marked_series.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/error_file.h"
#include "common/input_file.h"
#include "common/series.h"
#include "pc/error_records.h"
#include "pc/item_reading.h"
#include "pc/list_series.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kDefaultExtension = ".000";
constexpr std::string_view kBadExtension = "File extension must be .000, .S00, .C00, or .G00";
constexpr std::string_view kErrorExtension = ".ERR";
constexpr std::string_view kHeaderErrors = " error(s) found in file header. Exiting...";
constexpr std::string_view kErrorsAreIn = "Errors are in file ";
constexpr std::string_view kItemErrors = " error(s) have been encountered.";
constexpr std::string_view kListedIn = "They are listed in file:";
// The items, the lists and the files read: "170 items of 5 lists were read
// from STUDY.S00 to STUDY.S02." (one file: "from STUDY.S00.").
constexpr std::string_view kRead = "{} item{} of {} list{} {} read from {}{}.";
constexpr std::string_view kToLast = " to {}";
// The file a gap left out, and the first missing one.
constexpr std::string_view kNotRead =
    "{} was not read: {} is missing, and a series ends at its first missing file.";

// The plural ending of a count.
std::string_view PluralOf(std::int64_t count) { return count == 1 ? "" : "s"; }

std::int32_t HeaderLines(SeriesKind kind, std::int16_t listCount) {
  switch (kind) {
    case SeriesKind::kPlain:
      return 0;
    case SeriesKind::kG:
      return 3 + std::int32_t{listCount};
    default:
      return 2 + std::int32_t{listCount};
  }
}

// Kinds other than G: every file of the series in turn, the first after its
// header lines, until a file is missing or the 50th error.
void ReadItemSeries(const std::string& base, const std::string& extension, SeriesKind kind,
                    const ListHeader& header, const ItemSink& sink, ErrorFile& errors) {
  std::vector<std::string> files = SeriesFilesToRead(base, extension, kind);
  for (std::size_t f = 0; f < files.size() && !ErrorLimitReached(errors); ++f) {
    if (kind == SeriesKind::kPlain) {
      ReadPlainFile(files[f], header.listCount, sink, errors);
    } else {
      std::int32_t headerLines = f == 0 ? HeaderLines(kind, header.listCount) : 0;
      ReadItemFile(files[f], headerLines, header.markKind, header.listCount, sink, errors);
    }
  }
}

}  // namespace

std::optional<MarkedSeries> ReadMarkedSeries(Outputs& outputs, std::string_view argument,
                                             std::int32_t largestFreeBlock,
                                             std::string_view readingText, const ItemSink& sink,
                                             std::ostream& out) {
  MarkedSeries series;
  series.name = SplitDosName(argument);
  std::string extension =
      series.name.extension.empty() ? std::string(kDefaultExtension) : series.name.extension;
  out << '\n';
  SeriesKind kind{};
  if (!SeriesKindOf(extension, kind)) {
    out << kBadExtension << '\n';
    return std::nullopt;
  }
  const std::string base = BaseName(series.name);
  series.firstFile = base + extension;
  const std::string& firstFile = series.firstFile;
  if (const std::optional<std::string> refusal = InputRefusal(firstFile)) {
    out << *refusal << '\n';
    return std::nullopt;
  }

  ErrorFile errors(outputs, base + std::string(kErrorExtension), IsListErrorFile);
  ListHeader& header = series.header;
  if (kind == SeriesKind::kPlain) {
    // Without names there are no lists to count: the run stops here, and
    // the error file, empty, goes again.
    if (!ReadNamesFile(base, header, errors, out)) return std::nullopt;
  } else {
    ReadListHeader(firstFile, kind, header, errors);
  }
  if (errors.Count() > 0) {
    out << errors.Count() << kHeaderErrors << '\n';
    out << kErrorsAreIn << errors.Name() << '\n';
    return std::nullopt;
  }

  out << readingText << std::flush;
  const ItemSink counted = [&series, &sink](const ItemGroups& groups) {
    ++series.itemCount;
    sink(groups);
  };
  if (kind == SeriesKind::kG) {
    ReadListSeries(base, extension, HeaderLines(kind, header.listCount), header, largestFreeBlock,
                   counted, errors);
  } else {
    ReadItemSeries(base, extension, kind, header, counted, errors);
  }
  errors.Close();
  if (errors.Count() > 0) {
    out << errors.Count() << kItemErrors << '\n';
    out << kListedIn << '\n';
    out << errors.Name() << '\n';
    return std::nullopt;
  }
  // A gap in the numbering ends the series as it always did; the files
  // after it are named, so that a missing file is not passed over in silence.
  series.files = ExistingSeriesFiles(base, extension, kind);
  if (series.files.empty()) series.files.push_back(firstFile);
  const std::string last = series.files.back().substr(base.size());
  const std::string missing = NextSeriesExtension(last, kind);
  if (missing > last) {
    series.missingFile = base + missing;
    series.leftOut = SeriesFileAfterGap(base, missing, kind);
  }
  return series;
}

void PrintWhatWasRead(const MarkedSeries& series, std::ostream& out) {
  const std::int64_t items = series.itemCount;
  const std::int64_t lists = series.header.listCount;
  const std::string last = series.files.size() > 1 ? fmt::format(kToLast, series.files.back()) : "";
  out << fmt::format(kRead, items, PluralOf(items), lists, PluralOf(lists),
                     items == 1 ? "was" : "were", series.files.front(), last)
      << '\n';
  if (series.leftOut) out << fmt::format(kNotRead, *series.leftOut, series.missingFile) << '\n';
}
