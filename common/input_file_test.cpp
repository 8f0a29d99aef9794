/*
 * Checks what InputRefusal answers for each thing that can stand under a name: a sentence for
 * nothing, a directory or a FIFO, no value for a readable file, and I/O failure 5 for a file with
 * no read permission.
 */
#include "common/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

TEST(InputRefusal, SaysWhatStandsUnderTheName) {
  ScratchDir scratch;
  WriteBytes("data.pc", "3 lists\r\n");
  std::filesystem::create_directory("FOLDER.PC");
  ASSERT_EQ(::mkfifo("PIPE.PC", 0600), 0);
  struct Case {
    const char* name;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"DATA.PC", std::nullopt},  // found in lower case
      {"NONE.PC", "NONE.PC not found."},
      {"nodir/NONE.PC", "nodir/NONE.PC not found."},
      {"FOLDER.PC", "FOLDER.PC is a directory."},
      {"PIPE.PC", "PIPE.PC is not a file."},  // answered at once, not waited on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InputRefusal(c.name), c.refusal);
  }
}

TEST(InputRefusal, AFileThatCannotBeReadIsTheIoErrorReport) {
  ScratchDir scratch;
  WriteBytes("LOCKED.PC", "3 lists\r\n");
  std::filesystem::permissions("LOCKED.PC", std::filesystem::perms::none);
  // Root opens a file whatever its permission bits, so a run as root would otherwise see no
  // failure here.
  WithoutRootsOverride asAUser;
  EXPECT_EQ(IoFailureNumber([] { InputRefusal("LOCKED.PC"); }), 5);
}
