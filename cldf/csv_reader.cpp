/*
 * Splits the bytes of a table into records, one for each successful call of Next, which moves a
 * single position forward and counts lines on the way. Next picks ReadQuoted or ReadPlain by a
 * field's first byte; both append to the field, and a field read whole ends at a delimiter, a line
 * end or the end of the bytes.
 */
#include "cldf/csv_reader.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string bytes, char delimiter)
    : bytes_(std::move(bytes)), delimiter_(delimiter) {
  if (std::string_view(bytes_).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    pos_ = kByteOrderMark.size();
  }
}

// Reads the byte at pos_, so callers check first that one is left.
bool CsvReader::AtLineEnd() const { return bytes_[pos_] == '\r' || bytes_[pos_] == '\n'; }

void CsvReader::SkipLineEnd() {
  if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

// From the opening quote on; answers false when no closing quote follows.
bool CsvReader::ReadQuoted(std::string& field) {
  ++pos_;
  for (;;) {
    std::size_t quote = bytes_.find('"', pos_);
    if (quote == std::string::npos) return false;
    for (std::size_t i = pos_; i < quote; ++i) {
      // A line break inside the field counts as one line, CR LF included.
      if (bytes_[i] == '\n' || (bytes_[i] == '\r' && bytes_[i + 1] != '\n')) {
        ++line_;
      }
    }
    field.append(bytes_, pos_, quote - pos_);
    pos_ = quote + 1;
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
      field += '"';
      ++pos_;
      continue;
    }
    ReadPlain(field);  // whatever follows the closing quote up to the delimiter
    return true;
  }
}

void CsvReader::ReadPlain(std::string& field) {
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != delimiter_ && !AtLineEnd()) ++pos_;
  field.append(bytes_, start, pos_ - start);
}

CsvStatus CsvReader::Next(CsvRecord& record) {
  while (pos_ < bytes_.size() && AtLineEnd()) SkipLineEnd();
  record.fields.clear();
  if (pos_ >= bytes_.size()) return CsvStatus::kEnd;
  // Taken before the fields are read, since a quoted line break moves line_ on.
  record.line = line_;
  for (;;) {
    std::string& field = record.fields.emplace_back();
    if (bytes_[pos_] == '"') {
      std::int32_t quoteLine = line_;
      if (!ReadQuoted(field)) {
        // The record may have begun lines earlier, so the line of the quote replaces its own.
        record.line = quoteLine;
        return CsvStatus::kUnterminatedQuote;
      }
    } else {
      ReadPlain(field);
    }
    if (pos_ >= bytes_.size()) return CsvStatus::kRecord;
    if (AtLineEnd()) {
      SkipLineEnd();
      return CsvStatus::kRecord;
    }
    ++pos_;  // the delimiter
    if (pos_ >= bytes_.size()) {
      // A delimiter as the last byte still has an empty field after it: "a," is two fields.
      record.fields.emplace_back();
      return CsvStatus::kRecord;
    }
  }
}

std::size_t CsvReader::LineEnds() const {
  return static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n'));
}
