/*
 * Checks how bytes are judged as ASCII, code page 437 or UTF-8, how two encodings combine, and how
 * text converts to the code page and back. Expected values are spelled as hex bytes, so the tests
 * do not depend on the encoding of this source file. The conversion tests lean on each other: the
 * round trip covers the characters the code page has, the last test those it lacks.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

TEST(EncodingOfBytes, UTF8OnlyWhenValidAndBeyondAscii) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding expected;
  };
  // The UTF-8 rows stand at the limits of each sequence length, and the code page 437 rows each
  // break one rule. C0 AF, for instance, would decode to 2Fh, a plain slash, which UTF-8 allows
  // only as a single byte. In the row with the long ASCII run the invalid byte comes last, so the
  // judgement has to reach the end.
  const Case cases[] = {
      {"empty", "", TextEncoding::kAscii},
      {"ASCII with control characters", "item #1\r\n\t*\x01\x7F", TextEncoding::kAscii},
      {"one two-byte letter", "caf\xC3\xA9\r\n", TextEncoding::kUtf8},
      {"IPA with a combining tilde", "p\xC9\x94\xCC\x83\r\n", TextEncoding::kUtf8},
      {"the replacement character itself", "\xEF\xBF\xBD", TextEncoding::kUtf8},
      {"U+0080, the lowest of two bytes", "a\xC2\x80", TextEncoding::kUtf8},
      {"U+07FF, the highest of two bytes", "a\xDF\xBF", TextEncoding::kUtf8},
      {"U+0800, the lowest of three bytes", "a\xE0\xA0\x80", TextEncoding::kUtf8},
      {"U+FFFF, the highest of three bytes", "a\xEF\xBF\xBF", TextEncoding::kUtf8},
      {"U+10000, the lowest of four bytes", "a\xF0\x90\x80\x80", TextEncoding::kUtf8},
      {"U+10FFFF, the highest of four bytes", "a\xF4\x8F\xBF\xBF", TextEncoding::kUtf8},
      {"a code page 437 letter", "caf\x82\r\n", TextEncoding::kCp437},
      {"UTF-8 but one invalid sequence", "caf\xC3\xA9 na\xC3" "ve", TextEncoding::kCp437},
      {"a sequence cut by the end", "caf\xC3\xA9\xC3", TextEncoding::kCp437},
      {"an invalid sequence after a long ASCII run",
       std::string(40, 'a') + "\xC3\xA9" + std::string(17, 'b') + "\xFF", TextEncoding::kCp437},
      {"an overlong form", "\xC0\xAF", TextEncoding::kCp437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodingOfBytes(c.bytes), c.expected);
  }
}

TEST(Gathered, UTF8AsSoonAsOneIs) {
  using E = TextEncoding;
  EXPECT_EQ(Gathered(E::kAscii, E::kAscii), E::kAscii);
  EXPECT_EQ(Gathered(E::kAscii, E::kCp437), E::kCp437);
  EXPECT_EQ(Gathered(E::kCp437, E::kAscii), E::kCp437);
  // UTF-8 wins over code page 437, which lacks many of its characters.
  EXPECT_EQ(Gathered(E::kCp437, E::kUtf8), E::kUtf8);
  EXPECT_EQ(Gathered(E::kUtf8, E::kAscii), E::kUtf8);
}

TEST(Cp437, TextAndBackAgainByteForByte) {
  EXPECT_EQ(Cp437ToText("\x82t\xE9"), "\xC3\xA9t\xCE\x98");        // é, t, Θ
  EXPECT_EQ(Cp437ToText("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // ╔═╗
  // Below 80h the bytes are ASCII, control characters included: a TAB stays a TAB.
  EXPECT_EQ(Cp437ToText(std::string("\x00\x01\t\x7F", 4)), std::string("\x00\x01\t\x7F", 4));
  std::string every;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  const std::string text = Cp437ToText(every);
  // The bytes include 1Ah, and everything beyond ASCII comes after it. So EncodingOfBytes must not
  // stop there; TextReader cuts the file at that byte before asking.
  EXPECT_EQ(EncodingOfBytes(text), TextEncoding::kUtf8);
  // Holds only if no two bytes turn into the same character.
  EXPECT_EQ(EncodedText(text, TextEncoding::kCp437), every);
  EXPECT_EQ(EncodedSize(text, TextEncoding::kCp437), 256u);
  EXPECT_TRUE(FitsCp437(text));
}

TEST(Cp437, CharactersTheCodePageLacks) {
  // The argument is a code point, not a byte: U+00E9 is é, at 82h, while the byte E9h stands for
  // Θ.
  EXPECT_EQ(Cp437FromUnicode(0xE9), 0x82);
  EXPECT_EQ(Cp437FromUnicode(0x03B1), 0xE0);  // α
  EXPECT_EQ(Cp437FromUnicode(U'A'), 0x41);
  EXPECT_EQ(Cp437FromUnicode(0x0141), -1);    // Ł
  // The literal is split before the d, which is a hex digit and would otherwise be read as part of
  // the escape \xB3.
  EXPECT_FALSE(FitsCp437("\xC5\x81\xC3\xB3" "d\xC5\xBA"));  // Łódź
  // The letter and its accent are not composed into é first, although é alone would fit.
  EXPECT_FALSE(FitsCp437("e\xCC\x81"));             // a combining accent
  EXPECT_TRUE(FitsCp437("\xC3\xA9t\xC3\xA9"));
  // Nothing is lost: what the code page lacks stays as it was.
  EXPECT_EQ(EncodedText("\xC5\x81\xC3\xA9", TextEncoding::kCp437), "\xC5\x81\x82");
  // Two bytes for the Ł that stays in UTF-8 and one for é.
  EXPECT_EQ(EncodedSize("\xC5\x81\xC3\xA9", TextEncoding::kCp437), 3u);
  EXPECT_EQ(EncodedText("\xC3\xA9", TextEncoding::kUtf8), "\xC3\xA9");
  EXPECT_EQ(EncodedSize("\xC3\xA9", TextEncoding::kUtf8), 2u);
}
