/*
 * Checks when an error file appears on disk, what it holds and when it goes. Each test drives
 * ErrorFile with notes and records, ends it through Close, CloseAndKeep or the destructor, then
 * looks at the name on disk. No test passes an ownership check, so a run without errors may remove
 * whatever earlier file has the name.
 */
#include "common/error_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

TEST(ErrorFile, RecordsCountAndAFileWithoutErrorsGoes) {
  struct Case {
    const char* what;
    std::function<void(ErrorFile&)> write;
    bool keep;                 // closed with CloseAndKeep
    std::uint32_t count;
    // An empty string is not nullptr: it expects a file that exists with zero bytes.
    const char* left;          // the file's bytes, nullptr: removed
  };
  const Case cases[] = {
      {"nothing written", [](ErrorFile&) {}, false, 0, nullptr},
      {"notes only", [](ErrorFile& e) { e.Note(); e.Note("Processing DATA.G00"); }, false, 0,
       nullptr},
      {"one record of three lines counts once",
       [](ErrorFile& e) { e.Record({"Line 3: x", "  too many items (4)", ""}); }, false, 1,
       "Line 3: x\r\n  too many items (4)\r\n\r\n"},
      {"notes stay beside a record",
       [](ErrorFile& e) {
         e.Note("Error: 1000 X Y");
         e.Record({"   no such language X"});
         e.Record({"   no such language Y"});
       },
       false, 2, "Error: 1000 X Y\r\n   no such language X\r\n   no such language Y\r\n"},
      {"a record of no lines still counts", [](ErrorFile& e) { e.Record({}); }, false, 1, ""},
      {"kept without an error", [](ErrorFile&) {}, true, 0, ""},
      {"kept with notes", [](ErrorFile& e) { e.Note("a"); }, true, 0, "a\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    ErrorFile errors(AtOnce(), "DATA.ERR");
    c.write(errors);
    EXPECT_FALSE(Exists("DATA.ERR"));  // in place only once it is closed
    EXPECT_EQ(errors.Count(), c.count);
    if (c.keep) {
      errors.CloseAndKeep();
    } else {
      errors.Close();
    }
    // After CloseAndKeep this also shows that a later Close, with the count still 0, does not
    // remove the kept file.
    errors.Close();  // a second close changes nothing
    ASSERT_EQ(Exists("DATA.ERR"), c.left != nullptr);
    if (c.left != nullptr) {
      EXPECT_EQ(ReadBytes("DATA.ERR"), c.left);
    }
  }
}

TEST(ErrorFile, UnwindingRemovesAFileWithoutErrorsAndKeepsOneWithErrors) {
  ScratchDir scratch;
  const auto failingRun = [](const char* name, bool withError) {
    try {
      // Declared inside the try block, so its destructor has closed the file before the handler is
      // entered.
      ErrorFile errors(AtOnce(), name);
      errors.Note("Processing DATA.S00");
      if (withError) errors.Record({"Line 1: ?", "  should be CHARACTERS or STRINGS"});
      throw std::runtime_error("a failure deep inside the run");
    } catch (const std::runtime_error&) {
    }
  };
  failingRun("CLEAN.ERR", false);
  failingRun("FAULTY.ERR", true);
  EXPECT_FALSE(Exists("CLEAN.ERR"));
  EXPECT_EQ(ReadBytes("FAULTY.ERR"),
            "Processing DATA.S00\r\nLine 1: ?\r\n  should be CHARACTERS or STRINGS\r\n");
}

TEST(ErrorFile, ReplacesAnOldFileWhenClosedAndRemovesItWithoutErrors) {
  ScratchDir scratch;
  WriteBytes("DATA.ERR", "an old run's errors\r\n");
  {
    // The inner block ends the object's life, so the destructor does the closing before the next
    // check.
    ErrorFile errors(AtOnce(), "DATA.ERR");
    errors.Record({"new"});
    EXPECT_EQ(ReadBytes("DATA.ERR"), "an old run's errors\r\n");
  }
  EXPECT_EQ(ReadBytes("DATA.ERR"), "new\r\n");
  {
    ErrorFile errors(AtOnce(), "DATA.ERR");
    // A note leaves the count at 0, so closing removes the "new" file of the block before.
    errors.Note("Processing DATA.G00");
  }
  EXPECT_FALSE(Exists("DATA.ERR"));
}

TEST(ErrorFile, NothingIsCreatedBeforeTheFirstError) {
  ScratchDir scratch;
  // A folder that cannot take a file: only a record needs one.
  std::filesystem::create_directory("DATA.ERR");
  ErrorFile clean(AtOnce(), "DATA.ERR");
  clean.Note("Processing DATA.000");
  // With no errors, Close still asks for the name to be removed; a directory there must not make
  // it raise.
  EXPECT_NO_THROW(clean.Close());
  ErrorFile faulty(AtOnce(), "DATA.ERR");
  faulty.Note("Processing DATA.000");
  // Record opens the file before it counts, so the failure comes from creating it and the count
  // stays 0.
  EXPECT_EQ(IoFailureNumber([&] { faulty.Record({"Line 2: x"}); }), 5);
}
