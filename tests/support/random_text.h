// Random text for the tests that feed the programs garbage or invented
// words: the same generator everywhere, seeded by each test, so that every
// run of a test sees the same text.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

// `length` characters drawn from `alphabet`, or bytes of every value when the
// alphabet is empty.
inline std::string RandomText(std::mt19937& random, std::size_t length,
                              std::string_view alphabet = {}) {
  std::string text;
  text.reserve(length);
  for (std::size_t k = 0; k < length; ++k) {
    text.push_back(alphabet.empty() ? static_cast<char>(random() % 256)
                                    : alphabet[random() % alphabet.size()]);
  }
  return text;
}
