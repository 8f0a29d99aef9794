#include "pc/list_header.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "common/input_file.h"
#include "pc/cognate_counts.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kNamesFileExtension = ".NAM";
constexpr std::string_view kNamesFileMissing = "File {} is missing.";
constexpr std::string_view kShouldBeKeyword = "  should be CHARACTERS or STRINGS";
constexpr std::string_view kItemsExpected = "  number of items expected";
constexpr std::string_view kListsExpected = "  number of lists was expected";
// The number of the last line read.
constexpr std::string_view kUnexpectedEnd = "Line {}: unexpected end of file.";

// Far beyond every limit: a longer number reads as this much.
constexpr std::int64_t kNumberCap = 99999999;

// What is counted ("items", "lists"), the limit.
constexpr std::string_view kTooFew = "  too few {} (minimum: {})";
constexpr std::string_view kTooMany = "  too many {} (maximum: {})";

std::string TooFew(std::string_view what, std::int32_t minimum) {
  return fmt::format(kTooFew, what, minimum);
}

std::string TooMany(std::string_view what, std::int32_t maximum) {
  return fmt::format(kTooMany, what, maximum);
}

// Reads an optional sign and digits from `at` on; answers the position after
// them and whether any digit was there.
bool ReadDigits(std::string_view text, std::size_t& at, std::int32_t& value) {
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::size_t start = at;
  std::int64_t magnitude = 0;
  while (at < text.size() && IsDigit(text[at])) {
    magnitude = std::min(magnitude * 10 + (text[at] - '0'), kNumberCap);
    ++at;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return at > start;
}

// A whole number at the start of the line (blanks before it allowed), the
// rest of the line ignored.
bool LeadingNumber(std::string_view line, std::int32_t& value) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return ReadDigits(line, at, value);
}

// The whole line is a whole number; otherwise `badPosition` is the position
// (from 1) of the first character that is not part of it.
bool WholeLineNumber(std::string_view line, std::int32_t& value, std::size_t& badPosition) {
  std::size_t at = 0;
  bool digits = ReadDigits(line, at, value);
  if (digits && at == line.size()) return true;
  badPosition = at + 1;
  return false;
}

// The header being read: the number and the text of the last line read.
struct HeaderLines {
  TextReader& file;
  std::int32_t lineNumber = 0;
  std::string line;
};

// Reads the next line; at the end of the file writes the one-line record
// naming the last line read and answers false.
bool NextLine(HeaderLines& header, ErrorFile& errors) {
  if (!header.file.ReadLine(header.line)) {
    errors.Record({fmt::format(kUnexpectedEnd, header.lineNumber)});
    return false;
  }
  ++header.lineNumber;
  return true;
}

// A line that starts the items (or lists) where a name was expected.
bool StartsData(std::string_view line, std::string_view keyword) {
  if (line.substr(0, keyword.size()) != keyword) return false;
  return line.size() == keyword.size() || line[keyword.size()] == ' ' ||
         line[keyword.size()] == '\t';
}

void ReadHeaderLines(HeaderLines& lines, SeriesKind kind, ListHeader& header, ErrorFile& errors) {
  if (!NextLine(lines, errors)) return;
  if (!MarkKindOfKeywordLine(lines.line, header.markKind)) {
    WriteRecord(errors, lines.lineNumber, lines.line, {kShouldBeKeyword});
  }

  if (kind == SeriesKind::kG) {
    if (!NextLine(lines, errors)) return;
    std::int32_t items = 0;
    if (!LeadingNumber(lines.line, items)) {
      WriteRecord(errors, lines.lineNumber, lines.line, {kItemsExpected});
    } else if (items < kFewestItems) {
      WriteRecord(errors, lines.lineNumber, lines.line, {TooFew("items", kFewestItems)});
    } else if (items > kMostItems) {
      WriteRecord(errors, lines.lineNumber, lines.line, {TooMany("items", kMostItems)});
    } else {
      header.itemCount = CheckedInt16(items);
    }
  }

  if (!NextLine(lines, errors)) return;
  std::int32_t lists = 0;
  std::size_t badPosition = 0;
  if (!WholeLineNumber(lines.line, lists, badPosition)) {
    // The caret stands under the first character that is not part of the
    // number in the record above, "Line n: " being 8 characters.
    WriteRecord(errors, lines.lineNumber, lines.line,
                {std::string(badPosition + 7, ' ') + "^" + std::string(kListsExpected)});
    return;
  }
  if (lists < kFewestLanguages) {
    WriteRecord(errors, lines.lineNumber, lines.line, {TooFew("lists", kFewestLanguages)});
  } else if (lists > kMaxLanguages) {
    WriteRecord(errors, lines.lineNumber, lines.line, {TooMany("lists", kMaxLanguages)});
  } else {
    header.listCount = CheckedInt16(lists);
  }

  std::string_view keyword = kind == SeriesKind::kG ? "list" : "item";
  for (std::int32_t i = 1; i <= lists; ++i) {
    if (!NextLine(lines, errors)) return;
    // The first item line where the last name belongs is too early as well:
    // 5 lists declared and 4 names before it are too few names.
    if (StartsData(lines.line, keyword)) {
      WriteRecord(errors, lines.lineNumber, lines.line,
                  {"", "   Too few list names (should be " + std::to_string(lists) + ")"});
      return;
    }
    if (i <= kMaxLanguages) header.names[i] = ListNameOfLine(lines.line);
  }
}

}  // namespace

std::optional<std::string> ReadNamesFile(const std::string& baseName, ListHeader& header,
                                         ErrorFile& errors) {
  std::string fileName = baseName + std::string(kNamesFileExtension);
  if (ProbeFile(fileName) == FileProbe::kMissing) return fmt::format(kNamesFileMissing, fileName);
  // A directory is said as such; a file that cannot be read is the I/O
  // error report.
  if (std::optional<std::string> refusal = InputRefusal(fileName)) return refusal;
  NamesFileLines names = ReadNamesFileLines(fileName, kMaxLanguages + 1);
  std::vector<std::string>& lines = names.lines;
  header.names.encoding = names.encoding;
  errors.Quoting(names.encoding);
  if (lines.size() > kMaxLanguages) {
    WriteRecord(errors, kMaxLanguages + 1, lines.back(), {TooMany("lists", kMaxLanguages)});
    lines.pop_back();
  }
  header.markKind = MarkKind::kCharacters;
  header.listCount = CheckedInt16(static_cast<std::int32_t>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    header.names[static_cast<int>(k) + 1] = ListNameOfLine(lines[k]);
  }
  return std::nullopt;
}

void ReadListHeader(const std::string& fileName, SeriesKind kind, ListHeader& header,
                    ErrorFile& errors) {
  TextReader file(fileName);
  header.names.encoding = file.Encoding();
  errors.Quoting(file.Encoding());
  HeaderLines lines{file, 0, {}};
  ReadHeaderLines(lines, kind, header, errors);
}
