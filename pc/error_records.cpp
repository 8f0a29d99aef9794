/*
 * Formats numbered error records and hands them to the ErrorFile, whose own count decides the
 * limit.
 */
#include "pc/error_records.h"

#include <string>
#include <vector>

void WriteRecord(ErrorFile& errors, std::int32_t lineNumber, std::string_view lineText,
                 std::initializer_list<std::string_view> explanation) {
  const std::string heading = "Line " + std::to_string(lineNumber) + ": " + std::string(lineText);
  // Holds views only, so heading must outlive the Record call.
  std::vector<std::string_view> lines{heading};
  lines.insert(lines.end(), explanation.begin(), explanation.end());
  errors.Record(lines);
}

bool ErrorLimitReached(const ErrorFile& errors) { return errors.Count() >= kMaxErrors; }
