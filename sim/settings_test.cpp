/*
 * Table-driven tests of ReadSettings. The first table gives a settings line and the six values
 * that must stand afterwards; the second gives a line and the ignored words with their reasons.
 * Each row starts from a fresh SimSettings, so no row depends on another.
 */
#include "sim/settings.h"

#include <gtest/gtest.h>

namespace {

// One settings line and the complete state expected after it. Columns the line does not touch
// repeat the defaults, so a word that changes the wrong setting fails too.
struct Case {
  const char* line;
  std::uint16_t items;
  std::int16_t retention;
  double variation;
  std::uint16_t accuracy;
  LogMode logMode;
  std::uint32_t seed;
};

TEST(ReadSettings, WordsAreReadAsTheyAreWritten) {
  const LogMode S = LogMode::kShort;
  // Rows with several words also test their order: in "V=1000 V=1001 V=101%" the first value is
  // accepted and must survive the two refused ones, which a row of refused words alone could not
  // tell from a return to the default.
  const Case cases[] = {
      {"items=300 log=long", 300, 810, 0, 5000, LogMode::kLong, 99},  // upper-cased first
      {"I=300", 300, 810, 0, 5000, S, 99},
      {"ITEM=300 ITEMSX=400", 200, 810, 0, 5000, S, 99},   // no shortened or longer names
      {"ITEMS=9 ITEMS=10001", 200, 810, 0, 5000, S, 99},    // out of range: ignored
      {"ITEMS=10 ITEMS=10000", 10000, 810, 0, 5000, S, 99},  // the later value counts
      {"ITEMS= =5 X=5 ITEMS=1e2", 200, 810, 0, 5000, S, 99},
      {"RETENTION=81%", 200, 810, 0, 5000, S, 99},
      {"RETENTION=810", 200, 810, 0, 5000, S, 99},
      {"R=80.25%", 200, 803, 0, 5000, S, 99},              // 802.5 rounds away from zero
      {"R=8.1E1%", 200, 810, 0, 5000, S, 99},
      {"RETENTION=0.04%", 200, 810, 0, 5000, S, 99},       // below 0.1 %
      {"R=0.1% ", 200, 1, 0, 5000, S, 99},
      {"R=0 R=1001 R=81.5 R=101%", 200, 810, 0, 5000, S, 99},
      {"VARIATION=5%", 200, 810, 0.05, 5000, S, 99},
      {"VARIATION=50", 200, 810, 0.05, 5000, S, 99},
      {"V=1000 V=1001 V=101%", 200, 810, 1.0, 5000, S, 99},
      {"ACCURACY=2 A=50001", 200, 810, 0, 2, S, 99},
      {"SEED=7", 200, 810, 0, 5000, S, 7},
      {"S=-1", 200, 810, 0, 5000, S, 0xFFFFFFFFu},         // two's complement
      {"SEED=3000000000", 200, 810, 0, 5000, S, 3000000000u},  // -1294967296 in 32 bits
      {"SEED=4294967295", 200, 810, 0, 5000, S, 0xFFFFFFFFu},
      {"SEED=4294967296 S=-2147483649", 200, 810, 0, 5000, S, 99},  // beyond 32 bits
      {"S=-2147483648", 200, 810, 0, 5000, S, 0x80000000u},
      {"LOG=ALL", 200, 810, 0, 5000, LogMode::kAll, 99},
      {"LOG=V", 200, 810, 0, 5000, LogMode::kVocabularies, 99},
      {"LOG=I", 200, 810, 0, 5000, LogMode::kItems, 99},
      {"LOG=ALL LOG=X", 200, 810, 0, 5000, LogMode::kAll, 99},    // other single character
      {"LOG=ALL LOG=VOC", 200, 810, 0, 5000, LogMode::kAll, 99},  // not a whole word
      {"   ITEMS=100  LOG=L \t\x01", 100, 810, 0, 5000, LogMode::kLong, 99},
      {"ITEMS=100\tLOG=LONG", 200, 810, 0, 5000, S, 99},  // a TAB is no separator
      // a first line that is already a tree line holds no settings
      {"    Proto -----1200:------2000:", 200, 810, 0, 5000, S, 99},
  };
  for (const Case& c : cases) {
    // All rows share the checks below, so the trace is what tells which line failed.
    SCOPED_TRACE(c.line);
    SimSettings settings;
    // Differs from the member's default of 0, so a row expecting 99 proves that the caller's seed
    // is kept and not reset.
    settings.seed = 99;
    ReadSettings(c.line, settings);
    EXPECT_EQ(settings.items, c.items);
    EXPECT_EQ(settings.retention, c.retention);
    // Exact comparison holds here because 50 / 1000 and 5 / 100 both round to the same double as
    // the literal 0.05.
    EXPECT_EQ(settings.variation, c.variation);
    EXPECT_EQ(settings.accuracy, c.accuracy);
    EXPECT_EQ(settings.logMode, c.logMode);
    EXPECT_EQ(settings.seed, c.seed);
  }
}

}  // namespace

// Reported words keep the typed spelling while the reason quotes the upper-cased name: "itmes=50"
// is answered with ITMES.
TEST(ReadSettings, EachIgnoredSettingIsNamedWithItsReason) {
  struct Named {
    const char* line;
    std::vector<std::pair<std::string, std::string>> ignored;
  };
  // The rows cover a reason for each of the six settings as well as the missing name, the missing
  // value and the unknown name. An empty list demands that nothing is reported.
  const Named cases[] = {
      {"itmes=50 retention=180% log=al", {{"itmes=50", "no setting is named ITMES"},
                                          {"retention=180%", "RETENTION takes 1 to 1000, or 0.1% to 100%"},
                                          {"log=al", "LOG takes SHORT, LONG, VOCABULARIES, ITEMS or ALL"}}},
      {"ITEMS=9 I=x V=1001 A=1 SEED=4294967296 LOG=X",
       {{"ITEMS=9", "ITEMS takes a whole number from 10 to 10000"},
        {"I=x", "ITEMS takes a whole number from 10 to 10000"},
        {"V=1001", "VARIATION takes 0 to 1000, or 0% to 100%"},
        {"A=1", "ACCURACY takes a whole number from 2 to 50000"},
        {"SEED=4294967296", "SEED takes a whole number of 32 bits"},
        {"LOG=X", "LOG takes SHORT, LONG, VOCABULARIES, ITEMS or ALL"}}},
      {"ITEMS= =5 X=5 ITEM=300", {{"ITEMS=", "no value after \"=\""},
                                  {"=5", "no name before \"=\""},
                                  {"X=5", "no setting is named X"},
                                  {"ITEM=300", "no setting is named ITEM"}}},
      // Words without "=" are a title or notes; good settings are not named.
      {"A family of my own: ITEMS=100 LOG=ALL", {}},
      {"    Proto -----1200:------2000:", {}},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(c.line);
    SimSettings settings;
    // Copied into pairs because IgnoredSetting defines no comparison, while vectors of pairs
    // compare directly.
    std::vector<std::pair<std::string, std::string>> ignored;
    for (const IgnoredSetting& setting : ReadSettings(c.line, settings)) {
      ignored.emplace_back(setting.word, setting.why);
    }
    // Compares number, order and text at once, so an extra or a misplaced report fails as well.
    EXPECT_EQ(ignored, c.ignored);
  }
}
