// The exact numbers of neighbour-joining: GMP fractions, and whole numbers
// of 2^-64ths in 128 bits (Fixed), as fast as doubles while they hold the
// values. Every value of a joining is a distance (a whole number) or a half
// of a sum of values, so Fixed holds it exactly unless a join nests more
// than 64 halvings below it, which Half reports.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <cmath>

// A value of the joining as a whole number of 2^-64ths in 128 bits. The
// distances are below 2^15 and the values a joining makes from them stay
// near them (the fast layer checks its largest against 10^12, under 2^40);
// R and Q, sums of up to 10^4 such values, stay below 2^54: with 64 binary
// places below 2^118, inside the 2^127 that 128 bits hold. Only the halving
// of a join can lose a digit, which Half records.
struct Fixed {
  __int128 v = 0;
  Fixed() = default;
  Fixed(int whole) : v(static_cast<__int128>(whole) << 64) {}  // NOLINT: as a number converts
  static Fixed Of(__int128 raw) {
    Fixed f;
    f.v = raw;
    return f;
  }
  friend Fixed operator+(Fixed a, Fixed b) { return Of(a.v + b.v); }
  friend Fixed operator-(Fixed a, Fixed b) { return Of(a.v - b.v); }
  friend Fixed operator*(Fixed a, int k) { return Of(a.v * k); }
  friend Fixed operator*(int k, Fixed a) { return Of(a.v * k); }
  Fixed& operator+=(Fixed b) {
    v += b.v;
    return *this;
  }
  friend bool operator<(Fixed a, Fixed b) { return a.v < b.v; }
  friend bool operator==(Fixed a, Fixed b) { return a.v == b.v; }
  double get_d() const { return std::ldexp(static_cast<double>(v), -64); }  // NOLINT: as mpq_class
  // The exact fraction, for the lengths.
  mpq_class Fraction() const {
    const bool negative = v < 0;
    const auto magnitude = static_cast<unsigned __int128>(negative ? -v : v);
    mpz_class number(static_cast<unsigned long>(magnitude >> 64));  // NOLINT: GMP's own type
    number <<= 64;
    number += static_cast<unsigned long>(magnitude & ~std::uint64_t{0});  // NOLINT
    if (negative) number = -number;
    mpq_class fraction(number);
    fraction /= mpz_class(1) << 64;  // NOLINT
    return fraction;
  }
};

// Halves a sum of values of a join: exact for fractions; for Fixed, `lost`
// is set when the sum is odd in its last digit.
inline double Half(double sum, bool&) { return sum / 2; }
inline mpq_class Half(const mpq_class& sum, bool&) { return sum / 2; }
inline Fixed Half(Fixed sum, bool& lost) {
  if ((sum.v & 1) != 0) lost = true;
  return Fixed::Of(sum.v / 2);
}
inline mpq_class FractionOf(const mpq_class& value) { return value; }
inline mpq_class FractionOf(Fixed value) { return value.Fraction(); }

