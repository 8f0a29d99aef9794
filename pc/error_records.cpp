/*
 * Turns reading errors into records of the ErrorFile, whose count sets the limit, and recognises
 * such a file by its first lines.
 */
#include "pc/error_records.h"

#include <string>
#include <vector>

#include "platform/plain_text.h"

void WriteRecord(ErrorFile& errors, std::int32_t lineNumber, std::string_view lineText,
                 std::initializer_list<std::string_view> explanation) {
  const std::string heading = "Line " + std::to_string(lineNumber) + ": " + std::string(lineText);
  // Holds views only, so heading must stay a named local until Record returns.
  std::vector<std::string_view> lines{heading};
  lines.insert(lines.end(), explanation.begin(), explanation.end());
  errors.Record(lines);
}

bool ErrorLimitReached(const ErrorFile& errors) { return errors.Count() >= kMaxErrors; }

bool IsListErrorFile(std::span<const std::string> firstLines) {
  if (firstLines.empty()) return false;
  const std::string_view first = firstLines[0];
  constexpr std::string_view kLine = "Line ";
  // The size test guards the index: a bare "Line " has 5 characters, none at index 5.
  if (first.starts_with(kLine) && first.size() > kLine.size() && IsDigit(first[kLine.size()])) {
    return true;
  }
  // An empty first line alone is not enough; the note must follow it.
  if (first.empty()) return firstLines.size() > 1 && firstLines[1].starts_with(kProcessingNote);
  return first.starts_with(kNoMemoryRecord);
}
