/*
 * Checks probing, measuring, reading and listing on files made in a scratch folder, with failures
 * compared by their report number.
 */
#include "platform/file_queries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

TEST(Files, ExistsAndSize) {
  ScratchDir scratch;
  WriteBytes("a.voc", "12345");
  // The file was written as a.voc, so this also passes through the match without regard to case.
  EXPECT_TRUE(FileExists("A.VOC"));
  EXPECT_EQ(FileSizeOf("A.VOC"), 5);
  EXPECT_EQ(IoFailureNumber([] { FileSizeOf("NONE.VOC"); }), 2);
  std::filesystem::create_directory("D.VOC");
  EXPECT_FALSE(FileExists("D.VOC"));
  EXPECT_FALSE(FileExists("NONE.VOC"));
  // A file goes the way of every output (platform/output_file.h); a missing
  // one is passed over.
  RemoveOutput(AtOnce(), "NONE.VOC");
  RemoveOutput(AtOnce(), "A.VOC");
  EXPECT_FALSE(Exists("a.voc"));
  EXPECT_FALSE(FileExists("A.VOC"));
}

TEST(ReadFileBytes, TheWholeFileAsItIsOrTheIoErrorReport) {
  ScratchDir scratch;
  // The literal is split because a and c are hex digits and would otherwise extend the escapes
  // before them. The byte order mark, the CR LF and the 1Ah must come back unchanged.
  std::string bytes("\xef\xbb\xbf" "a,b\r\n\x1A" "c\n", 10);
  WriteBytes("table.csv", bytes);
  EXPECT_EQ(ReadFileBytes("table.csv"), bytes);
  WriteBytes("empty.csv", "");
  EXPECT_EQ(ReadFileBytes("empty.csv"), "");
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("missing.csv"); }), 2);
  // Here the folder is missing as well, which turns the 2 of the line above into a 3.
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("nowhere/missing.csv"); }), 3);
  std::filesystem::create_directory("folder");
  // A directory can be opened, so the 5 comes from the check that follows the open.
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("folder"); }), 5);
}

TEST(FileNamesIn, TheFilesOfAFolderInByteOrderWithoutItsFolders) {
  ScratchDir scratch;
  WriteBytes("data/b-metadata.json", "{}");
  WriteBytes("data/a.csv", "");
  // Writing this file also makes the folder "sub"; neither may appear in the listing, which does
  // not descend.
  WriteBytes("data/sub/c.csv", "");
  EXPECT_EQ(FileNamesIn("data"), (std::vector<std::string>{"a.csv", "b-metadata.json"}));
  EXPECT_TRUE(IsDirectory("data"));
  EXPECT_TRUE(IsDirectory("data/sub"));
  EXPECT_FALSE(IsDirectory("data/a.csv"));
  EXPECT_FALSE(IsDirectory("none"));
  EXPECT_TRUE(FileNamesIn("none").empty());
}
