/*
 * Runs CsvReader over short tables written out as strings and checks the fields, the starting
 * lines and the status that ends the reading. ReadAll drains the reader into a Read, and the tests
 * compare its parts.
 */
#include "cldf/csv_reader.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

struct Read {
  std::vector<Fields> records;
  std::vector<std::int32_t> lines;
  CsvStatus last = CsvStatus::kEnd;
};

// Next is called until it answers something other than kRecord; that answer stays in last.
Read ReadAll(const std::string& bytes, char delimiter = ',') {
  CsvReader reader(bytes, delimiter);
  Read read;
  CsvRecord record;
  while ((read.last = reader.Next(record)) == CsvStatus::kRecord) {
    read.records.push_back(record.fields);
    read.lines.push_back(record.line);
  }
  // The line of the unclosed quote goes in as one more entry, so lines is then one longer than
  // records.
  if (read.last == CsvStatus::kUnterminatedQuote) read.lines.push_back(record.line);
  return read;
}

}  // namespace

TEST(CsvReader, AwkwardFields) {
  struct Case {
    const char* name;
    std::string bytes;
    Fields fields;
  };
  const Case cases[] = {
      {"plain", "a,b,c", {"a", "b", "c"}},
      {"empty fields", ",x,,", {"", "x", "", ""}},
      {"a quoted comma", "\"a,b\",c", {"a,b", "c"}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"only a doubled quote", "\"\"\"\"", {"\""}},
      {"an empty quoted field", "\"\",a", {"", "a"}},
      {"a quoted line break", "\"two\nlines\",x", {"two\nlines", "x"}},
      {"a quoted CR LF kept", "\"a\r\nb\"", {"a\r\nb"}},
      {"a quote inside a plain field", "ab\"c,d", {"ab\"c", "d"}},
      {"text after the closing quote", "\"ab\"c,d", {"abc", "d"}},
      {"blanks kept", " a , b ", {" a ", " b "}},
      {"UTF-8 untouched", "t\xcc\xaa\xc9\x94\xcc\x83,\xc5\x81", {"t\xcc\xaa\xc9\x94\xcc\x83", "\xc5\x81"}},
      {"a byte order mark skipped", "\xef\xbb\xbfID,Name", {"ID", "Name"}},
      {"a byte order mark before a quote", "\xef\xbb\xbf\"ID\"", {"ID"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read read = ReadAll(c.bytes);
    EXPECT_EQ(read.last, CsvStatus::kEnd);
    // Must hold before records[0] is read.
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0], c.fields);
  }
}

TEST(CsvReader, RecordsLineEndsAndTheLineWhereEachBegins) {
  // CR LF, LF and CR alone; empty lines skipped; a record over three lines.
  Read read = ReadAll("ID,Form\r\n1,a\n\n2,\"x\r\ny\nz\"\r3,b\r\n\r\n");
  EXPECT_EQ(read.last, CsvStatus::kEnd);
  EXPECT_EQ(read.records, (std::vector<Fields>{{"ID", "Form"}, {"1", "a"}, {"2", "x\r\ny\nz"}, {"3", "b"}}));
  EXPECT_EQ(read.lines, (std::vector<std::int32_t>{1, 2, 4, 7}));
  EXPECT_TRUE(ReadAll("").records.empty());
  EXPECT_TRUE(ReadAll("\xef\xbb\xbf\r\n").records.empty());
}

TEST(CsvReader, OtherDelimiters) {
  Read read = ReadAll("a\tb,c\t\"d\te\"\n", '\t');
  // With a TAB as delimiter the comma is an ordinary character, and a quoted TAB stays in its
  // field.
  EXPECT_EQ(read.records, (std::vector<Fields>{{"a", "b,c", "d\te"}}));
}

TEST(CsvReader, AnUnterminatedQuoteNamesTheLineWhereItOpened) {
  Read read = ReadAll("ID,Form\n1,a\n2,b,\"never\nclosed\n3,c\n");
  EXPECT_EQ(read.last, CsvStatus::kUnterminatedQuote);
  EXPECT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.lines.back(), 3);
  // A quoted field that ends right at the end of the file is closed.
  EXPECT_EQ(ReadAll("\"a\"").last, CsvStatus::kEnd);
  // The last two quotes are read as one doubled quote, which leaves the field open.
  EXPECT_EQ(ReadAll("\"a\"\"").last, CsvStatus::kUnterminatedQuote);
}
