// The suite's rules for plain text, the same in every program: only the
// letters a to z have an upper case (the accented letters of code page 437
// stay as they are, as they did on DOS), a digit is one of 0 to 9, and a
// value in a field of fixed width stands right-aligned with blanks before
// it (one wider than its field is written whole); a field's width counts
// characters (platform/characters.h), not bytes.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/characters.h"

constexpr char UpperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr std::uint8_t UpperCaseAscii(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One digit or more, and nothing else.
constexpr bool AllDigits(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

inline std::string RightAligned(std::string_view text, int width) {
  std::string field;
  const auto characters = static_cast<int>(CharacterCount(text));
  if (characters < width) field.assign(static_cast<std::size_t>(width - characters), ' ');
  field += text;
  return field;
}

inline std::string RightAligned(std::int64_t value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return RightAligned(std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}
