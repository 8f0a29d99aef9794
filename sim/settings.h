// The settings of a simulation: the first line of the command file, a row of
// keyword settings such as ITEMS=100 RETENTION=80% LOG=LONG SEED=7.
//
// Each word is upper-cased and read as KEY=VALUE, where the key is a single
// letter (I=100) or one of the full names ITEMS, RETENTION, LOG, ACCURACY,
// SEED, VARIATION. A word of any other form, an unknown name, an empty value
// and a value out of range are ignored without a message: the setting keeps
// its value. A setting given twice takes the later value.
#pragma once

#include <cstdint>
#include <string_view>

// How much the log shows and which word lists a run saves.
enum class LogMode { kShort, kLong, kVocabularies, kItems, kAll };

struct SimSettings {
  std::uint16_t items = 200;      // 10 .. 2000 meanings in every vocabulary
  std::int16_t retention = 810;   // 1 .. 1000: thousandths kept per 1000 years
  double variation = 0;           // 0 .. 1: spread of the rate between items
  std::uint16_t accuracy = 5000;  // 2 .. 50000 distinct word forms
  LogMode logMode = LogMode::kShort;
  std::uint32_t seed = 0;         // the random generator's state; the clock's unless SEED= is given
};

// Applies the settings of the command file's first line to `settings`,
// which holds the defaults (and the clock's seed) beforehand.
void ReadSettings(std::string_view firstLine, SimSettings& settings);
