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

  errors_.emplace(outputs_, base_ + std::string(kErrorExtension), IsListErrorFile);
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
  const ItemSink counted = [this, &sink](const ItemGroups& groups) {
    ++series_.itemCount;
    sink(groups);
  };
  if (kind_ == SeriesKind::kG) {
    ReadListSeries(base_, extension_, HeaderLines(kind_, header.listCount), header,
                   largestFreeBlock, counted, errors);
  } else {
    ReadItemSeries(base_, extension_, kind_, header, counted, errors);
  }
  errors.Close();
  if (errors.Count() > 0) {
    return {fmt::format(kItemErrors, errors.Count()), std::string(kListedIn), errors.Name()};
  }
  // A gap in the numbering ends the series as it always did; the files
  // after it are named, so that a missing file is not passed over in silence.
  series_.files = ExistingSeriesFiles(base_, extension_, kind_);
  if (series_.files.empty()) series_.files.push_back(series_.firstFile);
  const std::string last = series_.files.back().substr(base_.size());
  const std::string missing = NextSeriesExtension(last, kind_);
  if (missing > last) {
    series_.missingFile = base_ + missing;
    series_.leftOut = SeriesFileAfterGap(base_, missing, kind_);
  }
  return {};
}

std::vector<std::string> WhatWasRead(const MarkedSeries& series) {
  const std::int64_t items = series.itemCount;
  const std::int64_t lists = series.header.listCount;
  const std::string last = series.files.size() > 1 ? fmt::format(kToLast, series.files.back()) : "";
  std::vector<std::string> lines = {fmt::format(kRead, items, PluralOf(items), lists,
                                                PluralOf(lists), items == 1 ? "was" : "were",
                                                series.files.front(), last)};
  if (series.leftOut) lines.push_back(fmt::format(kNotRead, *series.leftOut, series.missingFile));
  return lines;
}
