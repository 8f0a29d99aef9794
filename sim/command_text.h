// The small pieces of text handling that every section of a simulation
// command file shares: trimming lines, taking words, and the two kinds of
// number a user writes there (whole numbers, and decimal numbers that may
// carry a fraction and an exponent, as in 81% or 8.1E1%).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Removes trailing blanks and control characters (every byte up to 32).
std::string_view TrimTrailing(std::string_view text);
// Removes leading blanks.
std::string_view TrimLeadingBlanks(std::string_view text);

// The word that starts at `pos` (words run up to the next blank); `pos` moves
// past the word and the blanks after it. At the end of the text: "".
std::string_view NextWord(std::string_view text, std::size_t& pos);

// An optional sign and decimal digits. Beyond 2^40 the value is taken as 2^40,
// far beyond every range the command file knows, so a huge figure is a whole
// number that is out of range rather than a malformed one.
bool ParseWhole(std::string_view text, std::int64_t& value);

// An optional sign, digits, an optional fraction (a point and digits) and an
// optional exponent (E, an optional sign, digits). Letter case of the E does
// not matter. Answers false for anything else and for a value too large for
// a double.
bool ParseDecimal(std::string_view text, double& value);
