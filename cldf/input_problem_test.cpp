/*
 * Puts a plain file, a directory, a FIFO and a locked file under table names, leaves one name
 * unused, and checks the reason given for each.
 */
#include "cldf/input_problem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_queries.h"
#include "platform/text_file.h"
#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

TEST(NoFileToRead, SaysWhatStandsUnderTheName) {
  ScratchDir scratch;
  WriteBytes("forms.csv", "ID\n");
  std::filesystem::create_directory("languages.csv");
  ASSERT_EQ(::mkfifo("cognates.csv", 0600), 0);  // opened, it would wait for ever
  WriteBytes("locked.csv", "ID\n");
  std::filesystem::permissions("locked.csv", std::filesystem::perms::none);
  EXPECT_EQ(NoFileToRead("forms.csv", "no such file"), std::nullopt);
  EXPECT_EQ(NoFileToRead("none.csv", "no such file"), "no such file");
  EXPECT_EQ(NoFileToRead("languages.csv", "no such file"), "a directory");
  EXPECT_EQ(NoFileToRead("cognates.csv", "no such file"), "not a file");
  // Root can read a file whatever its permission bits, so this must come before the checks of
  // locked.csv, or the read at the end would succeed.
  WithoutRootsOverride asAUser;
  // Not "no such file": reading it is the I/O error report.
  EXPECT_EQ(NoFileToRead("locked.csv", "no such file"), std::nullopt);
  EXPECT_EQ(IoFailureNumber([] { ReadFileBytes("locked.csv"); }), 5);
}
