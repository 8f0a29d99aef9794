#include "common/series.h"

#include <cerrno>
#include <set>

#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"

bool SeriesKindOf(std::string_view extension, SeriesKind& kind) {
  if (extension.size() != 4 || extension[0] != '.' || !IsDigit(extension[2]) ||
      !IsDigit(extension[3])) {
    return false;
  }
  switch (extension[1]) {
    case '0':
      kind = SeriesKind::kPlain;
      return true;
    case 'S':
    case 's':
      kind = SeriesKind::kS;
      return true;
    case 'C':
    case 'c':
      kind = SeriesKind::kC;
      return true;
    case 'G':
    case 'g':
      kind = SeriesKind::kG;
      return true;
    default:
      return false;
  }
}

std::string NextSeriesExtension(std::string_view extension, SeriesKind kind) {
  std::string next(extension);
  int counted = kind == SeriesKind::kPlain ? 3 : 2;
  int last = static_cast<int>(next.size()) - 1;
  for (int k = 0; k < counted && last - k >= 1; ++k) {
    char& c = next[static_cast<std::size_t>(last - k)];
    if (c == '9') {
      if (k == counted - 1) {
        c = 'A';  // no place left to carry into
        break;
      }
      c = '0';
      continue;  // carry
    }
    if (c == 'Z') break;
    ++c;
    break;
  }
  return next;
}

bool IsLastSeriesExtension(std::string_view extension, SeriesKind kind) {
  // The numbering only rises until it comes round.
  return NextSeriesExtension(extension, kind) <= extension;
}

namespace {

// A file of the series stands under the name: one that can be read, or one
// that is there but cannot be (access denied), whose reading is then the I/O
// error report instead of a series that ends before it without a word.
bool SeriesFileThere(const std::string& name) {
  const FileProbe probe = ProbeFile(name);
  return probe == FileProbe::kReadable || probe == FileProbe::kUnreadable;
}

// Anything at all stands under the name.
bool SomethingThere(const std::string& name) { return ProbeFile(name) != FileProbe::kMissing; }

std::vector<std::string> SeriesFiles(std::string_view base, std::string_view firstExtension,
                                     SeriesKind kind, bool (*there)(const std::string&)) {
  std::vector<std::string> files;
  std::set<std::string> seen;
  std::string extension(firstExtension);
  while (seen.insert(extension).second) {
    std::string name = std::string(base) + extension;
    if (!there(name)) break;
    files.push_back(name);
    extension = NextSeriesExtension(extension, kind);
  }
  return files;
}

}  // namespace

std::vector<std::string> ExistingSeriesFiles(std::string_view base, std::string_view firstExtension,
                                             SeriesKind kind) {
  return SeriesFiles(base, firstExtension, kind, SeriesFileThere);
}

std::vector<std::string> SeriesFilesToRead(std::string_view base, std::string_view firstExtension,
                                           SeriesKind kind) {
  return SeriesFiles(base, firstExtension, kind, SomethingThere);
}

const std::string& ReadableSeriesFile(const std::string& name) {
  const FileProbe probe = ProbeFile(name);
  if (probe == FileProbe::kDirectory) FailIo(kAccessDenied, name, EISDIR);
  if (probe == FileProbe::kNotAFile) FailIo(kAccessDenied, name);
  return name;
}

std::optional<std::string> SeriesFileAfterGap(std::string_view base,
                                              std::string_view missingExtension, SeriesKind kind) {
  const std::string missing = std::string(base) + std::string(missingExtension);
  const std::string path = ResolveDirectories(missing);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const DosName parts = SplitDosName(missing);
  std::set<std::string> names;
  for (const std::string& file : FileNamesIn(folder)) names.insert(UpperCaseDos(file));
  std::string previous(missingExtension);
  for (;;) {
    std::string next = NextSeriesExtension(previous, kind);
    // The numbering only rises until it comes round.
    if (next <= previous) return std::nullopt;
    const std::string file = std::string(base) + next;
    if (names.contains(parts.name + next) && SeriesFileThere(file)) return file;
    previous = next;
  }
}

void RemoveSeriesAfter(Outputs& outputs, std::string_view base, std::string_view lastExtension,
                       SeriesKind kind) {
  std::string previous(lastExtension);
  for (;;) {
    std::string next = NextSeriesExtension(previous, kind);
    // The numbering only rises until it comes round.
    if (next <= previous) return;
    const std::string file = std::string(base) + next;
    if (!SeriesFileThere(file)) return;
    RemoveOutput(outputs, file);  // with the run's other outputs, when they go in place together
    previous = next;
  }
}
