#include "sim/settings.h"

#include <string>

#include "common/arithmetic.h"
#include "platform/dos_names.h"
#include "sim/command_text.h"

namespace {

constexpr std::string_view kSettingNames[] = {"ITEMS", "RETENTION", "LOG", "ACCURACY", "SEED",
                                              "VARIATION"};
constexpr std::string_view kLogWords[] = {"SHORT", "LONG", "VOCABULARIES", "ITEMS", "ALL"};

bool WholeIn(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return ParseWhole(text, value) && value >= low && value <= high;
}

// "81%": a decimal number followed by a percent sign, within [low, high].
bool PercentIn(std::string_view text, double low, double high, double& value) {
  if (text.empty() || text.back() != '%') return false;
  return ParseDecimal(text.substr(0, text.size() - 1), value) && value >= low && value <= high;
}

void ApplyLogMode(std::string_view value, SimSettings& settings) {
  bool known = value.size() == 1;
  for (std::string_view word : kLogWords) known = known || value == word;
  if (!known) return;
  switch (value[0]) {
    case 'S': settings.logMode = LogMode::kShort; break;
    case 'L': settings.logMode = LogMode::kLong; break;
    case 'V': settings.logMode = LogMode::kVocabularies; break;
    case 'I': settings.logMode = LogMode::kItems; break;
    case 'A': settings.logMode = LogMode::kAll; break;
    default: break;  // any other single character changes nothing
  }
}

void ApplySetting(char key, std::string_view value, SimSettings& settings) {
  std::int64_t whole = 0;
  double decimal = 0;
  switch (key) {
    case 'I':
      if (WholeIn(value, 10, 2000, whole)) settings.items = static_cast<std::uint16_t>(whole);
      break;
    case 'R':
      if (WholeIn(value, 1, 1000, whole)) {
        settings.retention = static_cast<std::int16_t>(whole);
      } else if (PercentIn(value, 0.1, 100, decimal)) {
        settings.retention = CheckedInt16(RoundHalfAway(decimal * 10));
      }
      break;
    case 'V':
      if (WholeIn(value, 0, 1000, whole)) {
        settings.variation = static_cast<double>(whole) / 1000;
      } else if (PercentIn(value, 0, 100, decimal)) {
        settings.variation = decimal / 100;
      }
      break;
    case 'A':
      if (WholeIn(value, 2, 50000, whole)) settings.accuracy = static_cast<std::uint16_t>(whole);
      break;
    case 'S':
      // Any whole number that fits in 32 bits, signed or not, taken as 32 bits
      // two's complement: SEED=-1 and SEED=4294967295 are both FFFFFFFFh.
      if (WholeIn(value, INT32_MIN, UINT32_MAX, whole)) {
        settings.seed = static_cast<std::uint32_t>(whole);
      }
      break;
    case 'L':
      ApplyLogMode(value, settings);
      break;
    default:
      break;
  }
}

}  // namespace

void ReadSettings(std::string_view firstLine, SimSettings& settings) {
  std::string_view line = TrimLeadingBlanks(TrimTrailing(firstLine));
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::string word = UpperCaseDos(NextWord(line, pos));
    std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    if (equals > 1) {
      std::string_view name = std::string_view(word).substr(0, equals);
      bool known = false;
      for (std::string_view setting : kSettingNames) known = known || name == setting;
      if (!known) continue;  // a shortened name such as ITEM=300
    }
    std::string_view value = std::string_view(word).substr(equals + 1);
    if (value.empty()) continue;
    ApplySetting(word[0], value, settings);
  }
}
