#include "common/item_lists.h"

#include <algorithm>

#include "common/percentage_matrix.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"

namespace {

bool IsCharacterSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\0' || static_cast<unsigned char>(c) == 0xFF;
}

bool IsStringSeparator(char c) { return c == ' ' || c == '\t' || c == '\0'; }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool MarkKindOfKeywordLine(std::string_view line, MarkKind& kind) {
  std::string upper = UpperCaseDos(line);
  if (StartsWith(upper, "CHARACTERS")) {
    kind = MarkKind::kCharacters;
    return true;
  }
  if (StartsWith(upper, "STRINGS")) {
    kind = MarkKind::kStrings;
    return true;
  }
  return false;
}

bool IsKeywordLine(std::string_view line, std::string_view keyword) {
  if (!StartsWith(line, keyword)) return false;
  return line.size() == keyword.size() || line[keyword.size()] == ' ';
}

bool IsPlainItemLine(std::string_view line) { return StartsWith(line, "item #"); }

std::string WithoutComments(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) {
      kept.append(text.substr(at));
      break;
    }
    kept.append(text.substr(at, open - at));
    std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) break;
    at = close + 1;
  }
  return kept;
}

void AppendCharacterMarks(std::string_view text, std::string& marks) {
  for (char c : text) {
    if (!IsCharacterSeparator(c)) marks.push_back(c);
  }
}

void AppendStringMarks(std::string_view text, std::vector<std::string>& marks) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsStringSeparator(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsStringSeparator(text[end])) ++end;
    if (end > at) marks.emplace_back(text.substr(at, std::min(end - at, kMaxMarkLength)));
    at = end;
  }
}

std::string WithSingleSeparators(std::string_view text) {
  std::string reduced;
  reduced.reserve(text.size());
  for (char c : text) {
    if (!IsStringSeparator(c)) {
      reduced.push_back(c);
    } else if (reduced.empty() || reduced.back() != ' ') {
      reduced.push_back(' ');
    }
  }
  return reduced;
}

bool HasCharacterForm(char mark) { return mark != '*' && mark != ' ' && mark != '\t'; }

bool HasStringForm(std::string_view mark) { return mark != "*"; }

std::vector<std::string> ReadNamesFileLines(const std::string& fileName, std::size_t maxLines) {
  std::vector<std::string> lines;
  TextReader file(fileName);
  std::string line;
  while (lines.size() < maxLines && file.ReadLine(line)) lines.push_back(line);
  return lines;
}

std::string ListNameOfLine(std::string_view line) {
  return std::string(line.substr(0, kNameLength));
}
