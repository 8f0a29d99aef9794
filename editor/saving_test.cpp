// Saving when the disk says no: the matrix on the disk stays as it was, the
// edits stay in the editor, and the screen says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor/editor_fixtures.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEditsKept = "The edits are kept: F2 tries again, S saves under another name";

// Every name in the current folder but the small disk's filler: a temporary
// left behind would show here.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().filename() != ".filler") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Saving, AFullDiskKeepsTheFileAndTheEdits) {
  SmallDisk disk(256);
  SKIP_UNLESS_MOUNTED(disk);
  WriteFixtureMatrix("M.PC", 120);
  const std::string earlier = ReadBytes("M.PC");
  disk.LeaveFree(4096);  // less than the matrix
  struct Case {
    const char* keys;
    const char* what;
  };
  const Case cases[] = {
      {"5 Enter F2", "F2"},
      {"5 Enter Alt-x y", "leaving, answered y"},
      {"5 Enter S \"m\" Enter", "under the same name"},
      {"5 Enter S \"other\" Enter", "under another name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession run({"m"}, c.keys);
    EXPECT_TRUE(run.keysRanOut);  // the editor goes on
    const std::string file = std::string(c.what) == "under another name" ? "OTHER.PC" : "M.PC";
    EXPECT_EQ(run.Status(), file + " could not be written: the disk is full");
    EXPECT_EQ(run.Row(3), kEditsKept);
    EXPECT_EQ(run.Beeps(), 1);
    EXPECT_EQ(run.Row(1), "Editing M.PC");
    EXPECT_EQ(ReadBytes("M.PC"), earlier);
    EXPECT_EQ(Names(), std::vector<std::string>{"M.PC"});
  }
  // Once there is room again, the same keys save, and say so.
  fs::remove(disk.Path() / ".filler");
  EditorSession again({"m"}, "5 Enter F2 Alt-x");
  EXPECT_FALSE(again.keysRanOut);
  EXPECT_EQ(again.terminal.console, "New data is in M.PC\n");
  EXPECT_EQ(MatrixRows("M.PC")[1], "L2: 5");
}

TEST(Saving, EveryFailureIsSaidAndNothingIsLost) {
  ScratchDir scratch;
  fs::create_directory("locked");
  WriteFixtureMatrix("locked/M.PC", 4);
  const std::string earlier = ReadBytes("locked/M.PC");
  fs::permissions("locked", fs::perms(0555));
  fs::create_directory("DIR.PC");
  WithoutRootsOverride asAUser;
  struct Case {
    const char* keys;
    const char* status;
  };
  const Case cases[] = {
      {"5 Enter F2", "locked/M.PC could not be written: access denied"},
      {"5 Enter S \"dir\" Enter", "DIR.PC could not be written: a directory has that name"},
      {"5 Enter S \"nodir/m\" Enter", "nodir/M.PC could not be written: the folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"locked/m"}, c.keys);
    EXPECT_TRUE(run.keysRanOut);
    EXPECT_EQ(run.Status(), c.status);
    EXPECT_EQ(run.Row(3), kEditsKept);
    EXPECT_EQ(ReadBytes("locked/M.PC"), earlier);
  }
  // Leaving asks again after a failed save; only "n" drops the edits.
  EditorSession leave({"locked/m"}, "5 Enter Alt-x y Alt-x y Alt-x n");
  EXPECT_FALSE(leave.keysRanOut);
  EXPECT_EQ(leave.exitCode, 0);
  EXPECT_EQ(leave.Beeps(), 2);
  EXPECT_EQ(leave.terminal.console, "");
  EXPECT_EQ(ReadBytes("locked/M.PC"), earlier);
  // Saved elsewhere instead, the matrix goes on under its new name.
  EditorSession elsewhere({"locked/m"}, "5 Enter S \"safe\" Enter Alt-x");
  EXPECT_FALSE(elsewhere.keysRanOut);
  EXPECT_EQ(elsewhere.terminal.console, "New data is in SAFE.PC\n");
  EXPECT_EQ(MatrixRows("SAFE.PC")[1], "L2: 5");
  fs::permissions("locked", fs::perms(0755));
}

TEST(Saving, ASaveThatWorkedSaysSo) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  EditorSession run({"m"}, "5 Enter F2");
  EXPECT_EQ(run.Status(), "Saved to M.PC");
  EXPECT_EQ(run.Beeps(), 0);
  EXPECT_EQ(MatrixRows("M.PC")[1], "L2: 5");
  // The next key that moves shows the cell again.
  EditorSession moved({"m"}, "F2 Down");
  EXPECT_EQ(moved.Status(), FixtureStatus(3, 1));
}

TEST(Saving, TheMessageIsCutAtTheScreensEdgeBetweenCharacters) {
  ScratchDir scratch;
  const std::string folder = "\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9";  // été-été-été
  fs::create_directory(folder);
  WriteFixtureMatrix(folder + "/M.PC", 4);
  // "Saved to été-été-été/M.PC" on 20 columns: its first 20 characters.
  EditorSession run({folder + "/m"}, "F2", {3, 25, 20, 0x76});
  EXPECT_EQ(run.Status(), "Saved to " + folder);
}

TEST(Saving, UnderAnotherName) {
  ScratchDir scratch;
  WriteFixtureMatrix("M.PC", 4);
  const std::string earlier = ReadBytes("M.PC");
  fs::create_directory("work");
  // The new file takes the matrix, which goes on under its name.
  EditorSession run({"m"}, "5 Enter S \"work/copy.pc\" Enter");
  EXPECT_EQ(run.Row(1), "Editing work/COPY.PC");
  EXPECT_EQ(run.Status(), "Saved to work/COPY.PC");
  EXPECT_EQ(MatrixRows("work/COPY.PC")[1], "L2: 5");
  EXPECT_EQ(ReadBytes("M.PC"), earlier);
  // An empty name saves nothing; a name of another kind is refused.
  EditorSession empty({"m"}, "S Enter");
  EXPECT_EQ(empty.Status(), FixtureStatus(2, 1));
  EditorSession other({"m"}, "S \"copy.txt\" Enter");
  EXPECT_EQ(other.Status(), "COPY.TXT not written: the extension must be .PC or none");
  EXPECT_EQ(other.Beeps(), 1);
  EXPECT_FALSE(Exists("COPY.TXT"));
  // A file of that name is replaced only on "y".
  EditorSession asked({"m"}, "5 Enter S \"work/copy\" Enter");
  EXPECT_EQ(asked.Text(11, 24, 29), "\xBA Replace COPY.PC?  (y/n)   \xBA");
  EditorSession no({"m"}, "7 Enter S \"work/copy\" Enter n");
  EXPECT_EQ(no.Status(), FixtureStatus(3, 1));
  EXPECT_EQ(MatrixRows("work/COPY.PC")[1], "L2: 5");
  EditorSession yes({"m"}, "7 Enter S \"work/copy\" Enter y Alt-x");
  EXPECT_EQ(yes.terminal.console, "New data is in work/COPY.PC\n");
  EXPECT_EQ(MatrixRows("work/COPY.PC")[1], "L2: 7");
  // A view-only matrix is not saved at all.
  WriteFixtureMatrix("M.TPC", 4, {}, "^% Theoretical cognate percentages");
  EditorSession view({"m.tpc"}, "S");
  EXPECT_EQ(view.Beeps(), 1);
}

TEST(Saving, TheFileKeepsItsPermissionsAndItsLink) {
  ScratchDir scratch;
  fs::create_directory("data");
  WriteFixtureMatrix("data/real.pc", 4);
  fs::permissions("data/real.pc", fs::perms(0640));
  fs::create_symlink("data/real.pc", "M.PC");
  EditorSession run({"m"}, "5 Enter F2 Alt-x");
  EXPECT_TRUE(fs::is_symlink("M.PC"));
  EXPECT_EQ(MatrixRows("data/real.pc")[1], "L2: 5");
  struct stat info {};
  ASSERT_EQ(::stat("data/real.pc", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M.PC", "data"}));
}

TEST(Saving, AFormattedCopyThatCannotBeWrittenIsSaid) {
  SmallDisk disk(64);
  SKIP_UNLESS_MOUNTED(disk);
  WriteFixtureMatrix("M.PC", 60);
  WriteBytes("M.PPC", "an earlier copy");
  disk.LeaveFree(0);
  EditorSession run({"m"}, "5 Enter F Enter Enter");
  EXPECT_TRUE(run.keysRanOut);
  EXPECT_EQ(run.Status(), "M.PPC could not be written: the disk is full");
  EXPECT_EQ(run.Beeps(), 1);
  EXPECT_EQ(ReadBytes("M.PPC"), "an earlier copy");
  EXPECT_EQ(Names(), (std::vector<std::string>{"M.PC", "M.PPC"}));
}

TEST(OpenMatrix, WhatIsNoMatrixFileUnderTheName) {
  ScratchDir scratch;
  fs::create_directory("M.PC");
  EditorSession directory({"m"}, "Alt-x");
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_EQ(directory.terminal.console, "\n\nM.PC is a directory.\n");
  fs::remove("M.PC");
  WriteFixtureMatrix("M.PC", 4);
  fs::permissions("M.PC", fs::perms::none);
  WithoutRootsOverride asAUser;
  // Not a new matrix that would be saved over it: the I/O error report.
  EditorSession unreadable({"m"}, "Alt-x");
  EXPECT_EQ(unreadable.exitCode, 5);
  EXPECT_EQ(unreadable.terminal.KeysLeft(), 1u);
}

TEST(OpenMatrix, ADeepFolderIsTakenWhole) {
  ScratchDir scratch;
  const std::string deep =
      "a-folder-with-a-long-name/another-folder-with-a-long-name/and-a-third-one-deeper-down/";
  ASSERT_GT(deep.size(), 67u);
  fs::create_directories(deep);
  WriteFixtureMatrix(deep + "M.PC", 4);
  EditorSession run({deep + "m"}, "5 Enter F2 Alt-x");
  std::string console = run.terminal.console;
  std::erase(console, '\n');  // the closing line wraps at the screen's 80 columns
  EXPECT_EQ(console, "New data is in " + deep + "M.PC");
  EXPECT_EQ(MatrixRows(deep + "M.PC")[1], "L2: 5");
}
