// Tables of comma-separated values, as published datasets keep their word
// lists (RFC 4180).
//
// A record is a line of fields separated by the delimiter (a comma unless the
// dataset says otherwise). A field may be enclosed in double quotes; inside
// them it may hold the delimiter, line breaks, and double quotes written
// twice:  "a, ""b""" is the field  a, "b" . Lines end with CR LF, LF or CR; a
// UTF-8 byte order mark at the start of the file is skipped; empty lines are
// passed over. As the common writers and readers of such files do, a quote
// inside a field that does not begin with one is an ordinary character, and
// so is text after a closing quote ("ab"c is abc).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CsvRecord {
  std::vector<std::string> fields;
  std::int32_t line = 0;  // the line of the file on which the record begins, from 1
};

enum class CsvStatus {
  kRecord,             // the next record was read
  kEnd,                // no record is left
  kUnterminatedQuote,  // a quoted field runs to the end of the file; the record's
                       // line is the one on which that field's quote opened
};

class CsvReader {
 public:
  CsvReader(std::string bytes, char delimiter);

  CsvStatus Next(CsvRecord& record);

  // The line ends of the whole table: at least its number of records, for
  // tables that are sized before they are read.
  std::size_t LineEnds() const;

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  bool ReadQuoted(std::string& field);
  void ReadPlain(std::string& field);

  std::string bytes_;
  char delimiter_;
  std::size_t pos_ = 0;
  std::int32_t line_ = 1;
};
