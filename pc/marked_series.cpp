#include "pc/marked_series.h"

#include <string>
#include <vector>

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
  std::vector<std::string> files = ExistingSeriesFiles(base, extension, kind);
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

  ErrorFile errors(outputs, base + std::string(kErrorExtension));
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
  if (kind == SeriesKind::kG) {
    ReadListSeries(base, extension, HeaderLines(kind, header.listCount), header, largestFreeBlock,
                   sink, errors);
  } else {
    ReadItemSeries(base, extension, kind, header, sink, errors);
  }
  errors.Close();
  if (errors.Count() > 0) {
    out << errors.Count() << kItemErrors << '\n';
    out << kListedIn << '\n';
    out << errors.Name() << '\n';
    return std::nullopt;
  }
  return series;
}
