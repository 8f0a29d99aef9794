#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The code page as published, one row of 16 bytes a line, written down apart
// from the code's own table: 20h .. FFh as Python's cp437 codec gives them,
// 01h .. 1Fh and 7Fh as the screen draws them. 00h is a blank on the screen,
// and FFh the no-break space.
constexpr std::string_view kRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",        // 00h .. 0Fh
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",        // 10h .. 1Fh
    " !\"#$%&'()*+,-./",       // 20h .. 2Fh
    "0123456789:;<=>?",        // 30h .. 3Fh
    "@ABCDEFGHIJKLMNO",        // 40h .. 4Fh
    "PQRSTUVWXYZ[\\]^_",       // 50h .. 5Fh
    "`abcdefghijklmno",        // 60h .. 6Fh
    "pqrstuvwxyz{|}~⌂",        // 70h .. 7Fh
    "ÇüéâäàåçêëèïîìÄÅ",        // 80h .. 8Fh
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",        // 90h .. 9Fh
    "áíóúñÑªº¿⌐¬½¼¡«»",        // A0h .. AFh
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",        // B0h .. BFh
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",        // C0h .. CFh
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",        // D0h .. DFh
    "αßΓπΣσµτΦΘΩδ∞φε∩",        // E0h .. EFh
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // F0h .. FFh
};

// The 256 glyphs in UTF-8, byte 00h first.
std::vector<std::string> Glyphs() {
  std::vector<std::string> glyphs;
  for (std::string_view row : kRows) {
    for (char c : row) {
      const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
      if (continues) {
        glyphs.back() += c;
      } else {
        glyphs.emplace_back(1, c);
      }
    }
  }
  return glyphs;
}

char32_t CodePoint(const std::string& utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() == 1) return lead;
  char32_t c = utf8.size() == 2 ? lead & 0x1F : lead & 0x0F;
  for (std::size_t i = 1; i < utf8.size(); ++i) {
    c = c << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  }
  return c;
}

TEST(Cp437, EveryByteHasThePublishedGlyph) {
  const std::vector<std::string> glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 256u);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    std::string utf8;
    AppendCp437AsUtf8(static_cast<std::uint8_t>(byte), utf8);
    EXPECT_EQ(utf8, glyphs[byte]);
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), CodePoint(glyphs[byte]));
  }
}

// The printable characters; the glyphs of the control codes are only drawn.
TEST(Cp437, TypedCharactersComeBackAsTheirBytes) {
  const std::vector<std::string> glyphs = Glyphs();
  for (int byte = 0x20; byte < 256; ++byte) {
    if (byte == 0x7F) continue;
    SCOPED_TRACE(byte);
    EXPECT_EQ(Cp437FromUnicode(CodePoint(glyphs[byte])), byte);
  }
  EXPECT_EQ(Cp437FromUnicode(U'\u03B2'), -1);  // β: the code page has ß (E1h) only
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);  // €
}

}  // namespace
