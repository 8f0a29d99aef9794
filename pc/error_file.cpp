/*
 * Writes error messages through a TextWriter and counts them, one per call however many lines it
 * writes, so that a reader can stop at the limit.
 */
#include "pc/error_file.h"

#include "common/arithmetic.h"

namespace {

void CountError(ErrorFile& errors) {
  // Added in 32 bits first, so that CheckedInt16 gets the true sum before it is narrowed.
  errors.errorCount = CheckedInt16(std::int32_t{errors.errorCount} + 1);
}

}  // namespace

void CreateErrorFile(ErrorFile& errors, const std::string& fileName) {
  errors.file.Create(fileName);
  errors.errorCount = 0;
}

void WriteRecord(ErrorFile& errors, std::int32_t lineNumber, std::string_view lineText,
                 std::initializer_list<std::string_view> explanation) {
  errors.file.WriteLine("Line " + std::to_string(lineNumber) + ": " + std::string(lineText));
  for (std::string_view line : explanation) errors.file.WriteLine(line);
  CountError(errors);
}

void WriteErrorLine(ErrorFile& errors, std::string_view message) {
  errors.file.WriteLine(message);
  CountError(errors);
}

bool ErrorLimitReached(const ErrorFile& errors) { return errors.errorCount >= kMaxErrors; }
