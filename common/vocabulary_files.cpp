#include "common/vocabulary_files.h"

#include "common/input_file.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"

namespace {

constexpr std::string_view kListExtension = ".LST";
constexpr std::string_view kVocabularyExtension = ".VOC";
constexpr std::string_view kWrongExtension = ": extension must be .LST or none";

// The usage text of the programs that take a list file; a line marked
// `named` begins with the program's own name.
struct UsageLine {
  bool named;
  std::string_view text;
};
constexpr UsageLine kUsage[] = {
    {false, ""},
    {false, "Usage:"},
    {true, " <file name>"},
    {false, "in which <file name> is the name of the file containing"},
    {false, "the list of sample vocabulary files. You may omit its"},
    {false, "extension, which is always .LST"},
    {false, "For instance:"},
    {false, ""},
    {true, " MYDATA.LST"},
    {false, ""},
    {false, "or:"},
    {false, ""},
    {true, " MYDATA"},
};

}  // namespace

void PrintListUsage(std::string_view programName, std::ostream& out) {
  for (const UsageLine& line : kUsage) {
    if (line.named) out << programName;
    out << line.text << '\n';
  }
}

std::optional<std::string> ListArgument(const Arguments& arguments,
                                        std::string_view programName, std::ostream& out) {
  if (arguments.size() != 1) {
    PrintListUsage(programName, out);
    return std::nullopt;
  }
  std::string_view typed = arguments[0];
  DosName split = SplitDosName(typed);
  if (split.extension.empty()) split.extension = kListExtension;
  if (split.extension != kListExtension) {
    out << EchoArgument(typed) << kWrongExtension << '\n';
    return std::nullopt;
  }
  std::string baseName = BaseName(split);
  if (const std::optional<std::string> refusal = InputRefusal(baseName + std::string(kListExtension))) {
    out << *refusal << '\n';
    return std::nullopt;
  }
  return baseName;
}

std::optional<std::string> VocabularyFileOfLine(std::string_view line) {
  // A TAB is not a separator: only a blank ends the entry.
  std::string_view entry = line.substr(0, line.find(' '));
  if (entry.empty() || entry.front() == '.') return std::nullopt;
  DosName split = SplitDosName(entry);
  if (!split.extension.empty() && split.extension != kVocabularyExtension) return std::nullopt;
  return BaseName(split) + std::string(kVocabularyExtension);
}

StudyList ListEntries(const std::string& baseName) {
  StudyList study;
  TextReader list(baseName + std::string(kListExtension));
  study.encoding = list.Encoding();
  std::string line;
  while (list.ReadLine(line)) {
    std::optional<std::string> file = VocabularyFileOfLine(line);
    if (!file) continue;
    if (study.encoding == TextEncoding::kCp437 && !FileExists(*file)) {
      std::string asWritten = EncodedText(*file, TextEncoding::kCp437);
      if (asWritten != *file && FileExists(asWritten)) file = std::move(asWritten);
    }
    study.files.push_back(std::move(*file));
  }
  return study;
}

VocabularyHeader ReadVocabularyHeaderFrom(TextReader& reader) {
  VocabularyHeader header;
  header.encoding = reader.Encoding();
  reader.ReadLine(header.name);
  // An empty or missing count line lets the number be looked for further on;
  // a file that ends first declares nothing and reads as 0.
  if (reader.TryReadInt16(header.itemCount)) reader.SkipLine();
  return header;
}

VocabularyHeader ReadVocabularyHeader(const std::string& fileName) {
  TextReader reader(fileName);
  return ReadVocabularyHeaderFrom(reader);
}

bool TakesPart(const VocabularyHeader& header, ItemCountRange range, std::int16_t& fixedCount) {
  if (fixedCount == 0 && header.itemCount >= range.lowest && header.itemCount <= range.highest) {
    fixedCount = header.itemCount;
    return true;
  }
  return fixedCount != 0 && header.itemCount == fixedCount;
}
