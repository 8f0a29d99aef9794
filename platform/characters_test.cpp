#include "platform/characters.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <random>

#include "platform/plain_text.h"

#include <vector>

TEST(DecodeAt, ValidSequencesAndWhatIsNotUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a", U'a', 1},
      {"two bytes", "\xC3\xA9", 0xE9, 2},
      {"three bytes", "\xE2\x95\x94", 0x2554, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"the lowest of two bytes", "\xC2\x80", 0x80, 2},
      {"the highest of two bytes", "\xDF\xBF", 0x7FF, 2},
      {"the lowest of three bytes", "\xE0\xA0\x80", 0x800, 3},
      {"the highest of three bytes", "\xEF\xBF\xBF", 0xFFFF, 3},
      {"the lowest of four bytes", "\xF0\x90\x80\x80", 0x10000, 4},
      {"the highest of four bytes", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"a lone continuation byte", "\x80", 0xFFFD, 1},
      {"a code page 437 byte", "\x82t", 0xFFFD, 1},
      {"a sequence cut short by the end", "\xC3", 0xFFFD, 1},
      {"a sequence cut short by ASCII", "\xE2\x95" "a", 0xFFFD, 1},
      {"an overlong slash", "\xC0\xAF", 0xFFFD, 1},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0xFFFD, 1},
      {"a surrogate", "\xED\xA0\x80", 0xFFFD, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t length = 0;
    EXPECT_EQ(DecodeAt(c.bytes, 0, length), c.codePoint);
    EXPECT_EQ(length, c.length);
  }
}

TEST(AppendUtf8, EveryLengthOfSequence) {
  std::string out;
  // The braces give all four values the type char32_t, which the list needs to be deduced. They go
  // into one string, so the test also shows that earlier content is kept.
  for (char32_t c : {U'a', char32_t{0xE9}, char32_t{0x2554}, char32_t{0x1F600}}) AppendUtf8(c, out);
  EXPECT_EQ(out, "a\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

TEST(IsCombiningMark, NonSpacingAndEnclosingMarksOnly) {
  EXPECT_TRUE(IsCombiningMark(0x0303));   // combining tilde (Mn)
  EXPECT_TRUE(IsCombiningMark(0x032A));   // combining bridge below, the dental of t̪ (Mn)
  EXPECT_TRUE(IsCombiningMark(0x20DD));   // combining enclosing circle (Me)
  // The one refused value here that gets as far as the category lookup; the three below lie under
  // U+0300 and are turned away by the range test.
  EXPECT_FALSE(IsCombiningMark(0x0903));  // Devanagari visarga, a spacing mark (Mc)
  EXPECT_FALSE(IsCombiningMark(0x02B0));  // modifier letter small h, a letter of its own (Lm)
  EXPECT_FALSE(IsCombiningMark(U'~'));
  EXPECT_FALSE(IsCombiningMark(0x0254));  // open o
}

TEST(Characters, ACodePointWithTheMarksThatFollowIt) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> characters;
  };
  // Only "pata" takes the ASCII shortcut of CharacterCount; the other rows walk the text. A mark
  // at the very start is a character itself, and an invalid byte can carry a mark like any letter.
  const Case cases[] = {
      {"ASCII", "pata", {"p", "a", "t", "a"}},
      {"open o with a tilde", "\xC9\x94\xCC\x83k", {"\xC9\x94\xCC\x83", "k"}},
      {"t with the dental bridge", "t\xCC\xAA" "a", {"t\xCC\xAA", "a"}},
      {"two marks on one letter", "e\xCC\xA3\xCC\x82x", {"e\xCC\xA3\xCC\x82", "x"}},
      {"a precomposed letter", "\xC3\xA9t\xC3\xA9", {"\xC3\xA9", "t", "\xC3\xA9"}},
      {"a mark that follows nothing", "\xCC\x83" "a", {"\xCC\x83", "a"}},
      {"an invalid byte alone", "a\x82\xCC\x83", {"a", "\x82\xCC\x83"}},
      {"a blank carries a mark too", "a \xCC\x83", {"a", " \xCC\x83"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    // The visitor gets views into c.text; they are copied into strings for the comparison.
    ForEachCharacter(c.text, [&](std::string_view character) { seen.emplace_back(character); });
    EXPECT_EQ(seen, c.characters);
    EXPECT_EQ(CharacterCount(c.text), c.characters.size());
  }
}

TEST(Characters, CutsNeverSplitALetterFromItsMarks) {
  const std::string nineteen(19, 'x');
  // The 20th character is e with an acute accent written as two code points.
  const std::string name = nineteen + "e\xCC\x81" + "nd";
  EXPECT_EQ(FirstCharacters(name, 20), nineteen + "e\xCC\x81");
  EXPECT_EQ(FirstCharacters(name, 19), nineteen);
  EXPECT_EQ(FirstCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  // 19 bytes of x, one of e and two of the accent: character 20 begins at byte 22.
  EXPECT_EQ(CharacterOffset(name, 20), nineteen.size() + 3);
  EXPECT_EQ(CharacterOffset("ab", 3), 2u);
}

TEST(Characters, RightAlignmentCountsCharacters) {
  // Four bytes but one character, so a width of 3 leaves two blanks; counted in bytes there would
  // be none.
  EXPECT_EQ(RightAligned("\xC9\x94\xCC\x83", 3), "  \xC9\x94\xCC\x83");
  EXPECT_EQ(RightAligned("abcd", 3), "abcd");
}

TEST(ColumnsOf, WideAndZeroWidthCharacters) {
  EXPECT_EQ(ColumnsOf(U'a'), 1);
  EXPECT_EQ(ColumnsOf(0x00E9), 1);
  EXPECT_EQ(ColumnsOf(0x2554), 1);  // a box line
  EXPECT_EQ(ColumnsOf(0x4E2D), 2);  // a CJK ideograph
  EXPECT_EQ(ColumnsOf(0x0303), 0);
}

TEST(Nfc, ComposedAndDecomposedLettersBecomeOne) {
  struct Case {
    const char* name;
    std::string text;
    std::string composed;
  };
  const Case cases[] = {
      {"ASCII stays", "Ashes 12", "Ashes 12"},
      {"a and a diaeresis", "a\xCC\x88", "\xC3\xA4"},
      {"already composed", "\xC3\xA4", "\xC3\xA4"},
      {"a mark with no composed form stays", "\xC9\x94\xCC\x83", "\xC9\x94\xCC\x83"},
      {"marks in canonical order", "e\xCC\x81\xCC\xA3", "\xE1\xBA\xB9\xCC\x81"},
      {"the same, written the other way", "e\xCC\xA3\xCC\x81", "\xE1\xBA\xB9\xCC\x81"},
      {"bytes that are not UTF-8 stay", "a\x82" "b", "a\x82" "b"},
      {"line by line", "\xC3\xA9\r\na\xCC\x88\nx\n\xC9\x94\xCC\x83", "\xC3\xA9\r\n\xC3\xA4\nx\n\xC9\x94\xCC\x83"},
      {"a line end composes with nothing", "a\n\xCC\x88", "a\n\xCC\x88"},
      {"Hangul jamo", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Nfc(c.text), c.composed);
  }
}

// Nfc composes a line in pieces, each from one code point below U+0300 to
// the next; held against utf8proc composing each line whole, on lines drawn
// at random from letters, marks of every combining class, letters that
// decompose, compose or are kept from composing, Hangul jamo, and bytes
// that are no part of UTF-8.
TEST(Nfc, InPiecesAsOnWholeLines) {
  const std::vector<std::string> pool = {
      "a", "e", "o", "A", "u", " ", "\r\n", "\n", "-",
      "\xC3\xA4",                                      // \u00E4
      "\xC3\xB8",                                      // \u00F8
      "\xC9\x94",                                      // \u0254
      "\xCA\xB7",                                      // \u02B7, a modifier letter
      "\xCC\x80", "\xCC\x81", "\xCC\x88", "\xCC\x83",  // \u0300 \u0301 \u0308 \u0303
      "\xCC\xA3", "\xCC\xA5", "\xCC\xAA", "\xCC\xA7",  // \u0323 \u0325 \u032A \u0327
      "\xCD\x85",                                      // \u0345, class 240
      "\xCD\x80", "\xCD\x84",                          // \u0340 \u0344, never composed
      "\xCE\xB1", "\xCF\x89", "\xCE\xB2",              // \u03B1 \u03C9 \u03B2
      "\xE0\xA4\x95", "\xE0\xA4\xBC", "\xE0\xA5\x98",  // \u0915 \u093C \u0958
      "\xE1\x84\x80", "\xE1\x85\xA1", "\xE1\x86\xA8",  // Hangul L, V, T
      "\xEA\xB0\x80",                                 // \uAC00
      "\xE2\x84\xAB",                                 // \u212B, the angstrom sign
      "\xE1\xBA\xB9",                                 // \u1EB9
      "\xC3",                                           // a lead byte alone, or before another
      "\x82",
  };
  const auto whole = [](std::string_view line) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(line.data()), static_cast<utf8proc_ssize_t>(line.size()),
                     &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) return std::string(line);
    std::string result(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
    std::free(mapped);
    return result;
  };
  std::mt19937 random(1993);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(random() % 40);
    for (int k = 0; k < pieces; ++k) {
      // The bytes that are no UTF-8 only now and then, so that most lines are.
      std::size_t pick = random() % pool.size();
      if (pick + 2 >= pool.size() && random() % 8 != 0) pick = 0;
      text += pool[pick];
    }
    std::string expected;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
      expected += whole(std::string_view(text).substr(at, end - at));
      at = end;
    }
    ASSERT_EQ(Nfc(text), expected) << text;
  }
}

TEST(NfcFolded, LetterCaseAndCompositionDoNotCount) {
  EXPECT_EQ(NfcFolded("Ashes"), NfcFolded("ashes"));
  EXPECT_EQ(NfcFolded("ASHES"), "ashes");
  EXPECT_EQ(NfcFolded("\xC3\x84pfel"), NfcFolded("a\xCC\x88pfel"));  // Äpfel, äpfel
  EXPECT_NE(NfcFolded("ashes"), NfcFolded("ash"));
}
