// The settings of a simulation: the first line of the command file, a row of
// keyword settings such as ITEMS=100 RETENTION=80% LOG=LONG SEED=7.
//
// Each word is upper-cased and read as KEY=VALUE, where the key is a single
// letter (I=100) or one of the full names ITEMS, RETENTION, LOG, ACCURACY,
// SEED, VARIATION. A word with "=" whose name is unknown, whose value is
// empty or out of range, is ignored and named with the reason (the run goes
// on; the setting keeps its value); a word without "=" is a title or a note
// and passed over. A setting given twice takes the later value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How much the log shows and which word lists a run saves.
enum class LogMode { kShort, kLong, kVocabularies, kItems, kAll };

struct SimSettings {
  std::uint16_t items = 200;      // kFewestItems .. kMostItems meanings in every vocabulary
  std::int16_t retention = 810;   // 1 .. 1000: thousandths kept per 1000 years
  double variation = 0;           // 0 .. 1: spread of the rate between items
  std::uint16_t accuracy = 5000;  // 2 .. 50000 distinct word forms
  LogMode logMode = LogMode::kShort;
  std::uint32_t seed = 0;         // the random generator's state; the clock's unless SEED= is given
};

// A word of the settings line that changed nothing: as it was typed, and why
// ("no setting is named ITMES", "RETENTION takes 1 to 1000, or 0.1% to 100%").
struct IgnoredSetting {
  std::string word;
  std::string why;
};

// Applies the settings of the command file's first line to `settings`,
// which holds the defaults (and the clock's seed) beforehand, and answers
// the words that were ignored, in their order.
std::vector<IgnoredSetting> ReadSettings(std::string_view firstLine, SimSettings& settings);
