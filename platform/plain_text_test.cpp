/*
 * Runs tables of cases through the text helpers, picking values on both sides of each boundary.
 */
#include "platform/plain_text.h"

#include <gtest/gtest.h>

TEST(UpperCaseAscii, OnlyTheLettersAToZ) {
  struct Case {
    char c;
    char upper;
  };
  const Case cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'m', 'M'},
      {'A', 'A'}, {'Z', 'Z'},
      {'`', '`'}, {'{', '{'},           // the neighbours of a and z
      {'@', '@'}, {'[', '['},           // and of A and Z
      {'1', '1'}, {' ', ' '},
      {'\x84', '\x84'}, {'\x81', '\x81'},  // code page 437's a and u with diaeresis stay
  };
  for (const Case& c : cases) {
    // The trace gives the character's number, since a byte such as 0x84 may not print.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
    EXPECT_EQ(UpperCaseAscii(c.c), c.upper);
    EXPECT_EQ(UpperCaseAscii(static_cast<std::uint8_t>(c.c)), static_cast<std::uint8_t>(c.upper));
  }
}

TEST(IsDigit, ZeroToNine) {
  for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(IsDigit(c)) << c;
  // '/' and ':' stand just before 0 and just after 9; 0xB0 is '0' with its top bit set.
  for (char c : {'/', ':', 'O', 'l', ' ', '\xB0'}) EXPECT_FALSE(IsDigit(c)) << c;
}

TEST(RightAligned, BlanksBeforeALongerValueWhole) {
  struct Case {
    std::int64_t value;
    int width;
    const char* field;
  };
  const Case cases[] = {
      {5, 4, "   5"},    {100, 4, " 100"},   {-14, 6, "   -14"},
      {9999, 4, "9999"},  {12345, 4, "12345"},  // wider than its field: whole
      {0, 0, "0"},        {2147418000, 8, "2147418000"},
  };
  // The sign counts toward the width: -14 has three characters, so a field of 6 gets three blanks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RightAligned(c.value, c.width), c.field);
  }
  EXPECT_EQ(RightAligned("PRESENT", 8), " PRESENT");
  EXPECT_EQ(RightAligned("1200", 5), " 1200");
  EXPECT_EQ(RightAligned("longer", 3), "longer");
  // An empty text leaves a field of blanks alone.
  EXPECT_EQ(RightAligned("", 2), "  ");
}
