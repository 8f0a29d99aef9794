/*
 * Checks that a run split into parts adds up to the run done whole, and that a file from elsewhere
 * is refused by name and reason. The helpers build one small run, and most tests write its parts,
 * combine them and compare the sums or the exact refusal text. Part files carry no folder and are
 * looked up in the current directory, so a test makes its ScratchDir before it writes. Expected
 * line numbers in the refusals follow from the layout that the WritePartFile test spells out, so a
 * change to that layout moves them too.
 */
#include "boot/support_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string_view>
#include <tuple>

#include <fmt/format.h>

#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

// A run of 10 replicates over two groups and one division.
PartRun SmallRun() {
  // Ten replicates do not divide evenly by three: the parts get 1 to 3, 4 to 6 and 7 to 10, and
  // the counts given in the tests below have to fit those sizes.
  return PartRun{.series = "DATA.S00", .languages = 6, .items = 40, .check = 0x5F1E0C9A83D2B467u,
                 .replicates = 10, .seed = 7, .dating = ""};
}

Support SmallSupport() {
  // Sizes the groups and divisions but leaves the held counts empty, so the same object can be
  // filled in for writing or handed to CombineParts to receive the sums.
  Support support;
  support.replicates = 10;
  support.groups.resize(2);
  support.divisions.resize(1);
  return support;
}

// Writes the file of part `part` of `parts`, its counts as given.
void WritePart(const PartRun& run, std::int32_t part, std::int32_t parts, std::vector<std::int32_t> groupsHeld,
               std::vector<std::int32_t> divisionsHeld, const std::string& file = "") {
  Support support = SmallSupport();
  support.groupsHeld = std::move(groupsHeld);
  support.divisionsHeld = std::move(divisionsHeld);
  // The share comes from the run passed in, so a run with a changed number of replicates still
  // yields a file consistent in itself. A given file name puts a part where another is expected.
  WritePartFile(AtOnce(), file.empty() ? PartFileName("DATA", part) : file, run,
                ShareOf(run.replicates, part, parts), support);
}

}  // namespace

TEST(ShareOf, EqualSharesInOrderThatCoverEveryReplicate) {
  // The pairs cover one part alone, one replicate per part (10 in 10), uneven cuts and the highest
  // number of parts.
  for (const auto& [replicates, parts] : {std::pair{10, 1}, {10, 3}, {10, 10}, {100, 7}, {1000, 99}, {100000, 99}}) {
    SCOPED_TRACE(std::to_string(replicates) + " in " + std::to_string(parts));
    std::int32_t next = 1;
    for (std::int32_t part = 1; part <= parts; ++part) {
      const PartShare share = ShareOf(replicates, part, parts);
      // Starting right after the previous share's end rules out gaps and overlaps; the check after
      // the loop then shows that the last share ends at the last replicate.
      EXPECT_EQ(share.first, next);
      const std::int32_t size = share.last - share.first + 1;
      // Sizes may be the quotient or one more: 100 in 7 gives shares of 14 or 15.
      EXPECT_GE(size, replicates / parts);
      EXPECT_LE(size, replicates / parts + 1);
      next = share.last + 1;
    }
    EXPECT_EQ(next, replicates + 1);
  }
  // Pins where the longer share falls, which the loop leaves open: 2 * 10 / 3 + 1 = 7 to 10, so
  // the sizes are 3, 3 and 4. Parts computed under another rounding would not fit together.
  const PartShare third = ShareOf(10, 3, 3);
  EXPECT_EQ(third.first, 7);
  EXPECT_EQ(third.last, 10);
}

TEST(PartFileName, TheSeriesNameAndThePartInTwoDigits) {
  EXPECT_EQ(PartFileName("DATA", 1), "DATA.B01");
  EXPECT_EQ(PartFileName("MYSTUDY", 99), "MYSTUDY.B99");
}

TEST(DataCheck, TellsOtherSetsOfTheSameShapeApart) {
  MarkedItems items{.lists = 3, .items = {{1, 1, 2}, {1, 2, 3}}};
  const std::uint64_t check = DataCheck(items);
  EXPECT_EQ(DataCheck(items), check);
  // The third list moves from set 3 to set 2 in the second item. The counts of lists and items
  // stay the same, so the set numbers alone must change the figure.
  items.items[1] = {1, 2, 2};
  EXPECT_NE(DataCheck(items), check);
  std::swap(items.items[0], items.items[1]);
  EXPECT_NE(DataCheck(items), check);
}

TEST(WritePartFile, TheDocumentedLines) {
  ScratchDir scratch;
  WritePart(SmallRun(), 2, 3, {3, 0}, {2});
  EXPECT_EQ(ReadBytes("DATA.B02"),
            "FENKBOOT: the counts of a part of the replicates\r\n"
            "Series: DATA.S00\r\n"
            "Languages: 6\r\n"
            "Items: 40\r\n"
            "Data check: 5F1E0C9A83D2B467\r\n"
            "Replicates: 10\r\n"
            "Seed: 7\r\n"
            "Dating: none\r\n"
            "Part: 2 of 3\r\n"
            "Replicates of the part: 4 to 6\r\n"
            "Groups: 2\r\n"
            "3\r\n"
            "0\r\n"
            "Divisions: 1\r\n"
            "2\r\n");
}

TEST(CombineParts, AddsTheCountsOfEveryPart) {
  ScratchDir scratch;
  WritePart(SmallRun(), 1, 3, {3, 1}, {0});
  WritePart(SmallRun(), 2, 3, {2, 3}, {1});
  WritePart(SmallRun(), 3, 3, {4, 0}, {4});
  Support support = SmallSupport();
  EXPECT_EQ(CombineParts("DATA", SmallRun(), 3, support), std::nullopt);
  // Group by group over the three parts: 3 + 2 + 4 = 9 and 1 + 3 + 0 = 4; for the division 0 + 1 +
  // 4 = 5.
  EXPECT_EQ(support.groupsHeld, (std::vector<std::int32_t>{9, 4}));
  EXPECT_EQ(support.divisionsHeld, (std::vector<std::int32_t>{5}));
}

// Every part present and right, then one thing changed: the refusal names
// the file and what is wrong.
TEST(CombineParts, RefusesWhatIsNotAPartOfThisRun) {
  const auto replace = [](const std::string& file, const std::string& from, const std::string& to) {
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find(from);
    // Without this check a text that no longer occurs would leave the file as it was, or make
    // replace throw. The assertion leaves just this lambda, not the test around it.
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteBytes(file, bytes);
  };
  const auto other = [](auto change) {
    PartRun run = SmallRun();
    change(run);
    return run;
  };
  // The change is stored as a function because it has to run later, on the files the loop has just
  // written; building the table touches no file.
  struct Case {
    std::string what;
    std::function<void()> change;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"missing", [] { std::filesystem::remove("DATA.B02"); }, "Part 2 of 3 is missing: there is no DATA.B02 here."},
      {"another series", [&] { WritePart(other([](PartRun& r) { r.series = "OTHER.S00"; }), 2, 3, {0, 0}, {0}); },
       "DATA.B02 holds the counts of another series, OTHER.S00, not of DATA.S00."},
      {"the series changed", [&] { WritePart(other([](PartRun& r) { r.check = 1; }), 3, 3, {0, 0}, {0}); },
       "DATA.B03 holds the counts of DATA.S00 as it was when the part ran: the series has changed since."},
      {"more languages", [&] { WritePart(other([](PartRun& r) { r.languages = 7; }), 1, 3, {0, 0}, {0}); },
       "DATA.B01 holds the counts of DATA.S00 as it was when the part ran: the series has changed since."},
      {"another N", [&] { WritePart(other([](PartRun& r) { r.replicates = 20; }), 1, 3, {0, 0}, {0}); },
       "DATA.B01 holds a part of a run of 20 replicates, not of 10."},
      {"another seed", [&] { WritePart(other([](PartRun& r) { r.seed = 8; }), 2, 3, {0, 0}, {0}); },
       "DATA.B02 holds a part of the run with seed 8, not seed 7."},
      {"another M", [&] { WritePart(SmallRun(), 2, 4, {0, 0}, {0}, "DATA.B02"); },
       "DATA.B02 holds part 2 of 4, not part 2 of 3."},
      {"a part twice", [&] { std::filesystem::copy_file("DATA.B01", "DATA.B03", std::filesystem::copy_options::overwrite_existing); },
       "DATA.B03 holds part 1 of 3, not part 3 of 3."},
      {"no part file", [] { WriteBytes("DATA.B01", "FENKBOOT DATA.S00 10 SEED=7\r\n"); },
       "DATA.B01 is not a file of counts as FENKBOOT --part writes it: its line 1 is not."},
      {"a key changed", [&] { replace("DATA.B02", "Seed: 7", "Seeds: 7"); },
       "DATA.B02 is not a file of counts as FENKBOOT --part writes it: its line 7 is not."},
      {"cut short", [&] { replace("DATA.B02", "Divisions: 1\r\n1\r\n", ""); },
       "DATA.B02 is not a file of counts as FENKBOOT --part writes it: its line 14 is not."},
      {"a count beyond the part", [&] { replace("DATA.B01", "Groups: 2\r\n3\r\n", "Groups: 2\r\n4\r\n"); },
       "DATA.B01 is not a file of counts as FENKBOOT --part writes it: its line 12 is not."},
      {"a count too many", [&] { replace("DATA.B01", "Groups: 2\r\n3\r\n1\r\n", "Groups: 2\r\n3\r\n1\r\n1\r\n"); },
       "DATA.B01 is not a file of counts as FENKBOOT --part writes it: its line 14 is not."},
      {"a line after", [&] { replace("DATA.B03", "Divisions: 1\r\n4\r\n", "Divisions: 1\r\n4\r\nmore\r\n"); },
       "DATA.B03 is not a file of counts as FENKBOOT --part writes it: its line 16 is not."},
      {"dated", [&] { WritePart(other([](PartRun& r) { r.dating = "--date 810"; }), 2, 3, {0, 0}, {0}); },
       "DATA.B02 holds a part of a run whose dating is --date 810, not none."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and three good parts for each case, so that a removed or altered file does not
    // reach the next one.
    ScratchDir scratch;
    WritePart(SmallRun(), 1, 3, {3, 1}, {0});
    WritePart(SmallRun(), 2, 3, {2, 3}, {1});
    WritePart(SmallRun(), 3, 3, {4, 0}, {4});
    c.change();
    Support support = SmallSupport();
    // An accepted run answers nullopt, which equals no text, so a case that is wrongly let through
    // fails here too.
    EXPECT_EQ(CombineParts("DATA", SmallRun(), 3, support), c.refusal);
  }
}

// The dates of a dated run: every replicate's, read back to the last bit,
// "-" where a replicate has none, into the replicates' places of the run.
TEST(CombineParts, TheDatesOfEveryReplicateExactly) {
  ScratchDir scratch;
  PartRun run = SmallRun();
  run.dating = "--date 810";
  const auto dated = [] {
    Support support = SmallSupport();
    // The dating is set here as well as in the run: the run's text goes into the file's heading,
    // while this request makes the dates part of the file. The two dated sides match the two rows
    // of dates below.
    support.dating = DatingRequest{.rate = 810, .calibrations = {}};
    support.datedSides.resize(2);
    return support;
  };
  // Replicates 1 .. 10, branching k: dates that need every digit of a float.
  std::vector<std::vector<float>> dates(2, std::vector<float>(10));
  for (std::size_t r = 0; r < 10; ++r) {
    dates[0][r] = 1000.0f / 3.0f * static_cast<float>(r + 1);
    // Index 4 is replicate 5, which falls in the middle of part 2. The other values are moved to
    // the neighbouring float, so a date written with too few digits reads back as a different one.
    dates[1][r] = r == 4 ? NAN : std::nextafter(1e-3f * static_cast<float>(r + 1), 1.0f);
  }
  for (std::int32_t part = 1; part <= 3; ++part) {
    const PartShare share = ShareOf(10, part, 3);
    Support support = dated();
    support.groupsHeld = {0, 0};
    support.divisionsHeld = {0};
    support.dates.assign(2, {});
    for (std::size_t k = 0; k < 2; ++k) {
      // Replicates count from 1 and the vector from 0: part 2, replicates 4 to 6, copies indexes 3
      // to 5, the end being exclusive.
      support.dates[k].assign(dates[k].begin() + share.first - 1, dates[k].begin() + share.last);
    }
    WritePartFile(AtOnce(), PartFileName("DATA", part), run, share, support);
  }
  Support combined = dated();
  ASSERT_EQ(CombineParts("DATA", run, 3, combined), std::nullopt);
  ASSERT_EQ(combined.dates.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    ASSERT_EQ(combined.dates[k].size(), 10u);
    for (std::size_t r = 0; r < 10; ++r) {
      // NaN is unequal to itself, so a missing date needs its own check.
      if (std::isnan(dates[k][r])) {
        EXPECT_TRUE(std::isnan(combined.dates[k][r]));
      } else {
        EXPECT_EQ(combined.dates[k][r], dates[k][r]) << k << " " << r;
      }
    }
  }
  // A part whose line of replicate 5 (its second) lacks a date is no
  // part's file.
  std::string bytes = ReadBytes("DATA.B02");
  bytes.replace(bytes.find(" -\r\n"), 5, "\r\n");
  WriteBytes("DATA.B02", bytes);
  Support refused = dated();
  EXPECT_EQ(CombineParts("DATA", run, 3, refused),
            "DATA.B02 is not a file of counts as FENKBOOT --part writes it: its line 18 is not.");
}

// With the network, the splits' counts follow the divisions; a part with
// them is of a run with the network, one without them of a run without.
TEST(CombineParts, TheSplitsOfARunWithTheNetworkAndOnlyThere) {
  const auto withNetwork = [](std::vector<std::int32_t> splitsHeld) {
    Support support = SmallSupport();
    support.network = true;
    support.splits.resize(3);
    support.splitsHeld = std::move(splitsHeld);
    support.groupsHeld = {1, 2};
    support.divisionsHeld = {3};
    return support;
  };
  ScratchDir scratch;
  for (std::int32_t part = 1; part <= 2; ++part) {
    // Each part has five replicates, so the 5 is a split held by its whole share, the highest
    // count a part can give.
    WritePartFile(AtOnce(), PartFileName("DATA", part), SmallRun(), ShareOf(10, part, 2),
                  withNetwork({part, 5, 0}));
  }
  const std::string second = ReadBytes("DATA.B02");
  EXPECT_NE(second.find("Divisions: 1\r\n3\r\nSplits: 3\r\n2\r\n5\r\n0\r\n"), std::string::npos) << second;
  // In an undated run the last split's count ends the file.
  EXPECT_EQ(second.substr(second.size() - 3), "0\r\n");
  Support combined = withNetwork({});
  ASSERT_EQ(CombineParts("DATA", SmallRun(), 2, combined), std::nullopt);
  EXPECT_EQ(combined.splitsHeld, (std::vector<std::int32_t>{3, 10, 0}));
  // The support passed in already held 1 and 2, yet the sums are 1 + 1 and 2 + 2: CombineParts
  // starts its counts afresh and does not add to what was there.
  EXPECT_EQ(combined.groupsHeld, (std::vector<std::int32_t>{2, 4}));

  // Combined without the network, or a part of a run without it (undated
  // or dated) combined with it.
  Support without = SmallSupport();
  EXPECT_EQ(CombineParts("DATA", SmallRun(), 2, without),
            "DATA.B01 holds a part of a run with --network, not without it.");
  // Replaces part 2 alone; part 1 still has its splits and passes, so the refusal has to name
  // DATA.B02.
  WritePart(SmallRun(), 2, 2, {0, 0}, {0});
  Support again = withNetwork({});
  EXPECT_EQ(CombineParts("DATA", SmallRun(), 2, again),
            "DATA.B02 holds a part of a run without --network, not with it.");
  PartRun dated = SmallRun();
  dated.dating = "--date 810";
  Support datedPart = SmallSupport();
  datedPart.groupsHeld = {0, 0};
  datedPart.divisionsHeld = {0};
  datedPart.dating = DatingRequest{.rate = 810, .calibrations = {}};
  WritePartFile(AtOnce(), "DATA.B01", dated, ShareOf(10, 1, 2), datedPart);
  Support datedNetwork = withNetwork({});
  // The same dating on both sides leaves the network as the difference to be reported.
  datedNetwork.dating = datedPart.dating;
  EXPECT_EQ(CombineParts("DATA", dated, 2, datedNetwork),
            "DATA.B01 holds a part of a run without --network, not with it.");
  // Splits of another count, a count missing, or a line where the splits
  // should be, are no part's file.
  WritePartFile(AtOnce(), "DATA.B01", SmallRun(), ShareOf(10, 1, 1), withNetwork({0, 0, 0}));
  const std::string whole = ReadBytes("DATA.B01");
  for (const auto& [from, to, line] :
       {std::tuple{"Splits: 3\r\n", "Splits: 4\r\n", 16}, std::tuple{"0\r\n0\r\n0\r\n", "0\r\n0\r\n", 19},
        std::tuple{"Splits: 3\r\n0\r\n0\r\n0\r\n", "more\r\n", 16}}) {
    SCOPED_TRACE(to);
    std::string bytes = whole;
    bytes.replace(bytes.find(from), std::string_view(from).size(), to);
    WriteBytes("DATA.B01", bytes);
    Support refused = withNetwork({});
    // Combined as one part of one, so the DATA.B02 left from above plays no role.
    EXPECT_EQ(CombineParts("DATA", SmallRun(), 1, refused),
              fmt::format("DATA.B01 is not a file of counts as FENKBOOT --part writes it: its line {} is not.", line));
  }
}
