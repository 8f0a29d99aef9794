#include "sim/sim_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes one item list with the given items flagged and returns the log's bytes.
std::string ItemList(int items, const std::vector<int>& flagged, const char* word,
                     std::int32_t freeSpace, bool* logOk = nullptr) {
  ScratchDir scratch;
  std::ostringstream console;
  DiskGauge disk(AtOnce(), [freeSpace] { return freeSpace; });
  ItemFlags flags(static_cast<std::size_t>(items) + 1, 0);
  for (int i : flagged) flags[static_cast<std::size_t>(i)] = 1;
  {
    TextWriter file(AtOnce(), "T.LOG", TextEncoding::kAscii);
    SimLog log{&file, [&console](const std::string& period) { console << period; }, &disk,
               LogMode::kLong, items};
    WriteItemList(log, flags, word, static_cast<int>(flagged.size()));
    file.Close();
    if (logOk != nullptr) *logOk = log.logOk;
  }
  return ReadBytes("T.LOG");
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int i = from; i <= to; ++i) numbers.push_back(i);
  return numbers;
}

TEST(WriteItemList, FieldWidthsGrowWithTheDigits) {
  // 9, 10, 99, 100, 999 and 1000 take 2, 3, 3, 4, 4 and 5 columns: 23 + 21 fits.
  EXPECT_EQ(ItemList(1000, {9, 10, 99, 100, 999, 1000}, "innovated", 1 << 30),
            "       Items innovated: 9 10 99 100 999 1000\r\n");
  EXPECT_EQ(ItemList(20, {7}, "borrowed", 1 << 30), "       Item borrowed: 7\r\n");
}

TEST(WriteItemList, WrapsBeforeTheRunningWidthPasses70) {
  EXPECT_EQ(ItemList(200, Range(100, 130), "innovated", 1 << 30),
            "       Items innovated: 100 101 102 103 104 105 106 107 108 109 110\r\n"
            "       111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126\r\n"
            "       127 128 129 130\r\n");
  // The running width starts at 23 for "Items", whatever the word: the
  // borrowed list wraps at 25 although its line would hold 70 characters.
  EXPECT_EQ(ItemList(200, Range(10, 26), "borrowed", 1 << 30),
            "       Items borrowed: 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24\r\n"
            "       25 26\r\n");
}

TEST(WriteItemList, StopsAtAWrapWhenTheDiskIsNearlyFull) {
  // What the log still holds counts against the disk's room: 1000 bytes
  // must stay beside the 75 held at the first wrap, and the 165 of the
  // whole list at its last.
  bool logOk = true;
  EXPECT_EQ(ItemList(200, Range(100, 130), "innovated", 1000 + 75 - 1, &logOk),
            "       Items innovated: 100 101 102 103 104 105 106 107 108 109 110\r\n      ");
  EXPECT_FALSE(logOk);
  EXPECT_EQ(ItemList(200, Range(100, 130), "innovated", 1000 + 165, &logOk).size(),
            67u + 70 + 22 + 3 * 2);
  EXPECT_TRUE(logOk);
}

TEST(WritePeriodHeader, OnlyANewDateOpensAPeriod) {
  ScratchDir scratch;
  std::ostringstream console;
  DiskGauge disk(AtOnce(), [] { return 1 << 30; });
  {
    TextWriter file(AtOnce(), "T.LOG", TextEncoding::kAscii);
    // As the simulator tells a period on its console.
    const auto periodStarted = [&console](const std::string& period) {
      console << " Done.\n" << period << ": executing commands... ";
    };
    SimLog log{&file, periodStarted, &disk, LogMode::kShort, 10};
    log.periodHeaderDate = 32767;
    for (int date : {12345, 12345, 800, 0, 0}) WritePeriodHeader(log, static_cast<std::uint16_t>(date));
    file.Close();
  }
  EXPECT_EQ(ReadBytes("T.LOG"), "\r\n12345 BP:\r\n\r\n800 BP:\r\n\r\nPRESENT:\r\n");
  EXPECT_EQ(console.str(),
            " Done.\n12345 BP: executing commands... "
            " Done.\n  800 BP: executing commands... "
            " Done.\n PRESENT: executing commands... ");
}

}  // namespace
