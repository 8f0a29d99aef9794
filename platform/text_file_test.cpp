#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::string> AllLines(const std::string& bytes, std::size_t limit = 255) {
  WriteBytes("T.TXT", bytes);
  TextReader reader("T.TXT");
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, limit)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(TextReader, LineEndsOfEveryKindAndTheEndOfFileByte) {
  ScratchDir scratch;
  using Lines = std::vector<std::string>;
  EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\rb"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(AllLines("a\r\nb\x1A" "c\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines(""), Lines{});
  EXPECT_EQ(AllLines(std::string("a\0b\r\n", 5)), (Lines{std::string("a\0b", 3)}));
}

TEST(TextReader, LongLinesAreCutAndTheirRestSkipped) {
  ScratchDir scratch;
  std::string longLine(300, 'x');
  auto lines = AllLines(longLine + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(AllLines("abcdefghij\r\nk", 4), (std::vector<std::string>{"abcd", "k"}));
}

TEST(TextReader, NumbersInFreeFormat) {
  ScratchDir scratch;
  WriteBytes("N.TXT", "  12 lists\r\n\r\n\t-7\r\n  +3\n\x01 5 32767");
  TextReader reader("N.TXT");
  EXPECT_EQ(reader.ReadInt16(), 12);
  std::string rest;
  reader.ReadLine(rest);
  EXPECT_EQ(rest, " lists");
  EXPECT_EQ(reader.ReadInt16(), -7);  // an empty line and a TAB are skipped
  EXPECT_EQ(reader.ReadInt16(), 3);
  EXPECT_EQ(reader.ReadInt16(), 5);   // other control characters too
  EXPECT_EQ(reader.ReadInt16(), 32767);
  std::int16_t value = 0;
  EXPECT_FALSE(reader.TryReadInt16(value));
  EXPECT_EQ(IoFailureNumber([&] { reader.ReadInt16(); }), 100);
}

TEST(TextReader, BadNumbersFailWith106) {
  ScratchDir scratch;
  for (const char* text : {"12x", "100items", "ten", "32768", "-32769", "-", "99999999999999"}) {
    SCOPED_TRACE(text);
    WriteBytes("B.TXT", text);
    TextReader reader("B.TXT");
    EXPECT_EQ(IoFailureNumber([&] { reader.ReadInt16(); }), 106);
  }
}

TEST(TextReader, CharactersTextAndLinePositions) {
  ScratchDir scratch;
  WriteBytes("R.TXT", "2  BETA-NAME-LONGER-THAN-TWENTY\r\n1 2\r\n");
  TextReader reader("R.TXT");
  EXPECT_EQ(reader.ReadInt16(), 2);
  EXPECT_EQ(reader.ReadChar(), ' ');
  EXPECT_EQ(reader.ReadText(20), " BETA-NAME-LONGER-TH");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadInt16(), 1);
  EXPECT_FALSE(reader.AtLineEnd());
  EXPECT_EQ(reader.ReadInt16(), 2);
  EXPECT_TRUE(reader.AtLineEnd());
  EXPECT_EQ(reader.ReadChar(), '\r');
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, OpeningFailures) {
  ScratchDir scratch;
  EXPECT_EQ(IoFailureNumber([] { TextReader r("NONE.PC"); }), 2);
  EXPECT_EQ(IoFailureNumber([] { TextReader r("nodir\\NONE.PC"); }), 3);
  std::filesystem::create_directory("ADIR");
  EXPECT_EQ(IoFailureNumber([] { TextReader r("ADIR"); }), 5);
}

TEST(TextWriter, WritesCrLfAndCountsBytes) {
  ScratchDir scratch;
  TextWriter writer("OUT.TXT");
  writer.Write("12");
  writer.WriteLine(" lists");
  writer.WriteLine();
  writer.WriteLine("end ");
  EXPECT_EQ(writer.BytesWritten(), 18);
  writer.Close();
  EXPECT_EQ(ReadBytes("OUT.TXT"), "12 lists\r\n\r\nend \r\n");
}

TEST(TextWriter, FullDiskAndMissingDirectory) {
  ScratchDir scratch;
  EXPECT_EQ(IoFailureNumber([] {
              TextWriter writer("/dev/full");
              writer.WriteLine("x");
              writer.Close();
            }),
            101);
  EXPECT_EQ(IoFailureNumber([] { TextWriter writer("nodir/X.TXT"); }), 3);
  TextWriter quiet;
  EXPECT_FALSE(quiet.TryCreate("nodir/X.TXT"));
}

TEST(Files, ExistsSizeAndDelete) {
  ScratchDir scratch;
  WriteBytes("a.voc", "12345");
  EXPECT_TRUE(FileExists("A.VOC"));
  EXPECT_EQ(FileSizeOf("A.VOC"), 5);
  std::filesystem::create_directory("D.VOC");
  EXPECT_FALSE(FileExists("D.VOC"));
  EXPECT_FALSE(FileExists("NONE.VOC"));
  RemoveIfPresent("NONE.VOC");
  RemoveIfPresent("A.VOC");
  EXPECT_FALSE(Exists("a.voc"));
  EXPECT_EQ(IoFailureNumber([] { DeleteFile("NONE.VOC"); }), 2);
}

TEST(ReadFileBytes, TheWholeFileAsItIsOrTheIoErrorReport) {
  ScratchDir scratch;
  std::string bytes("\xef\xbb\xbf" "a,b\r\n\x1A" "c\n", 10);
  WriteBytes("table.csv", bytes);
  EXPECT_EQ(ReadFileBytes("table.csv"), bytes);
  WriteBytes("empty.csv", "");
  EXPECT_EQ(ReadFileBytes("empty.csv"), "");
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("missing.csv"); }), 2);
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("nowhere/missing.csv"); }), 3);
  std::filesystem::create_directory("folder");
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("folder"); }), 5);
}

TEST(FileNamesIn, TheFilesOfAFolderInByteOrderWithoutItsFolders) {
  ScratchDir scratch;
  WriteBytes("data/b-metadata.json", "{}");
  WriteBytes("data/a.csv", "");
  WriteBytes("data/sub/c.csv", "");
  EXPECT_EQ(FileNamesIn("data"), (std::vector<std::string>{"a.csv", "b-metadata.json"}));
  EXPECT_TRUE(IsDirectory("data"));
  EXPECT_TRUE(IsDirectory("data/sub"));
  EXPECT_FALSE(IsDirectory("data/a.csv"));
  EXPECT_FALSE(IsDirectory("none"));
  EXPECT_TRUE(FileNamesIn("none").empty());
}
