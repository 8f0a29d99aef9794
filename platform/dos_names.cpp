/*
 * Turns names in DOS style into Linux paths and builds names that fit the 8-character name part.
 * Splitting, marking and echoing work on the text alone, while resolving asks the disk. A resolved
 * name first has its backslashes turned into slashes, then its folders are matched one component
 * at a time, and for a file that should exist the last component is matched too. No result is kept
 * between calls, so a resolved path reflects the folders as they stood during that call.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/characters.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"

namespace {

// The colon counts too, so the "c:" of "c:data.pc" goes to the directory part and is not cut or
// upper-cased with the name.
bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseAscii(a[i]) != UpperCaseAscii(b[i])) return false;
  }
  return true;
}

// Any failure of stat counts as absent, and since stat follows symbolic links, so does a link
// whose target is gone.
bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The entries of `directory` ("" for the current one) whose names equal
// `name` without regard to case, in byte order; with `directoriesOnly` only
// those that are directories themselves.
std::vector<std::string> MatchesIgnoringCase(const std::string& directory, std::string_view name,
                                             bool directoriesOnly) {
  std::vector<std::string> matches;
  DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
  if (folder == nullptr) return matches;
  while (const dirent* entry = ::readdir(folder)) {
    if (!EqualIgnoringCase(entry->d_name, name)) continue;
    // The two strings are joined without a slash, so `directory` must be empty or end in "/".
    if (directoriesOnly && !IsDirectory(directory + entry->d_name)) continue;
    matches.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  // readdir promises no order; sorting makes the callers' matches.front() the same on every run.
  std::sort(matches.begin(), matches.end());
  return matches;
}

}  // namespace

std::string UpperCaseDos(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseAscii(c);
  return result;
}

DosName SplitDosName(std::string_view typed) {
  DosName result;
  std::size_t rest = 0;
  // The index runs one past the character it looks at, so the unsigned count stops at 0 without
  // wrapping. In "study/sub/x.pc" it stops at 10, where "x.pc" begins.
  for (std::size_t i = typed.size(); i > 0; --i) {
    if (IsSeparator(typed[i - 1])) {
      rest = i;
      break;
    }
  }
  result.directory = std::string(typed.substr(0, rest));
  std::string_view file = typed.substr(rest);
  std::size_t dot = file.find('.');
  // Without a dot, `dot` is npos and substr takes the whole rest as the name.
  std::string_view name = file.substr(0, dot);
  result.name = UpperCaseDos(FirstCharacters(name, kNamePartLength));
  if (dot != std::string_view::npos) {
    result.extension = UpperCaseDos(FirstCharacters(file.substr(dot), 4));
  }
  return result;
}

std::string BaseName(const DosName& name) { return name.directory + name.name; }

std::string MarkedName(std::string_view name, std::string_view mark) {
  // The min keeps the unsigned subtraction from wrapping: a mark of 9 characters leaves room 0,
  // and the result is the whole mark, uncut.
  const std::size_t room = kNamePartLength - std::min(CharacterCount(mark), kNamePartLength);
  return std::string(FirstCharacters(name, room)) + std::string(mark);
}

std::string MarkedName(std::string_view name, char mark) { return MarkedName(name, std::string_view(&mark, 1)); }

std::string EchoArgument(std::string_view typed) {
  std::size_t rest = 0;
  for (std::size_t i = typed.size(); i > 0; --i) {
    if (IsSeparator(typed[i - 1])) {
      rest = i;
      break;
    }
  }
  return std::string(typed.substr(0, rest)) + UpperCaseDos(typed.substr(rest));
}

std::string HostPath(std::string_view dosName) {
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string ResolveDirectories(std::string_view dosName) {
  const std::string path = HostPath(dosName);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  // The prefix resolved so far, either empty or ending in "/", which is the form
  // MatchesIgnoringCase needs.
  std::string found;
  bool matching = true;
  std::size_t start = 0;
  // Each component up to the last "/"; empty ones (a leading "/", "a//b")
  // are kept as they stand.
  while (start <= slash) {
    const std::size_t end = path.find('/', start);
    const std::string component = path.substr(start, end - start);
    std::string next = found + component;
    // A component is looked up only when it is missing as typed, so an exact name wins over one
    // that differs in case.
    if (matching && !component.empty() && component != "." && component != ".." &&
        !IsDirectory(next)) {
      std::vector<std::string> matches = MatchesIgnoringCase(found, component, true);
      if (matches.empty()) {
        matching = false;  // nothing below a missing folder can exist
      } else {
        next = found + matches.front();
      }
    }
    found = next + "/";
    // The character at `slash` is itself a "/", so `end` never passes it and the loop ends once
    // `start` is slash + 1.
    start = end + 1;
  }
  return found + path.substr(slash + 1);
}

std::string ResolveExisting(std::string_view dosName) {
  std::string path = ResolveDirectories(dosName);
  if (path.empty() || PathExists(path)) return path;
  std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file.empty()) return path;
  // Directories may match here as well, so the result can name a folder; ProbeFile tells that case
  // apart.
  std::vector<std::string> matches = MatchesIgnoringCase(directory, file, false);
  if (matches.empty()) return path;
  return directory + matches.front();
}

std::string NamePartOf(std::string_view text) {
  // Compatibility decomposition without the marks turns é into e and ﬁ into
  // fi; text that is not UTF-8 is taken byte by byte.
  std::string letters(text);
  utf8proc_uint8_t* folded = nullptr;
  utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK));
  // A negative length is an error code, and `letters` then keeps the original bytes. The buffer
  // comes from malloc and is ours to free.
  if (length >= 0) letters.assign(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
  std::free(folded);
  std::string part;
  for (char c : UpperCaseDos(letters)) {
    if ((c >= 'A' && c <= 'Z') || IsDigit(c)) part += c;
    // At most one character is added per round, so testing for equality is enough to stop at 8.
    if (part.size() == kNamePartLength) break;
  }
  return part;
}

std::vector<std::string> UniqueNameParts(const std::vector<std::string>& parts, std::string_view fallback,
                                         const std::set<std::string>& alreadyTaken) {
  std::set<std::string> taken = alreadyTaken;
  std::vector<std::string> unique;
  unique.reserve(parts.size());
  for (const std::string& given : parts) {
    std::string part = given.empty() ? std::string(fallback) : given;
    for (int number = 2; taken.count(part) > 0; ++number) {
      std::string digits = std::to_string(number);
      std::string stem = given.empty() ? std::string(fallback) : given;
      // The stem is cut afresh from the given part each time, so digits do not pile up: VEPS2 is
      // followed by VEPS3, not VEPS23. With "10", ABCDEFGH keeps six letters.
      stem.resize(std::min(stem.size(), kNamePartLength - digits.size()));
      part = stem + digits;
    }
    // Numbered results are recorded too, so a later part that is literally STANDAR2 cannot repeat
    // one made here.
    taken.insert(part);
    unique.push_back(part);
  }
  return unique;
}
