#include "pc/pc_program.h"

#include <string_view>

#include "common/next_commands.h"
#include "common/series.h"
#include "pc/cognate_counts.h"
#include "pc/error_records.h"
#include "pc/item_reading.h"
#include "pc/list_header.h"
#include "pc/list_series.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kUsage[] = {
    "",
    "Usage:",
    "FENKPC <file name>",
    "in which <file name> is the name of the first file containing",
    "cognate groups.",
    " You may omit its extension if it is .000",
    "For instance:",
    "",
    "FENKPC MYDATA.000",
    "",
    "or:",
    "",
    "FENKPC MYDATA",
};
constexpr std::string_view kDefaultExtension = ".000";
constexpr std::string_view kBadExtension = "File extension must be .000, .S00, .C00, or .G00";
constexpr std::string_view kNotFound = " not found.";
constexpr std::string_view kErrorExtension = ".ERR";
constexpr std::string_view kMatrixExtension = ".PC";
constexpr std::string_view kHeaderErrors = " error(s) found in file header. Exiting...";
constexpr std::string_view kErrorsAreIn = "Errors are in file ";
constexpr std::string_view kComputing = "Computing cognate percentages...";
constexpr std::string_view kDone = "  Done.";
constexpr std::string_view kResultIn = "Cognates percentages are in file ";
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
                    const ListHeader& header, CountMatrix& counts, ErrorFile& errors) {
  std::vector<std::string> files = ExistingSeriesFiles(base, extension, kind);
  for (std::size_t f = 0; f < files.size() && !ErrorLimitReached(errors); ++f) {
    if (kind == SeriesKind::kPlain) {
      ReadPlainFile(files[f], header.listCount, counts);
    } else {
      std::int32_t headerLines = f == 0 ? HeaderLines(kind, header.listCount) : 0;
      ReadItemFile(files[f], headerLines, header.markKind, header.listCount, counts, errors);
    }
  }
}

}  // namespace

int RunPc(const Arguments& arguments, const Machine& machine, Console& console) {
  std::ostream& out = console.out;
  if (arguments.size() != 1) {
    for (std::string_view line : kUsage) out << line << '\n';
    return 0;
  }
  DosName name = SplitDosName(arguments[0]);
  std::string extension = name.extension.empty() ? std::string(kDefaultExtension) : name.extension;
  out << '\n';
  SeriesKind kind{};
  if (!SeriesKindOf(extension, kind)) {
    out << kBadExtension << '\n';
    return 0;
  }
  const std::string base = BaseName(name);
  const std::string firstFile = base + extension;
  if (!FileExists(firstFile)) {
    out << firstFile << kNotFound << '\n';
    return 0;
  }

  ErrorFile errors(base + std::string(kErrorExtension));
  ListHeader header;
  if (kind == SeriesKind::kPlain) {
    // Without names there are no lists to count: the run stops here, and
    // the error file, empty, goes again.
    if (!ReadNamesFile(base, header, errors, out)) return 0;
  } else {
    ReadListHeader(firstFile, kind, header, errors);
  }
  if (errors.Count() > 0) {
    out << errors.Count() << kHeaderErrors << '\n';
    out << kErrorsAreIn << errors.Name() << '\n';
    return 0;
  }

  CountMatrix counts(header.listCount);
  out << kComputing << std::flush;
  if (kind == SeriesKind::kG) {
    ReadListSeries(base, extension, HeaderLines(kind, header.listCount), header,
                   machine.largestFreeBlock(), counts, errors);
  } else {
    ReadItemSeries(base, extension, kind, header, counts, errors);
  }
  errors.Close();

  if (errors.Count() == 0) {
    WritePercentages(counts, header.names, name.name + std::string(kMatrixExtension));
    out << kDone << '\n';
    out << kResultIn << name.name << kMatrixExtension << '\n';
    out << '\n';
    for (const NextCommand& next : NextCommands(name.name)) {
      out << next.purpose << '\n' << next.command << '\n';
    }
    out << '\n';
  } else {
    out << errors.Count() << kItemErrors << '\n';
    out << kListedIn << '\n';
    out << errors.Name() << '\n';
  }
  return 0;
}
