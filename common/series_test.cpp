/*
 * Checks how a series of numbered files is counted, listed, read and cut short. The first tests
 * work on extensions alone: which kind a first extension has, what follows it, and how many names
 * come before the numbering repeats. The later ones put real files, directories, a FIFO and a
 * device link under such names and compare what the listing and removing functions make of them.
 * File names are relative, so each of these tests sets up its ScratchDir before it writes a file.
 */
#include "common/series.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_disk.h"

TEST(SeriesKindOf, ExtensionGivesTheKind) {
  struct Case {
    const char* extension;
    bool valid;
    SeriesKind kind;
  };
  const Case cases[] = {
      {".000", true, SeriesKind::kPlain}, {".S00", true, SeriesKind::kS},
      {".C05", true, SeriesKind::kC},     {".G00", true, SeriesKind::kG},
      {".TXT", false, {}},                {".S0", false, {}},
      {".X00", false, {}},                {"", false, {}},
      {".SA0", false, {}},  // a later file, not a first one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    SeriesKind kind{};
    EXPECT_EQ(SeriesKindOf(c.extension, kind), c.valid);
    // For an invalid extension only the answer false is checked; the {} in the table is a filler,
    // and what the call leaves in kind is not part of the test.
    if (c.valid) {
      EXPECT_EQ(kind, c.kind);
    }
  }
}

// The pairs cover a plain step, a carry over one and two digits, and the change from digit to
// letter. In .Z99 both nines turn to 0 and carry, but the Z does not count up, which gives .Z00.
TEST(NextSeriesExtension, CountsUpWithCarries) {
  struct Case {
    const char* from;
    SeriesKind kind;
    const char* to;
  };
  const Case cases[] = {
      {".000", SeriesKind::kPlain, ".001"}, {".009", SeriesKind::kPlain, ".010"},
      {".099", SeriesKind::kPlain, ".100"}, {".999", SeriesKind::kPlain, ".A00"},
      {".A09", SeriesKind::kPlain, ".A10"}, {".Y99", SeriesKind::kPlain, ".Z00"},
      {".Z99", SeriesKind::kPlain, ".Z00"},  // no successor: a repeat
      {".S00", SeriesKind::kS, ".S01"},     {".S09", SeriesKind::kS, ".S10"},
      {".S99", SeriesKind::kS, ".SA0"},     {".SA9", SeriesKind::kS, ".SB0"},
      {".SZ9", SeriesKind::kS, ".SZ0"},     {".G19", SeriesKind::kG, ".G20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(NextSeriesExtension(c.from, c.kind), c.to);
    // Only where the numbering comes round is a name its last.
    const bool last = std::string_view(c.from) == ".Z99" || std::string_view(c.from) == ".SZ9";
    EXPECT_EQ(IsLastSeriesExtension(c.from, c.kind), last);
  }
}

// The first character runs through 0 to 9 and A to Z, 36 values: with two digits after it that is
// 36 x 100 = 3600 plain names, with one digit 36 x 10 = 360 for a header kind.
TEST(IsLastSeriesExtension, TheLastOfAsManyNamesAsTheNumberingHas) {
  for (const auto& [first, kind, names] :
       {std::tuple{".000", SeriesKind::kPlain, kPlainSeriesNames},
        std::tuple{".S00", SeriesKind::kS, kHeaderSeriesNames}}) {
    std::string extension = first;
    int count = 1;
    // The loop relies on IsLastSeriesExtension to end: NextSeriesExtension goes round after the
    // last name and would hand out names without end. The count starts at 1 for the first name
    // itself.
    while (!IsLastSeriesExtension(extension, kind)) {
      extension = NextSeriesExtension(extension, kind);
      ++count;
    }
    EXPECT_EQ(count, names) << first;
  }
}

// DATA.S03 stands beyond the gap at .S02 and must not be listed. A series whose very first file is
// missing is empty, whatever follows it.
TEST(ExistingSeriesFiles, EndsAtTheFirstMissingFile) {
  ScratchDir scratch;
  for (const char* name : {"DATA.S00", "DATA.S01", "DATA.S03"}) WriteBytes(name, "x");
  EXPECT_EQ(ExistingSeriesFiles("DATA", ".S00", SeriesKind::kS),
            (std::vector<std::string>{"DATA.S00", "DATA.S01"}));
  EXPECT_TRUE(ExistingSeriesFiles("DATA", ".S02", SeriesKind::kS).empty());
}

TEST(ExistingSeriesFiles, AFileThatCannotBeReadIsOfTheSeriesAndADirectoryIsNot) {
  ScratchDir scratch;
  for (const char* name : {"DATA.S00", "DATA.S01", "DATA.S02"}) WriteBytes(name, "x");
  std::filesystem::create_directory("DATA.S03");
  WriteBytes("DATA.S04", "x");
  // Permission bits do not keep root from reading a file, so the test has to give up that
  // privilege for DATA.S01 to be unreadable.
  std::filesystem::permissions("DATA.S01", std::filesystem::perms::none);
  WithoutRootsOverride asAUser;
  // Its reader stops with the I/O error report; ending the series there
  // would count the files before it alone, and say nothing.
  EXPECT_EQ(ExistingSeriesFiles("DATA", ".S00", SeriesKind::kS),
            (std::vector<std::string>{"DATA.S00", "DATA.S01", "DATA.S02"}));
  // A stale file that cannot be read goes like the others.
  RemoveSeriesAfter(AtOnce(), "DATA", ".S00", SeriesKind::kS);
  EXPECT_FALSE(std::filesystem::exists("DATA.S01"));
  EXPECT_FALSE(std::filesystem::exists("DATA.S02"));
  // The directory counts as the first missing file, so the removal ends there and DATA.S04 behind
  // it stays.
  EXPECT_TRUE(std::filesystem::exists("DATA.S03"));
  EXPECT_TRUE(std::filesystem::exists("DATA.S04"));
}

// For a reader of the lists, a directory, a FIFO or a device under a later
// name is a file of the series that cannot be read: the I/O error report.
TEST(SeriesFilesToRead, AnythingUnderALaterNameIsOfTheSeries) {
  ScratchDir scratch;
  WriteBytes("DATA.S00", "x");
  std::filesystem::create_directory("DATA.S01");
  ASSERT_EQ(::mkfifo("DATA.S02", 0600), 0);
  // The link leads to a device, so the kind of file must be judged by what the link points to, not
  // by the link itself.
  std::filesystem::create_symlink("/dev/zero", "DATA.S03");
  WriteBytes("DATA.S04", "x");
  EXPECT_EQ(SeriesFilesToRead("DATA", ".S00", SeriesKind::kS),
            (std::vector<std::string>{"DATA.S00", "DATA.S01", "DATA.S02", "DATA.S03", "DATA.S04"}));
  EXPECT_EQ(ExistingSeriesFiles("DATA", ".S00", SeriesKind::kS), (std::vector<std::string>{"DATA.S00"}));
  EXPECT_EQ(ReadableSeriesFile("DATA.S00"), "DATA.S00");
  for (const char* name : {"DATA.S01", "DATA.S02", "DATA.S03"}) {
    SCOPED_TRACE(name);
    try {
      ReadableSeriesFile(name);
      // Reached only when no exception came. The failure is not fatal, so the remaining names are
      // still tried.
      ADD_FAILURE() << "no I/O error";
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.number, kAccessDenied);
      EXPECT_EQ(failure.fileName, name);
    }
  }
}

TEST(ExistingSeriesFiles, EndsWhereTheNumberingRepeats) {
  ScratchDir scratch;
  // .SZ9 has no successor: the next name is .SZ0, which came before.
  for (const char* name : {"D.SZ0", "D.SZ1", "D.SZ2", "D.SZ3", "D.SZ4", "D.SZ5", "D.SZ6",
                           "D.SZ7", "D.SZ8", "D.SZ9"}) {
    WriteBytes(name, "x");
  }
  // Ten files are enough to reach the repeat because the series is started at .SZ0; without the
  // check for a repeat the listing would go round these ten for ever.
  EXPECT_EQ(ExistingSeriesFiles("D", ".SZ0", SeriesKind::kS).size(), 10u);
  // A directory part stays in every name.
  WriteBytes("sub/E.000", "x");
  WriteBytes("sub/E.001", "x");
  EXPECT_EQ(ExistingSeriesFiles("sub/E", ".000", SeriesKind::kPlain),
            (std::vector<std::string>{"sub/E.000", "sub/E.001"}));
}

TEST(RemoveSeriesAfter, UpToTheFirstGapAndNeverRoundToTheStart) {
  struct Case {
    const char* what;
    const char* last;
    SeriesKind kind;
    std::vector<std::string> files;  // present before
    std::vector<std::string> left;   // present after
  };
  // In the first case .S02 and the lower-case d.s03 both go, so names match without regard to
  // letter case, and the gap at .S04 keeps D.S05.
  const std::vector<Case> cases = {
      {"the files after the last one, up to the gap", ".S01", SeriesKind::kS,
       {"D.S00", "D.S01", "D.S02", "d.s03", "D.S05"}, {"D.S00", "D.S01", "D.S05"}},
      {"nothing after it", ".002", SeriesKind::kPlain, {"D.000", "D.001", "D.002", "D.004"},
       {"D.000", "D.001", "D.002", "D.004"}},
      {"on across a carry", ".099", SeriesKind::kPlain, {"D.099", "D.100", "D.101"}, {"D.099"}},
      {"after .Z99 the numbering comes round: .Z00 is this run's", ".Z99", SeriesKind::kPlain,
       {"D.Z00", "D.Z99"}, {"D.Z00", "D.Z99"}},
      {"after .SZ9 likewise", ".SZ9", SeriesKind::kS, {"D.SZ0", "D.SZ9"}, {"D.SZ0", "D.SZ9"}},
      {"another series of the same name stays", ".S00", SeriesKind::kS, {"D.S00", "D.001"},
       {"D.001", "D.S00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    for (const std::string& name : c.files) WriteBytes(name, "x");
    RemoveSeriesAfter(AtOnce(), "D", c.last, c.kind);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      left.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order; sorting makes the result comparable, so each
    // expected list must be written in sorted order too.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
  }
}

