#include "common/arithmetic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::int16_t WrapInt16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

void NotSixteenBits(std::int32_t value) {
  std::fprintf(stderr, "internal error: %d does not fit 16 bits\n", value);
  std::abort();
}

void NotThirtyTwoBits(double value) {
  std::fprintf(stderr, "internal error: %g does not fit 32 bits\n", value);
  std::abort();
}

std::string OneDecimal(double value) {
  // The decimal expansion of a double is finite (at most 1074 digits after
  // the point) and glibc prints it exactly, so the digits decide the rounding.
  char exact[1500];
  std::snprintf(exact, sizeof exact, "%.1080f", std::fabs(value));
  std::string digits(exact);
  std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  int tenth = digits[dot + 1] - '0';
  bool roundUp = digits[dot + 2] >= '5';
  std::string number = whole + std::to_string(tenth);  // value times ten, truncated
  if (roundUp) {
    int i = static_cast<int>(number.size()) - 1;
    while (i >= 0 && number[static_cast<std::size_t>(i)] == '9') {
      number[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      number.insert(number.begin(), '1');
    } else {
      ++number[static_cast<std::size_t>(i)];
    }
  }
  std::string text = number.substr(0, number.size() - 1) + "." + number.substr(number.size() - 1);
  bool isZero = number.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !isZero) text.insert(text.begin(), '-');
  return text;
}
