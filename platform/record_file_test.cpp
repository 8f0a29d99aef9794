/*
 * Checks reading and writing of small binary records against real files in a scratch directory.
 * The reading tests compare both the answer and the caller's buffer, since a failed read must
 * leave that buffer alone. The writing tests look at the bytes on disk afterwards, through a
 * symbolic link and on a full disk too.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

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
    // Zeroed anew for each case, so bytes left from the case before cannot pass for a successful
    // read.
    std::array<std::uint8_t, 4> record{};
    EXPECT_EQ(ReadFirstRecord("R.CFG", record).result, c.expected);
    // For "abcdefg" the buffer must hold "abcd": the bytes after the record are noticed but not
    // stored.
    EXPECT_EQ(std::string(record.begin(), record.end()), c.bytes.substr(0, 4));
  }
}

TEST(RecordFile, EveryFileThatIsNoRecordIsAnAnswer) {
  ScratchDir scratch;
  // Values other than zero, so that a cleared buffer would be noticed as well as an overwritten
  // one. The same array goes through all the failing reads.
  std::array<std::uint8_t, 4> record{1, 2, 3, 4};
  EXPECT_EQ(ReadFirstRecord("NONE.CFG", record).result, RecordRead::kMissing);
  std::filesystem::create_directory("DIR.CFG");
  EXPECT_EQ(ReadFirstRecord("DIR.CFG", record).result, RecordRead::kDirectory);
  // Sizes 0 and 3, both below the record's 4: an empty file counts as short, not as missing.
  for (const char* bytes : {"", "abc"}) {
    SCOPED_TRACE(bytes);
    WriteBytes("SHORT.CFG", bytes);
    const RecordReading reading = ReadFirstRecord("SHORT.CFG", record);
    EXPECT_EQ(reading.result, RecordRead::kShorter);
    EXPECT_EQ(reading.size, static_cast<std::int64_t>(std::string(bytes).size()));
  }
  WriteBytes("LOCKED.CFG", "abcd");
  std::filesystem::permissions("LOCKED.CFG", std::filesystem::perms::none);
  {
    // Root may read a file whatever its permission bits say, and then no EACCES would come. The
    // block limits the change to this one read.
    WithoutRootsOverride asAUser;
    const RecordReading reading = ReadFirstRecord("LOCKED.CFG", record);
    EXPECT_EQ(reading.result, RecordRead::kUnreadable);
    EXPECT_EQ(reading.systemError, EACCES);
  }
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));  // nothing taken from any of them
  // The upper-case name finds the file in lower case.
  WriteBytes("lower.cfg", "wxyz");
  EXPECT_EQ(ReadFirstRecord("LOWER.CFG", record).result, RecordRead::kExact);
  EXPECT_EQ(record[0], 'w');
}

TEST(RecordFile, WritesTheRecordOrAnswersThatItCannot) {
  ScratchDir scratch;
  const std::array<std::uint8_t, 3> record{0x43, 0x00, 0xFE};
  // The zero byte in the middle would end the data early if it were handled as a C string. The
  // older file is longer than three bytes, so any leftover tail would show.
  WriteBytes("W.CFG", "an older and longer file");
  EXPECT_TRUE(WriteRecordFile(AtOnce(), "W.CFG", record));
  EXPECT_EQ(ReadBytes("W.CFG"), std::string("\x43\x00\xFE", 3));
  EXPECT_FALSE(WriteRecordFile(AtOnce(), "NO/SUCH/DIR/W.CFG", record));
  // On Linux a write to /dev/full fails with ENOSPC.
  EXPECT_FALSE(WriteRecordFile(AtOnce(), "/dev/full", record));
  // Through a link, the file it stands for is replaced and the link stays.
  std::filesystem::create_symlink("W.CFG", "LINK.CFG");
  const std::array<std::uint8_t, 3> other{1, 2, 3};
  EXPECT_TRUE(WriteRecordFile(AtOnce(), "LINK.CFG", other));
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.CFG"));
  EXPECT_EQ(ReadBytes("W.CFG"), std::string("\x01\x02\x03", 3));
}

TEST(RecordFile, AFullDiskLeavesTheEarlierFile) {
  SmallDisk disk(16);
  SKIP_UNLESS_MOUNTED(disk);
  WriteBytes("FENKED.CFG", std::string(256, 'k'));
  // The order matters: the earlier file must be on the disk before the free space is taken away.
  disk.LeaveFree(0);
  // All zeros, unlike the 'k' bytes of the earlier file, so even a partial overwrite would show.
  const std::array<std::uint8_t, 256> record{};
  EXPECT_FALSE(WriteRecordFile(AtOnce(), "FENKED.CFG", record));
  EXPECT_EQ(ReadBytes("FENKED.CFG"), std::string(256, 'k'));
}
