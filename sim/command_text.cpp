/*
 * Cuts lines into words and turns words into numbers. The text functions return views into the
 * caller's text, which must outlive them. The two parsers must use up the whole text to succeed,
 * and they set `value` just before answering true, so a failed parse leaves it as it was.
 */
#include "sim/command_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

// Digits from `pos` on; answers how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos - start;
}

}  // namespace

std::string_view TrimTrailing(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(0, end);
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// A blank at `pos` itself gives an empty word and is skipped, so an empty word means the end of
// the text only when leading blanks were taken off first.
std::string_view NextWord(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && text[pos] != ' ') ++pos;
  std::string_view word = text.substr(start, pos - start);
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return word;
}

bool ParseWhole(std::string_view text, std::int64_t& value) {
  constexpr std::int64_t kFar = std::int64_t{1} << 40;
  bool negative = !text.empty() && text[0] == '-';
  std::size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (pos == text.size()) return false;
  // Capped at kFar after each digit, so the next step reaches about 1.1E13 at most and cannot
  // overflow, however many digits follow.
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    if (!IsDigit(text[pos])) return false;
    // Digits beyond that are still a whole number, far out of every range.
    magnitude = std::min(magnitude * 10 + (text[pos] - '0'), kFar);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ParseDecimal(std::string_view text, double& value) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  if (SkipDigits(text, pos) == 0) return false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (SkipDigits(text, pos) == 0) return false;
  }
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (SkipDigits(text, pos) == 0) return false;
  }
  if (pos != text.size()) return false;
  // strtod needs a terminated string, which a view need not be. The checks above run first because
  // strtod would also accept leading blanks, hexadecimal, "inf" and a number followed by other
  // text.
  std::string copy(text);
  double parsed = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}
