#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"

TEST(RecordFile, ReadsTheFirstRecordAndTellsWhetherMoreFollows) {
  ScratchDir scratch;
  struct Case {
    std::string bytes;
    RecordRead expected;
  };
  const Case cases[] = {
      {"abcd", RecordRead::kExact},
      {"abcdefg", RecordRead::kLonger},
      {std::string("ab\0\xFF", 4), RecordRead::kExact},  // bytes are bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteBytes("R.CFG", c.bytes);
    std::array<std::uint8_t, 4> record{};
    EXPECT_EQ(ReadFirstRecord("R.CFG", record), c.expected);
    EXPECT_EQ(std::string(record.begin(), record.end()), c.bytes.substr(0, 4));
  }
}

TEST(RecordFile, MissingFilesAndShortFiles) {
  ScratchDir scratch;
  std::array<std::uint8_t, 4> record{1, 2, 3, 4};
  EXPECT_EQ(ReadFirstRecord("NONE.CFG", record), RecordRead::kMissing);
  std::filesystem::create_directory("DIR.CFG");
  EXPECT_EQ(ReadFirstRecord("DIR.CFG", record), RecordRead::kMissing);
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  for (const char* bytes : {"", "abc"}) {
    WriteBytes("SHORT.CFG", bytes);
    EXPECT_EQ(IoFailureNumber([&] { ReadFirstRecord("SHORT.CFG", record); }), 100);
  }
  // The upper-case name finds the file in lower case.
  WriteBytes("lower.cfg", "wxyz");
  EXPECT_EQ(ReadFirstRecord("LOWER.CFG", record), RecordRead::kExact);
  EXPECT_EQ(record[0], 'w');
}

TEST(RecordFile, WritesTheRecordOrAnswersThatItCannot) {
  ScratchDir scratch;
  const std::array<std::uint8_t, 3> record{0x43, 0x00, 0xFE};
  WriteBytes("W.CFG", "an older and longer file");
  EXPECT_TRUE(WriteRecordFile("W.CFG", record));
  EXPECT_EQ(ReadBytes("W.CFG"), std::string("\x43\x00\xFE", 3));
  EXPECT_FALSE(WriteRecordFile("NO/SUCH/DIR/W.CFG", record));
  EXPECT_EQ(IoFailureNumber([&] { WriteRecordFile("/dev/full", record); }), 101);
}
