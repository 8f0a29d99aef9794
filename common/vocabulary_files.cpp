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

ListArgument ReadListArgument(const Arguments& arguments) {
  if (arguments.size() != 1) return {};
  std::string_view typed = arguments[0];
  DosName split = SplitDosName(typed);
  if (split.extension.empty()) split.extension = kListExtension;
  if (split.extension != kListExtension) {
    return {std::nullopt, EchoArgument(typed) + std::string(kWrongExtension)};
  }
  std::string baseName = BaseName(split);
  if (std::optional<std::string> refusal = InputRefusal(baseName + std::string(kListExtension))) {
    return {std::nullopt, std::move(refusal)};
  }
  return {std::move(baseName), std::nullopt};
}

std::optional<std::string> VocabularyFileOfLine(std::string_view line) {
  // A TAB is not a separator: only a blank ends the entry.
  std::string_view entry = line.substr(0, line.find(' '));
  // A line that begins with a blank gives an empty entry, since the blank is found at position 0.
  // The test for a full stop also drops relative paths such as "..\data\hindi".
  if (entry.empty() || entry.front() == '.') return std::nullopt;
  DosName split = SplitDosName(entry);
  if (!split.extension.empty() && split.extension != kVocabularyExtension) return std::nullopt;
  return BaseName(split) + std::string(kVocabularyExtension);
}

namespace {

// An entry that starts at the root is the same file wherever the list is.
bool StartsAtRoot(std::string_view file) {
  return !file.empty() && (file.front() == '/' || file.front() == '\\');
}

// The entry's file in one folder: as the list spells it, or for a list in
// code page 437 whose name is not found so, under the code page's bytes when
// that file is there, as DOS wrote it.
std::string InFolder(const std::string& folder, const std::string& file,
                     TextEncoding listEncoding) {
  std::string name = folder + file;
  if (listEncoding == TextEncoding::kCp437 && !FileExists(name)) {
    std::string asWritten = folder + EncodedText(file, TextEncoding::kCp437);
    if (asWritten != name && FileExists(asWritten)) return asWritten;
  }
  return name;
}

}  // namespace

StudyList ListEntries(const std::string& baseName) {
  StudyList study;
  TextReader list(baseName + std::string(kListExtension));
  study.encoding = list.Encoding();
  study.listFolder = SplitDosName(baseName).directory;
  std::string line;
  while (list.ReadLine(line)) {
    std::optional<std::string> file = VocabularyFileOfLine(line);
    if (!file) continue;
    std::string name = InFolder("", *file, study.encoding);
    if (ProbeFile(name) == FileProbe::kMissing && !WhereNotFound(study, *file).empty()) {
      std::string beside = InFolder(study.listFolder, *file, study.encoding);
      if (ProbeFile(beside) != FileProbe::kMissing) name = std::move(beside);
    }
    study.files.push_back(std::move(name));
  }
  return study;
}

std::string WhereNotFound(const StudyList& study, std::string_view file) {
  if (study.listFolder.empty() || StartsAtRoot(file)) return {};
  return " in the current folder or in " + study.listFolder;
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
  // While nothing is fixed the answer must be no: a declared 0 would otherwise equal the
  // fixedCount of 0 and take part.
  return fixedCount != 0 && header.itemCount == fixedCount;
}
