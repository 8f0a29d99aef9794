#include "common/item_lists.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

TEST(MarkKindOfKeywordLine, KeywordAtTheStartInAnyCase) {
  struct Case {
    const char* line;
    bool valid;
    MarkKind kind;
  };
  const Case cases[] = {
      {"characters (single letters)", true, MarkKind::kCharacters},
      {"Strings", true, MarkKind::kStrings},
      {"STRINGS", true, MarkKind::kStrings},
      {"WORDS", false, {}},
      {" STRINGS", false, {}},  // only the start of the line counts
      {"CHARACTER", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MarkKind kind{};
    EXPECT_EQ(MarkKindOfKeywordLine(c.line, kind), c.valid);
    if (c.valid) {
      EXPECT_EQ(kind, c.kind);
    }
  }
}

TEST(IsKeywordLine, KeywordAloneOrFollowedByABlank) {
  EXPECT_TRUE(IsKeywordLine("item", "item"));
  EXPECT_TRUE(IsKeywordLine("item a b c", "item"));
  EXPECT_TRUE(IsKeywordLine("list ", "list"));
  EXPECT_FALSE(IsKeywordLine("items a b", "item"));
  EXPECT_FALSE(IsKeywordLine("Item a b", "item"));
  EXPECT_FALSE(IsKeywordLine(" item a", "item"));
  EXPECT_FALSE(IsKeywordLine("ite", "item"));
  EXPECT_TRUE(IsPlainItemLine("item #12"));
  EXPECT_FALSE(IsPlainItemLine("item 12"));
}

TEST(WithoutComments, ParenthesesToTheNextClose) {
  struct Case {
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {"a b (x y) c", "a b  c"},
      {"a(x)b", "ab"},            // no separator is left where the comment was
      {"(a)(b)c", "c"},
      {"a (unclosed b c", "a "},  // the rest of the line
      {"a ) b", "a ) b"},         // a lone ")" is an ordinary character
      {"a ((b) c)", "a  c)"},     // comments do not nest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WithoutComments(c.text), c.kept);
  }
}

TEST(Marks, CharactersFromAnItemLine) {
  // "item a b (comment) c -": after the keyword, the marks a, b, c and "-".
  std::string marks;
  AppendCharacterMarks(WithoutComments(std::string_view("item a b (not a mark) c -").substr(4)),
                       marks);
  EXPECT_EQ(marks, "abc-");
  // TABs, the character 0 and the no-break blank (FFh of code page 437)
  // separate; every other character is a mark.
  marks.clear();
  EXPECT_EQ(AppendCharacterMarks(std::string("A\ta\0\xC2\xA0*\x01", 8), marks), 4);
  EXPECT_EQ(marks, std::string("Aa*\x01"));
  // A letter of several bytes is one mark, and so is a letter with its
  // combining marks: "item ä ä ö" marks three lists, ɔ̃ and ɔ are two groups.
  marks.clear();
  EXPECT_EQ(AppendCharacterMarks(" \xC3\xA4 \xC3\xA4 \xC3\xB6", marks), 3);
  EXPECT_EQ(marks, "\xC3\xA4\xC3\xA4\xC3\xB6");
  marks.clear();
  EXPECT_EQ(AppendCharacterMarks("\xC9\x94\xCC\x83 \xC9\x94 t\xCC\xAA", marks), 3);
  // A combining mark with no letter before it stays a mark of its own.
  marks.clear();
  EXPECT_EQ(AppendCharacterMarks("a", marks) + AppendCharacterMarks("\xCC\x83" "b", marks), 3);
  EXPECT_EQ(marks, "a\xE2\x97\x8C\xCC\x83" "b");
}

TEST(Marks, StringsAreWordsCutTo30) {
  std::vector<std::string> words;
  AppendStringMarks("  hand\thand  foot *", words);
  EXPECT_EQ(words, (std::vector<std::string>{"hand", "hand", "foot", "*"}));
  words.clear();
  std::string longWord(40, 'x');
  AppendStringMarks(longWord + " y", words);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], std::string(30, 'x'));
  // Cut to 30 characters, not bytes, and never between a letter and its mark.
  words.clear();
  const std::string ipa = std::string(29, 'x') + "\xC9\x94\xCC\x83" + "k";
  AppendStringMarks(ipa, words);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0], std::string(29, 'x') + "\xC9\x94\xCC\x83");
  EXPECT_EQ(WithSingleSeparators(" a \t b\t"), " a b ");
}

TEST(Marks, WhichMeanAForm) {
  EXPECT_FALSE(HasCharacterForm("*"));
  EXPECT_FALSE(HasCharacterForm(" "));
  EXPECT_FALSE(HasCharacterForm("\t"));
  EXPECT_TRUE(HasCharacterForm("-"));
  EXPECT_TRUE(HasCharacterForm("a"));
  EXPECT_TRUE(HasCharacterForm("\xC3\xA4"));
  EXPECT_FALSE(HasStringForm("*"));
  EXPECT_TRUE(HasStringForm("*a"));
  EXPECT_TRUE(HasStringForm("-"));
}

TEST(ReadNamesFileLines, OneNameALineCutTo20) {
  ScratchDir scratch;
  WriteBytes("DATA.NAM", "English\r\nA name longer than twenty characters\r\n\r\nDutch");
  NamesFileLines names = ReadNamesFileLines("DATA.NAM", 10);
  const std::vector<std::string>& lines = names.lines;
  ASSERT_EQ(lines.size(), 4u);  // the empty line is a name as well
  EXPECT_EQ(ListNameOfLine(lines[1]), "A name longer than t");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Dutch");
  EXPECT_EQ(names.encoding, TextEncoding::kAscii);
  EXPECT_EQ(ReadNamesFileLines("DATA.NAM", 2).lines.size(), 2u);
  // Twenty characters of a name in UTF-8, a letter of two bytes counting one.
  WriteBytes("U.NAM", "\xC3\x89" "douard de la Rivi\xC3\xA8re-sur-Mer\r\n");
  names = ReadNamesFileLines("U.NAM", 10);
  EXPECT_EQ(names.encoding, TextEncoding::kUtf8);
  EXPECT_EQ(ListNameOfLine(names.lines[0]), "\xC3\x89" "douard de la Rivi\xC3\xA8r");
}
