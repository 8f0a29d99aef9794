/*
 * Checks the I/O error numbers at three stages: the text built from a failure, the translation
 * from errno, and the value RunProgram returns when its body fails. The RunProgram cases provoke
 * real failures through the file system.
 */
#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/text_file.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

TEST(IoErrorLine, NamesNumberMeaningAndFile) {
  EXPECT_EQ(IoErrorLine({106, "GERMAN.VOC"}),
            "I/O error 106 (invalid numeric format): GERMAN.VOC");
  EXPECT_EQ(IoErrorLine({2, "DATA.PC"}), "I/O error 2 (file not found): DATA.PC");
  EXPECT_EQ(IoErrorLine({101, "X.TRE"}), "I/O error 101 (disk write error): X.TRE");
  EXPECT_EQ(IoErrorLine({100, "X"}), "I/O error 100 (disk read error): X");
  // The last field adds the line suffix; the shorter initializers above leave it out and get none.
  EXPECT_EQ(IoErrorLine({106, "G1.PC", 0, 5}),
            "I/O error 106 (invalid numeric format): G1.PC, line 5");
}

TEST(IoNumberFromErrno, ClassicNumbers) {
  EXPECT_EQ(IoNumberFromErrno(ENOENT, false), 2);
  EXPECT_EQ(IoNumberFromErrno(ENOTDIR, false), 3);
  EXPECT_EQ(IoNumberFromErrno(EACCES, true), 5);
  EXPECT_EQ(IoNumberFromErrno(ENOSPC, true), 101);
  EXPECT_EQ(IoNumberFromErrno(EIO, false), 100);
}

TEST(RunProgram, ReturnsTheErrorNumberOfARealFailure) {
  ScratchDir scratch;
  EXPECT_EQ(RunProgram([] {
              TextReader reader("MISSING.PC");
              return 0;
            }),
            2);
  // The system reports ENOENT for a missing folder too, so errno alone could not tell this 3 from
  // the 2 above.
  EXPECT_EQ(RunProgram([] {
              TextReader reader("nodir/MISSING.PC");
              return 0;
            }),
            3);
  EXPECT_EQ(RunProgram([] {
              // Opening /dev/full succeeds and writing to it gives ENOSPC. Close stays inside the
              // body so that an error surfacing only there is still caught.
              TextWriter writer(AtOnce(), "/dev/full", TextEncoding::kAscii);
              writer.WriteLine("x");
              writer.Close();
              return 0;
            }),
            101);
  WriteBytes("NUM.TXT", "12x\r\n");
  EXPECT_EQ(RunProgram([] {
              TextReader reader("NUM.TXT");
              reader.ReadInt16();
              return 0;
            }),
            106);
  EXPECT_EQ(RunProgram([] { return 0; }), 0);
}

TEST(RunProgram, AHaltEndsTheRunWithItsExitCode) {
  bool unwound = false;
  // Its destructor sets the flag only if the halt unwinds the stack; a plain exit() would skip it.
  struct Guard {
    bool& flag;
    ~Guard() { flag = true; }
  };
  EXPECT_EQ(RunProgram([&] {
              Guard guard{unwound};
              HaltProgram(1);
              return 0;
            }),
            1);
  EXPECT_TRUE(unwound);
}
