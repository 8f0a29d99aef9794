/*
 * Turns the first line of a command file into changes to a SimSettings. ReadSettings walks the
 * line word by word, upper-cases each one, splits it at its first "=" and checks the name, then
 * hands the value to ApplySetting with the first letter as key. ApplySetting parses and
 * range-checks before it stores, so a refused value leaves what an earlier word or the caller had
 * put there. A reason travels back as a string, and ReadSettings pairs it with the word as typed.
 */
#include "sim/settings.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "common/study_size.h"
#include "platform/dos_names.h"
#include "sim/command_text.h"

namespace {

// The first letters all differ, which lets ReadSettings pass only word[0] on as the key. A new
// name needs a letter of its own, in IsKey and in ApplySetting too.
constexpr std::string_view kSettingNames[] = {"ITEMS", "RETENTION", "LOG", "ACCURACY", "SEED",
                                              "VARIATION"};
constexpr std::string_view kLogWords[] = {"SHORT", "LONG", "VOCABULARIES", "ITEMS", "ALL"};

// Use value only after a true answer, since the range is tested after the parse. The 64-bit type
// holds both ends of the SEED range, INT32_MIN and UINT32_MAX.
bool WholeIn(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return ParseWhole(text, value) && value >= low && value <= high;
}

// "81%": a decimal number followed by a percent sign, within [low, high].
bool PercentIn(std::string_view text, double low, double high, double& value) {
  // The sign is required: R=81.5 is neither a whole number nor a percentage, and is refused.
  if (text.empty() || text.back() != '%') return false;
  return ParseDecimal(text.substr(0, text.size() - 1), value) && value >= low && value <= high;
}

constexpr std::string_view kNoName = "no name before \"=\"";
constexpr std::string_view kNoSuchSetting = "no setting is named {}";
constexpr std::string_view kNoValue = "no value after \"=\"";
constexpr std::string_view kItemsTake = "ITEMS takes a whole number from {} to {}";
constexpr std::string_view kRetentionTakes = "RETENTION takes 1 to 1000, or 0.1% to 100%";
constexpr std::string_view kVariationTakes = "VARIATION takes 0 to 1000, or 0% to 100%";
constexpr std::string_view kAccuracyTakes = "ACCURACY takes a whole number from 2 to 50000";
constexpr std::string_view kSeedTakes = "SEED takes a whole number of 32 bits";
constexpr std::string_view kLogTakes = "LOG takes SHORT, LONG, VOCABULARIES, ITEMS or ALL";

bool ApplyLogMode(std::string_view value, SimSettings& settings) {
  // Lets any single character through for now; the switch below turns away those that start no
  // word.
  bool known = value.size() == 1;
  for (std::string_view word : kLogWords) known = known || value == word;
  if (!known) return false;
  switch (value[0]) {
    case 'S': settings.logMode = LogMode::kShort; return true;
    case 'L': settings.logMode = LogMode::kLong; return true;
    case 'V': settings.logMode = LogMode::kVocabularies; return true;
    case 'I': settings.logMode = LogMode::kItems; return true;
    case 'A': settings.logMode = LogMode::kAll; return true;
    default: return false;  // any other single character changes nothing
  }
}

// Applies the value to the key's setting; answers why it did not, or
// nothing when it did.
std::optional<std::string> ApplySetting(char key, std::string_view value, SimSettings& settings) {
  std::int64_t whole = 0;
  double decimal = 0;
  switch (key) {
    case 'I':
      if (!WholeIn(value, kFewestItems, kMostItems, whole)) {
        return fmt::format(kItemsTake, kFewestItems, kMostItems);
      }
      settings.items = static_cast<std::uint16_t>(whole);
      return std::nullopt;
    case 'R':
      // The plain form counts thousandths and the percent form hundredths, so 810 and 81% both
      // store 810.
      if (WholeIn(value, 1, 1000, whole)) {
        settings.retention = static_cast<std::int16_t>(whole);
      } else if (PercentIn(value, 0.1, 100, decimal)) {
        // 80.25% gives 802.5 and is stored as 803. The limits 0.1 and 100 become 1 and 1000, which
        // fit 16 bits.
        settings.retention = CheckedInt16(RoundHalfAway(decimal * 10));
      } else {
        return std::string(kRetentionTakes);
      }
      return std::nullopt;
    case 'V':
      if (WholeIn(value, 0, 1000, whole)) {
        // Both forms end as a fraction: 50 is 50 / 1000 and 5% is 5 / 100, each 0.05.
        settings.variation = static_cast<double>(whole) / 1000;
      } else if (PercentIn(value, 0, 100, decimal)) {
        settings.variation = decimal / 100;
      } else {
        return std::string(kVariationTakes);
      }
      return std::nullopt;
    case 'A':
      if (!WholeIn(value, 2, 50000, whole)) return std::string(kAccuracyTakes);
      settings.accuracy = static_cast<std::uint16_t>(whole);
      return std::nullopt;
    case 'S':
      // Any whole number that fits in 32 bits, signed or not, taken as 32 bits
      // two's complement: SEED=-1 and SEED=4294967295 are both FFFFFFFFh.
      if (!WholeIn(value, INT32_MIN, UINT32_MAX, whole)) return std::string(kSeedTakes);
      settings.seed = static_cast<std::uint32_t>(whole);
      return std::nullopt;
    case 'L':
      if (!ApplyLogMode(value, settings)) return std::string(kLogTakes);
      return std::nullopt;
    default:
      return std::nullopt;  // never called for another key
  }
}

// Must list the same letters as the cases of ApplySetting, whose default answers nothing and would
// pass for success.
bool IsKey(char key) {
  return key == 'I' || key == 'R' || key == 'V' || key == 'A' || key == 'S' || key == 'L';
}

}  // namespace

std::vector<IgnoredSetting> ReadSettings(std::string_view firstLine, SimSettings& settings) {
  std::vector<IgnoredSetting> ignored;
  std::string_view line = TrimLeadingBlanks(TrimTrailing(firstLine));
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::string typed(NextWord(line, pos));
    const std::string word = UpperCaseDos(typed);
    const std::size_t equals = word.find('=');
    // A word without "=" is no setting, but a title or a note: passed over.
    if (equals == std::string::npos) continue;
    if (equals == 0) {
      ignored.push_back({typed, std::string(kNoName)});
      continue;
    }
    // A view into word, as value is below: both are valid only within this turn of the loop.
    const std::string_view name = std::string_view(word).substr(0, equals);
    bool known = equals == 1 && IsKey(word[0]);
    for (std::string_view setting : kSettingNames) known = known || name == setting;
    if (!known) {  // a shortened name such as ITEM=300, or another letter
      ignored.push_back({typed, fmt::format(kNoSuchSetting, name)});
      continue;
    }
    const std::string_view value = std::string_view(word).substr(equals + 1);
    if (value.empty()) {
      ignored.push_back({typed, std::string(kNoValue)});
      continue;
    }
    if (std::optional<std::string> why = ApplySetting(word[0], value, settings)) {
      ignored.push_back({typed, std::move(*why)});
    }
  }
  return ignored;
}
