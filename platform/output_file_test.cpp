#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/text_file.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// Every name in the current folder, the hidden ones too: a temporary left
// behind shows here.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

bool WriteWhole(Outputs& outputs, const std::string& name, const std::string& bytes) {
  OutputFile file;
  return file.Open(outputs, name) && file.Write(bytes) && file.Finish();
}

bool WriteWhole(const std::string& name, const std::string& bytes) {
  return WriteWhole(AtOnce(), name, bytes);
}

}  // namespace

TEST(OutputFile, TakesItsNameOnlyWhenFinished) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", "the earlier matrix");
  OutputFile file;
  ASSERT_TRUE(file.Open(AtOnce(), "DATA.PC"));
  ASSERT_TRUE(file.Write("the new one"));
  EXPECT_EQ(ReadBytes("DATA.PC"), "the earlier matrix");
  EXPECT_EQ(Names().size(), 2u);  // the matrix and the temporary beside it
  EXPECT_EQ(Names()[0].front(), '.');
  ASSERT_TRUE(file.Finish());
  EXPECT_EQ(ReadBytes("DATA.PC"), "the new one");
  EXPECT_EQ(Names(), std::vector<std::string>{"DATA.PC"});
}

TEST(OutputFile, ADroppedOrAbandonedOutputLeavesTheEarlierFile) {
  ScratchDir scratch;
  WriteBytes("DATA.PC", "the earlier matrix");
  {
    OutputFile dropped;
    ASSERT_TRUE(dropped.Open(AtOnce(), "DATA.PC"));
    dropped.Write("half a ma");
    dropped.Drop();
    OutputFile abandoned;  // an I/O error unwinds past it
    ASSERT_TRUE(abandoned.Open(AtOnce(), "DATA.PC"));
    abandoned.Write("half a ma");
  }
  EXPECT_EQ(ReadBytes("DATA.PC"), "the earlier matrix");
  EXPECT_EQ(Names(), std::vector<std::string>{"DATA.PC"});
}

// The permissions of an output from the moment its temporary exists: a new
// file's are what the creation mask leaves of rw-rw-rw-, a replacement's
// the earlier file's whatever the mask, so that the replacement of a
// private matrix is never open to others.
TEST(OutputFile, PermissionsFromTheStart) {
  struct Case {
    const char* what;
    int earlier;  // the earlier file's permissions, -1 for none
    mode_t mask;
    mode_t expected;
  };
  const Case cases[] = {
      {"a new file", -1, 022, 0644},
      {"a new file under another mask", -1, 027, 0640},
      {"a file that others may read", 0644, 077, 0644},
      {"a private file", 0600, 0, 0600},
      {"a private file under a mask that takes its owner's writing", 0600, 0277, 0600},
      {"a program", 0755, 077, 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    if (c.earlier >= 0) {
      WriteBytes("DATA.PC", "earlier");
      fs::permissions("DATA.PC", fs::perms(c.earlier));
    }
    const mode_t mask = ::umask(c.mask);
    OutputFile file;
    const bool opened = file.Open(AtOnce(), "DATA.PC");
    ::umask(mask);
    ASSERT_TRUE(opened);
    std::string temporary;
    for (const std::string& name : Names()) {
      if (name != "DATA.PC") temporary = name;
    }
    EXPECT_EQ(ModeOf(temporary) & 07777, c.expected) << temporary;
    ASSERT_TRUE(file.Write("new") && file.Finish());
    EXPECT_EQ(ModeOf("DATA.PC") & 07777, c.expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"DATA.PC"});
  }
}

TEST(OutputFile, WhatStandsUnderTheName) {
  ScratchDir scratch;
  // A file keeps its permissions.
  WriteBytes("KEPT.PC", "old");
  fs::permissions("KEPT.PC", fs::perms(0640));
  ASSERT_TRUE(WriteWhole("KEPT.PC", "new"));
  EXPECT_EQ(ModeOf("KEPT.PC") & 07777, 0640u);
  // A new file gets what the creation mask leaves of rw-rw-rw-.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteWhole("NEW.PC", "new"));
  ::umask(mask);
  EXPECT_EQ(ModeOf("NEW.PC") & 07777, 0644u);

  // A planted link is replaced; the file it pointed to stays as it was.
  fs::create_directory("elsewhere");
  WriteBytes("elsewhere/precious", "not to be written through");
  fs::create_symlink("elsewhere/precious", "LINKED.PC");
  ASSERT_TRUE(WriteWhole("LINKED.PC", "new"));
  EXPECT_TRUE(S_ISREG(ModeOf("LINKED.PC")));
  EXPECT_EQ(ReadBytes("LINKED.PC"), "new");
  EXPECT_EQ(ReadBytes("elsewhere/precious"), "not to be written through");

  // Through FollowLinks the file behind a chain of links is replaced, and
  // the links stay; a link to a file not yet there names where it goes.
  fs::create_symlink("precious", "elsewhere/second");
  fs::create_symlink("elsewhere/second", "MATRIX.PC");
  EXPECT_EQ(FollowLinks("MATRIX.PC"), "elsewhere/precious");
  ASSERT_TRUE(WriteWhole(FollowLinks("MATRIX.PC"), "edited"));
  EXPECT_TRUE(S_ISLNK(ModeOf("MATRIX.PC")));
  EXPECT_EQ(ReadBytes("MATRIX.PC"), "edited");
  fs::create_symlink("elsewhere/later", "DANGLING.PC");
  EXPECT_EQ(FollowLinks("DANGLING.PC"), "elsewhere/later");
  EXPECT_EQ(FollowLinks("NEW.PC"), "NEW.PC");

  // A directory stops the output before anything is written.
  fs::create_directory("DIR.PC");
  OutputFile directory;
  EXPECT_FALSE(directory.Open(AtOnce(), "DIR.PC"));
  EXPECT_EQ(directory.Failure().number, 5);
  EXPECT_EQ(FailureReason(directory.Failure()), "a directory has that name");
  // A missing folder is "path not found".
  OutputFile missing;
  EXPECT_FALSE(missing.Open(AtOnce(), "nodir/X.PC"));
  EXPECT_EQ(missing.Failure().number, 3);

  // A device is written into as it stands, and stays a device.
  ASSERT_TRUE(WriteWhole("/dev/null", "nothing"));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  OutputFile full;
  ASSERT_TRUE(full.Open(AtOnce(), "/dev/full"));
  EXPECT_FALSE(full.Write("x"));
  EXPECT_TRUE(IsDiskFull(full.Failure()));
  EXPECT_EQ(full.Failure().number, 101);
  EXPECT_FALSE(full.Finish());
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
}

// Root replacing a user's file (an edit run with sudo, a study in a shared
// folder) gives the replacement to the file's owner and group: left to root,
// the user could no longer write it.
TEST(OutputFile, AReplacementKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchDir scratch;
  const uid_t user = 12345;
  const gid_t group = 12346;
  WriteBytes("DATA.PC", "the user's matrix");
  ASSERT_EQ(::chown("DATA.PC", user, group), 0);
  ASSERT_TRUE(WriteWhole("DATA.PC", "root's matrix"));
  struct stat info {};
  ASSERT_EQ(::lstat("DATA.PC", &info), 0);
  EXPECT_EQ(info.st_uid, user);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(ReadBytes("DATA.PC"), "root's matrix");
}

TEST(OutputFile, AFullDiskLeavesTheEarlierFileAndNoTemporary) {
  SmallDisk disk(64);
  SKIP_UNLESS_MOUNTED(disk);
  const std::string earlier(20000, 'e');
  WriteBytes("DATA.PC", earlier);
  disk.LeaveFree(8192);
  OutputFile file;
  ASSERT_TRUE(file.Open(AtOnce(), "DATA.PC"));
  EXPECT_FALSE(file.Write(std::string(30000, 'n')));
  EXPECT_TRUE(IsDiskFull(file.Failure()));
  EXPECT_EQ(FailureReason(file.Failure()), "the disk is full");
  EXPECT_FALSE(file.Write("more"));  // nothing more after a failure
  EXPECT_FALSE(file.Finish());
  EXPECT_EQ(ReadBytes("DATA.PC"), earlier);
  EXPECT_EQ(Names(), (std::vector<std::string>{".filler", "DATA.PC"}));
}

TEST(OutputFile, AReadOnlyFolderRefusesTheOutput) {
  ScratchDir scratch;
  fs::create_directory("locked");
  WriteBytes("locked/DATA.PC", "kept");
  fs::permissions("locked", fs::perms(0555));
  {
    WithoutRootsOverride asAUser;
    OutputFile file;
    EXPECT_FALSE(file.Open(AtOnce(), "locked/DATA.PC"));
    EXPECT_EQ(file.Failure().number, 5);
    EXPECT_EQ(FailureReason(file.Failure()), "access denied");
  }
  fs::permissions("locked", fs::perms(0755));
  EXPECT_EQ(ReadBytes("locked/DATA.PC"), "kept");
}

TEST(Outputs, OutputsAndRemovalsWaitForTheCommit) {
  ScratchDir scratch;
  WriteBytes("DATA.000", "earlier 0");
  WriteBytes("DATA.001", "earlier 1");
  WriteBytes("DATA.NAM", "earlier names");
  {
    Outputs run;
    ASSERT_TRUE(WriteWhole(run, "DATA.000", "new 0"));
    ASSERT_TRUE(WriteWhole(run, "DATA.NAM", "new names"));
    RemoveOutput(run, "DATA.001");
    RemoveOutput(run, "DATA.002");  // not there: nothing to do
    EXPECT_EQ(ReadBytes("DATA.000"), "earlier 0");
    EXPECT_EQ(ReadBytes("DATA.001"), "earlier 1");
    // A run that ends without its commit (killed, or an I/O error) changes nothing.
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA.000", "DATA.001", "DATA.NAM"}));
  EXPECT_EQ(ReadBytes("DATA.000"), "earlier 0");
  {
    Outputs run;
    ASSERT_TRUE(WriteWhole(run, "DATA.000", "new 0"));
    {
      Outputs part(run);  // a part of the run hands its outputs to the run's
      ASSERT_TRUE(WriteWhole(part, "DATA.NAM", "new names"));
      RemoveOutput(part, "DATA.001");
      part.Commit();
    }
    {
      Outputs dropped(run);
      ASSERT_TRUE(WriteWhole(dropped, "DATA.LST", "never in place"));
    }
    EXPECT_EQ(ReadBytes("DATA.NAM"), "earlier names");
    run.Commit();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA.000", "DATA.NAM"}));
  EXPECT_EQ(ReadBytes("DATA.000"), "new 0");
  EXPECT_EQ(ReadBytes("DATA.NAM"), "new names");
  // A working file written and removed within the run never takes its name,
  // whether an earlier run left one or not.
  WriteBytes("DATA.D$$", "an earlier run's");
  {
    Outputs run;
    ASSERT_TRUE(WriteWhole(run, "DATA.D$$", "working"));
    ASSERT_TRUE(WriteWhole(run, "DATA.S$$", "working"));
    RemoveOutput(run, "DATA.D$$");
    RemoveOutput(run, "DATA.S$$");
    run.Commit();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA.000", "DATA.NAM"}));
}

TEST(TextWriter, TheForeseenRoadAnswersInsteadOfRaising) {
  ScratchDir scratch;
  WriteBytes("OUT.TXT", "earlier");
  TextWriter writer;
  ASSERT_TRUE(writer.TryCreate(AtOnce(), "/dev/full", TextEncoding::kAscii));
  writer.WriteLine(std::string(70000, 'x'));  // more than one block: written at once
  EXPECT_TRUE(writer.Failed());
  writer.WriteLine("dropped");
  EXPECT_FALSE(writer.TryClose());
  EXPECT_TRUE(IsDiskFull(writer.Failure()));
  fs::create_directory("DIR.TXT");
  EXPECT_FALSE(writer.TryCreate(AtOnce(), "DIR.TXT", TextEncoding::kAscii));
  EXPECT_EQ(writer.Failure().number, 5);
  ASSERT_TRUE(writer.TryCreate(AtOnce(), "OUT.TXT", TextEncoding::kAscii));
  writer.WriteLine("new");
  writer.Discard();
  EXPECT_EQ(ReadBytes("OUT.TXT"), "earlier");
  EXPECT_EQ(Names(), (std::vector<std::string>{"DIR.TXT", "OUT.TXT"}));
}

TEST(TextWriter, BytesAwaitingDiskCountWhatIsHeld) {
  ScratchDir scratch;
  Outputs run;
  Outputs part(run);  // counted with the whole run's
  TextWriter a(run, "A.TXT", TextEncoding::kAscii);
  TextWriter b(part, "B.TXT", TextEncoding::kAscii);
  a.WriteLine("1234");
  b.Write("12");
  EXPECT_EQ(run.BytesAwaitingDisk(), 8);
  EXPECT_EQ(part.BytesAwaitingDisk(), 8);
  a.Close();
  EXPECT_EQ(run.BytesAwaitingDisk(), 2);
  b.Discard();
  EXPECT_EQ(run.BytesAwaitingDisk(), 0);
}
