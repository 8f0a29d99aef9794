/*
 * Recognises the lines of item list and names files and takes marks and names out of them.
 * Comments have to be removed before a line goes to AppendCharacterMarks or AppendStringMarks,
 * since both treat a parenthesis as an ordinary character. These two add to the container they are
 * given without clearing it, so the marks of one item can be gathered from several lines.
 */
#include "common/item_lists.h"

#include <algorithm>

#include "common/percentage_matrix.h"
#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"

namespace {

constexpr char32_t kNoBreakBlank = 0xA0;  // FFh in code page 437
constexpr char32_t kDottedCircle = 0x25CC;

// A character whose letter is a blank, a TAB, the character 0 or the no-break
// blank; a combining mark on it goes with it.
bool IsCharacterSeparator(std::string_view character) {
  std::size_t length = 0;
  const char32_t first = DecodeAt(character, 0, length);
  return first == ' ' || first == '\t' || first == '\0' || first == kNoBreakBlank;
}

// Testing single bytes is enough: in UTF-8 these three values never occur inside a longer
// character. The no-break blank is not among them and stays part of a word.
bool IsStringSeparator(char c) { return c == ' ' || c == '\t' || c == '\0'; }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool MarkKindOfKeywordLine(std::string_view line, MarkKind& kind) {
  // The test is on the start alone, so text after the keyword does no harm. When neither keyword
  // fits, kind keeps the value it had.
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
  // The character after the keyword is looked at only when the line is longer than the keyword,
  // which keeps the index in range.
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

void AppendCharacterMark(std::string_view character, std::string& marks) {
  std::size_t length = 0;
  if (!character.empty() && IsCombiningMark(DecodeAt(character, 0, length))) {
    AppendUtf8(kDottedCircle, marks);
  }
  marks += character;
}

std::int32_t AppendCharacterMarks(std::string_view text, std::string& marks) {
  std::int32_t count = 0;
  ForEachCharacter(text, [&](std::string_view character) {
    if (IsCharacterSeparator(character)) return;
    AppendCharacterMark(character, marks);
    ++count;
  });
  return count;
}

void AppendStringMarks(std::string_view text, std::vector<std::string>& marks) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsStringSeparator(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsStringSeparator(text[end])) ++end;
    // Only the stored copy is cut. The scan goes on from the end of the whole word, so 40 letters
    // give one mark of 30, not a second one of 10.
    if (end > at) marks.emplace_back(FirstCharacters(text.substr(at, end - at), kMaxMarkLength));
    at = end;
  }
}

std::string WithSingleSeparators(std::string_view text) {
  std::string reduced;
  reduced.reserve(text.size());
  // A run at the start or end also leaves its one blank: " a \t b\t" becomes " a b ".
  for (char c : text) {
    if (!IsStringSeparator(c)) {
      reduced.push_back(c);
    } else if (reduced.empty() || reduced.back() != ' ') {
      reduced.push_back(' ');
    }
  }
  return reduced;
}

bool HasCharacterForm(std::string_view mark) { return mark != "*" && mark != " " && mark != "\t"; }

bool HasStringForm(std::string_view mark) { return mark != "*"; }

NamesFileLines ReadNamesFileLines(const std::string& fileName, std::size_t maxLines) {
  NamesFileLines names;
  TextReader file(fileName);
  names.encoding = file.Encoding();
  // The limit is tested before the next line is asked for, so maxLines 0 reads no line.
  std::string line;
  while (names.lines.size() < maxLines && file.ReadLine(line)) names.lines.push_back(line);
  return names;
}

std::string ListNameOfLine(std::string_view line) { return std::string(FirstCharacters(line, kNameLength)); }
