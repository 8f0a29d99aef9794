#include "sim/tree.h"

#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace {

TEST(ParseTree, FillsTheLanguagesOfTheExampleFamily) {
  ScratchDir scratch;
  CheckedCommandFile checked = CheckCommandFile(kExampleCommandFile, 800);
  EXPECT_EQ(checked.errors, "");
  const Family& family = checked.family;
  ASSERT_EQ(family.languageCount, 4);
  EXPECT_EQ(family.separatorColumn, 10);
  EXPECT_EQ(family.nameWidth, 9);

  struct Expected {
    const char* name;
    std::vector<std::uint16_t> dates;
    std::vector<std::int16_t> rates;
    int parent;
    int splitMark;
  };
  const Expected expected[] = {
      {"Proto", {0, 1200, 2000}, {0, 800, 800}, 0, 0},
      {"English", {0, 1200}, {0, 700}, 1, 1},
      {"German", {0, 800, 2000}, {0, 800, 800}, 1, 2},  // the "|" above carries the join down
      {"Dutch", {0, 800}, {0, 800}, 3, 1},
  };
  for (int i = 1; i <= 4; ++i) {
    const LanguageRecord& language = family.Language(i);
    const Expected& e = expected[i - 1];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(language.name, e.name);
    EXPECT_EQ(language.dates, e.dates);
    EXPECT_EQ(language.rates, e.rates);
    EXPECT_EQ(language.markCount, static_cast<int>(e.dates.size()) - 1);
    EXPECT_EQ(language.parent, e.parent);
    EXPECT_EQ(language.splitMark, e.splitMark);
  }
  ASSERT_EQ(family.borrowings.size(), 1u);
}

TEST(ParseTree, NamesKeepTheBlanksOfALeftAlignedField) {
  ScratchDir scratch;
  CheckedCommandFile checked = CheckCommandFile(
      "Proto     -----1200:\n"
      "  English ---------'\n"
      "1000 Proto English 10%\n");
  EXPECT_EQ(checked.family.Language(1).name, "Proto    ");
  EXPECT_EQ(checked.family.Language(2).name, "English");
  EXPECT_EQ(FindLanguage(checked.family, "English"), 2);
  EXPECT_EQ(FindLanguage(checked.family, "Proto"), 0);  // so no command can name it
  EXPECT_EQ(checked.errors, "Error: 1000 Proto English 10%\n   Proto does not exist\n");
}

TEST(ParseTree, ReportsBranchErrorsUnderTheFailingCharacter) {
  struct Case {
    const char* tree;
    const char* report;
  };
  const Case cases[] = {
      {"    Proto --500:--300:\n",
       "\n    Proto --500:--300:\n                     ^\n"
       "   Error: date should be earlier than 500 BP\n"},
      {"    Proto --0:\n",
       "\n    Proto --0:\n            ^\n   Error: figure is outside allowable range (1 to 32767)\n"},
      {"    Proto --05:\n",
       "\n    Proto --05:\n            ^\n   Error: figure is outside allowable range (1 to 32767)\n"},
      {"    Proto --32768:\n",
       "\n    Proto --32768:\n                ^\n"
       "   Error: figure is outside allowable range (1 to 32767)\n"},
      {"    Proto -700-800-1200:\n",
       "\n    Proto -700-800-1200:\n                  ^\n   Error: duplicate retention rate\n"},
      {"    Proto -1200-2000:\n",
       "\n    Proto -1200-2000:\n               ^\n"
       "   Error: retention rates must be from 1 to 1000\n"},
      {"    Proto ---:--1200:\n",
       "\n    Proto ---:--1200:\n             ^\n   Error: no date of split\n"},
      {"    Proto --x1200:\n",
       "\n    Proto --x1200:\n            ^\n   Error:  ill-formed branch\n"},
      {"    Proto -----1200:\n  English --- -----'\n",  // a blank only after a blank, "|" or "'"
       "\n  English --- -----'\n             ^\n   Error:  ill-formed branch\n"},
      // Without a join a language would never get a vocabulary; the end of
      // the line above is not continued either.
      {"    Proto -----1200:\n  English -----'\n",
       "\n  English -----'\n               ^\n   Error: branch does not join any line above\n"
       "\n    Proto -----1200:\n  English -----'    \n               ^   ^\n"
       "   Error in branch joins\n"},
      {"    Proto -----1200:\n  English -------1200:\n",
       "\n  English -------1200:\n                     ^\n"
       "   Error: branch does not join any line above\n"
       "\n    Proto -----1200:  \n  English -------1200:\n                   ^\n"
       "   Error in branch joins\n"},
      // A split no older than the line's own mark would run its history backwards.
      {"    Proto -----1200:\n  English -1500:---'\n",
       "\n  English -1500:---'\n                   ^\n   Error: date should be earlier than 1500 BP\n"},
      {"    Proto -----1200:\n English-----------'\n",  // no blank at the separator column
       "Tree branch ends are misaligned\n"},
      // The join is the first "'" or "|": one column short of the mark, it
      // meets nothing, and the "|" under the 2000 does not join A after all.
      {"Root -----1000:-----2000:\n"
       "   A --------'          |\n"
       "   B -------------------'\n",
       "\n   A --------'          |\n             ^\n"
       "   Error: branch does not join any line above\n"},
      // German's error leaves its mark unrecorded; the lines that join it
      // are right and get no errors of their own.
      {"    Proto -----1200:------2000:\n"
       "  English ---700---'          |\n"
       "   German -----8x0:-----------'\n"
       "    Dutch --------'\n"
       "  Frisian --------'\n",
       "\n   German -----8x0:-----------'\n                ^\n   Error:  ill-formed branch\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    ScratchDir scratch;
    CheckedCommandFile checked = CheckCommandFile(c.tree);
    EXPECT_EQ(checked.errors, c.report);
  }
}

TEST(ParseTree, TheColumnsOfADrawingCountCharacters) {
  ScratchDir scratch;
  // Names beyond ASCII, one with a combining mark: the branches stand in the
  // same columns, however many bytes the names take.
  CheckedCommandFile checked = CheckCommandFile(
      "    Prot\xC9\x94\xCC\x83 -----1200:------2000:\n"
      " Fran\xC3\xA7" "ais ---700---'          |\n"
      "    \xC3\x85land -----8x0:-----------'\n"
      "    D\xC3\xBCtch --------'\n");
  const Family& family = checked.family;
  ASSERT_EQ(family.languageCount, 4);
  EXPECT_EQ(family.separatorColumn, 10);
  EXPECT_EQ(family.Language(1).name, "Prot\xC9\x94\xCC\x83");
  EXPECT_EQ(family.Language(2).name, "Fran\xC3\xA7" "ais");
  EXPECT_EQ(family.Language(2).parent, 1);
  // The caret stands under the failing character, counted in characters.
  EXPECT_EQ(checked.errors,
            "\n    \xC3\x85land -----8x0:-----------'\n                ^\n   Error:  ill-formed branch\n");
}

TEST(ParseTree, JoinCheckWantsTheEndAboveContinuedAndMarksEveryOtherFault) {
  ScratchDir scratch;
  // English does not carry Proto's 2000 down, and German's ":" under
  // English's dashes is marked too once the last judged column is wrong
  // (the "'" of English is not judged).
  CheckedCommandFile checked = CheckCommandFile(
      "    Proto -----1200:------2000:\n"
      "  English ---700---'\n"
      "   German -----800:-----------'\n");
  EXPECT_EQ(checked.errors,
            "\n"
            "    Proto -----1200:------2000:\n"
            "  English ---700---'           \n"
            "                              ^\n"
            "   Error in branch joins\n"
            "\n"
            "  English ---700---'           \n"
            "   German -----800:-----------'\n"
            "                  ^ \n"
            "   Error in branch joins\n");
  EXPECT_EQ(checked.errorCount, 2u);
  EXPECT_EQ(checked.family.Language(3).parent, 1);  // the join itself finds Proto's ":"
}

TEST(ReadTree, FindsTheTreeAndTheFirstLineAfterIt) {
  ScratchDir scratch;
  WriteCommandFile("A.SIM",
                   "    Proto -----1200:\n"  // the first line may already be the tree
                   "  English ---------'   \n"
                   "  1000 English Proto 10%  \n"
                   "    Dutch --------'\n");
  Family family;
  std::string next;
  TextReader file("A.SIM");
  ASSERT_TRUE(ReadTree(file, family, next));
  EXPECT_EQ(family.treeLines, (std::vector<std::string>{"    Proto -----1200:", "  English ---------'"}));
  EXPECT_EQ(next, "  1000 English Proto 10%  ");  // as read, for the error report

  WriteCommandFile("B.SIM", "settings\nnotes: 12\n    Proto -----1200:\n  English ---------'");
  TextReader ending("B.SIM");
  ASSERT_TRUE(ReadTree(ending, family, next));
  EXPECT_EQ(family.languageCount, 2);  // the file ended on a continuation line
  EXPECT_EQ(next, "");

  WriteCommandFile("C.SIM", "ITEMS=100\nno tree here\n");
  TextReader none("C.SIM");
  ASSERT_TRUE(ReadTree(none, family, next));
  EXPECT_EQ(family.languageCount, 0);
}

TEST(ReadTree, RefusesA10001stLanguageAndSizeTreeCountsIt) {
  ScratchDir scratch;
  std::string text = "ITEMS=10\n    Proto ---10:\n";
  for (int i = 2; i <= 10001; ++i) text += "    Child ----'\n";
  WriteCommandFile("A.SIM", text);
  {
    TextReader file("A.SIM");
    std::string firstLine;
    file.ReadLine(firstLine);
    TreeSize size = SizeTree(file);
    EXPECT_EQ(size.lines, 10001);
    EXPECT_EQ(size.bytes, 18 + 9999 * 17);  // 10000 lines counted, each with its line end
  }
  TextReader file("A.SIM");
  Family family;
  std::string next;
  EXPECT_FALSE(ReadTree(file, family, next));
}

TEST(TreeLines, StartAndContinuation) {
  EXPECT_TRUE(IsTreeStartLine("ab 12:"));
  EXPECT_FALSE(IsTreeStartLine("a 12:"));   // not longer than 5
  EXPECT_FALSE(IsTreeStartLine("ab --:"));  // no digit before the ":"
  EXPECT_TRUE(IsTreeContinuationLine("ab --:"));
  EXPECT_TRUE(IsTreeContinuationLine("ab --'"));
  EXPECT_TRUE(IsTreeContinuationLine("ab --|"));
  EXPECT_FALSE(IsTreeContinuationLine("ab ---"));
}

}  // namespace
