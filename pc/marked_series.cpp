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
constexpr std::string_view kHeaderErrors = "{} error(s) found in file header. Exiting...";
constexpr std::string_view kErrorsAreIn = "Errors are in file {}";
constexpr std::string_view kItemErrors = "{} error(s) have been encountered.";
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

MarkedSeriesReader::MarkedSeriesReader(Outputs& outputs, std::string_view argument)
    : outputs_(outputs) {
  series_.name = SplitDosName(argument);
  extension_ =
      series_.name.extension.empty() ? std::string(kDefaultExtension) : series_.name.extension;
}

std::vector<std::string> MarkedSeriesReader::Open() {
  if (!SeriesKindOf(extension_, kind_)) return {std::string(kBadExtension)};
  base_ = BaseName(series_.name);
  series_.firstFile = base_ + extension_;
  if (std::optional<std::string> refusal = InputRefusal(series_.firstFile)) return {*refusal};

  errors_.emplace(outputs_, base_ + std::string(kErrorExtension));
  ErrorFile& errors = *errors_;
  ListHeader& header = series_.header;
  if (kind_ == SeriesKind::kPlain) {
    // Without names there are no lists to count: the run stops here, and
    // the error file, empty, goes again.
    if (std::optional<std::string> refusal = ReadNamesFile(base_, header, errors)) {
      errors.Close();
      return {*refusal};
    }
  } else {
    ReadListHeader(series_.firstFile, kind_, header, errors);
  }
  if (errors.Count() > 0) {
    errors.Close();
    return {fmt::format(kHeaderErrors, errors.Count()), fmt::format(kErrorsAreIn, errors.Name())};
  }
  return {};
}

std::vector<std::string> MarkedSeriesReader::ReadItems(std::int32_t largestFreeBlock,
                                                       const ItemSink& sink) {
  ErrorFile& errors = *errors_;
  ListHeader& header = series_.header;
  if (kind_ == SeriesKind::kG) {
    ReadListSeries(base_, extension_, HeaderLines(kind_, header.listCount), header,
                   largestFreeBlock, sink, errors);
  } else {
    ReadItemSeries(base_, extension_, kind_, header, sink, errors);
  }
  errors.Close();
  if (errors.Count() > 0) {
    return {fmt::format(kItemErrors, errors.Count()), std::string(kListedIn), errors.Name()};
  }
  return {};
}
