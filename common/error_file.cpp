#include "common/error_file.h"

#include <limits>

ErrorFile::ErrorFile(std::string fileName, TextEncoding encoding)
    : file_(std::move(fileName), encoding) {}

ErrorFile::~ErrorFile() {
  try {
    Close();
  } catch (...) {
    // Unwinding already reports a failure, or the file could not be
    // removed: what is left on the disk is harmless.
  }
}

void ErrorFile::Record(std::initializer_list<std::string_view> lines) {
  Record(std::span<const std::string_view>(lines.begin(), lines.size()));
}

void ErrorFile::Record(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) file_.WriteLine(line);
  // Counted in 32 bits and never past the top: a count that wrapped to 0
  // would pass a file full of errors off as a clean one.
  if (count_ < std::numeric_limits<std::uint32_t>::max()) ++count_;
}

void ErrorFile::Note(std::string_view line) { file_.WriteLine(line); }

void ErrorFile::Close() {
  if (closed_) return;
  closed_ = true;
  file_.Close();
  if (count_ == 0) RemoveIfPresent(file_.Name());
}

void ErrorFile::CloseAndKeep() {
  if (closed_) return;
  closed_ = true;
  file_.Close();
}
