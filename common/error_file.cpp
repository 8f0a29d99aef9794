#include "common/error_file.h"

#include <limits>

#include "platform/file_queries.h"

ErrorFile::ErrorFile(Outputs& outputs, std::string fileName, OwnErrorFile isOwn)
    : outputs_(outputs), name_(std::move(fileName)), isOwn_(isOwn) {}

bool ErrorFile::EarlierFileIsOwn() const {
  if (isOwn_ == nullptr) return true;
  // Nothing to remove, or nothing this program could read as its own.
  if (!FileExists(name_)) return false;
  TextReader earlier(name_);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 2 && earlier.ReadLine(line)) lines.push_back(line);
  return isOwn_(lines);
}

void ErrorFile::Open() {
  if (file_.IsOpen()) return;
  file_.Create(outputs_, name_);
  for (const std::string& note : notes_) file_.WriteLine(note);
  notes_.clear();
}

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
  Open();
  for (std::string_view line : lines) file_.WriteLine(line);
  // Counted in 32 bits and never past the top: a count that wrapped to 0
  // would pass a file full of errors off as a clean one.
  if (count_ < std::numeric_limits<std::uint32_t>::max()) ++count_;
}

void ErrorFile::Note(std::string_view line) {
  if (file_.IsOpen()) {
    file_.WriteLine(line);
  } else {
    notes_.emplace_back(line);
  }
}

void ErrorFile::Close() {
  if (closed_) return;
  closed_ = true;
  if (count_ == 0) {
    file_.Discard();
    // An earlier run's errors are no longer true; another program's are not
    // this run's to remove.
    if (EarlierFileIsOwn()) RemoveOutput(outputs_, name_);
    return;
  }
  file_.Close();
}

void ErrorFile::CloseAndKeep() {
  if (closed_) return;
  closed_ = true;
  Open();
  file_.Close();
}
