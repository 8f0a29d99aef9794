#include "pc/cognate_counts.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

TEST(CountItem, OnlyListsWithAFormAreCompared) {
  CountMatrix counts(3);
  CountItemCharacters(counts, "aa*");
  EXPECT_EQ(Compared(counts, 2, 1), 1u);
  EXPECT_EQ(Cognate(counts, 2, 1), 1u);
  EXPECT_EQ(Compared(counts, 3, 1), 0u);
  EXPECT_EQ(Compared(counts, 3, 2), 0u);
  // Compared sits above the diagonal, Cognate below it.
  EXPECT_EQ(counts.Cell(1, 2), 1u);
  EXPECT_EQ(counts.Cell(2, 1), 1u);
  // Blanks and TABs are no form either.
  CountItemCharacters(counts, " \tb");
  // List 3 had "*" in the first item and list 1 is blank in this one, so neither item compares
  // them.
  EXPECT_EQ(Compared(counts, 3, 1), 0u);
}

TEST(CountItem, LoneFormsAndCaseMakeNoCognates) {
  struct Case {
    const char* marks;
    std::uint32_t compared;
    std::uint32_t cognate;
  };
  const Case cases[] = {
      {"--", 1, 0},  // "-" is never cognate, not even with "-"
      {"Aa", 1, 0},  // A and a are two groups
      {"a-", 1, 0},
      {"77", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    CountMatrix counts(2);
    CountItemCharacters(counts, c.marks);
    EXPECT_EQ(Compared(counts, 2, 1), c.compared);
    EXPECT_EQ(Cognate(counts, 2, 1), c.cognate);
  }
}

TEST(CountItem, StringsCompareWholeWords) {
  CountMatrix counts(4);
  CountItemStrings(counts, {"hand", "hand", "foot", "*"}, 4);
  EXPECT_EQ(Cognate(counts, 2, 1), 1u);
  EXPECT_EQ(Compared(counts, 3, 1), 1u);
  EXPECT_EQ(Cognate(counts, 3, 1), 0u);
  EXPECT_EQ(Compared(counts, 4, 1), 0u);
  CountItemStrings(counts, {"-", "-", "Hand", "hand"}, 4);
  EXPECT_EQ(Cognate(counts, 2, 1), 1u);  // unchanged
  // Adds up both items: hand with hand, then "-" with "-", which is compared without being
  // cognate.
  EXPECT_EQ(Compared(counts, 2, 1), 2u);
  EXPECT_EQ(Cognate(counts, 4, 3), 0u);
  EXPECT_EQ(Compared(counts, 4, 3), 1u);
}

TEST(CountItem, EveryPairOf180Lists) {
  CountMatrix counts(180);
  // One group of 180 lists makes 180 * 179 / 2 = 16110 pairs; the checks sample the far corner,
  // the last neighbours and the middle.
  CountItemCharacters(counts, std::string(180, 'x'));
  EXPECT_EQ(Cognate(counts, 180, 1), 1u);
  EXPECT_EQ(Compared(counts, 180, 179), 1u);
  EXPECT_EQ(Cognate(counts, 91, 90), 1u);
}

TEST(CountGroups, AnItemCountedTimesOverCountsAsThatManyItems) {
  // Strings are numbered in order of their first appearance; "*" and "-"
  // are no group.
  const ItemGroups groups = GroupsOfStrings({"foot", "hand", "*", "foot", "-"}, 5);
  EXPECT_EQ(groups, (ItemGroups{0, 1, kNoForm, 0, kLoneForm}));
  CountMatrix once(5);
  for (int k = 0; k < 3; ++k) CountGroups(once, groups);
  CountMatrix thrice(5);
  CountGroups(thrice, groups, 3);
  EXPECT_EQ(once.cells, thrice.cells);
  EXPECT_EQ(Cognate(thrice, 4, 1), 3u);
  EXPECT_EQ(Compared(thrice, 5, 2), 3u);
  EXPECT_EQ(Compared(thrice, 3, 1), 0u);
  // Counted 0 times, nothing.
  CountMatrix never(5);
  CountGroups(never, groups, 0);
  EXPECT_EQ(never.cells, CountMatrix(5).cells);
}

// The groups of an item of `lists` lists: one of `kinds` groups, or no form,
// or a lone form, each as likely.
ItemGroups DrawnGroups(std::mt19937& random, int lists, int kinds) {
  ItemGroups groups;
  for (int list = 0; list < lists; ++list) {
    const int draw = static_cast<int>(random() % static_cast<unsigned>(kinds + 2));
    groups.push_back(static_cast<std::int16_t>(draw == kinds ? kNoForm : draw == kinds + 1 ? kLoneForm : draw));
  }
  return groups;
}

// Groups few and many, large and small, spread or side by side, against the
// pairs counted one by one as the rule says.
TEST(CountGroups, EveryPairAsTheRuleSays) {
  std::mt19937 random(180);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int lists = 1 + static_cast<int>(random() % 180);
    const int kinds = 1 + static_cast<int>(random() % (round % 2 == 0 ? 3 : 436));
    const ItemGroups groups = DrawnGroups(random, lists, kinds);
    const auto times = static_cast<std::uint32_t>(1 + random() % 3);
    CountMatrix counts(180);
    CountGroups(counts, groups, times);
    for (int i = 2; i <= lists; ++i) {
      for (int j = 1; j < i; ++j) {
        const std::int16_t a = groups[static_cast<std::size_t>(i - 1)];
        const std::int16_t b = groups[static_cast<std::size_t>(j - 1)];
        const bool compared = a != kNoForm && b != kNoForm;
        ASSERT_EQ(Compared(counts, i, j), compared ? times : 0u) << i << "-" << j;
        ASSERT_EQ(Cognate(counts, i, j), compared && a >= 0 && a == b ? times : 0u) << i << "-" << j;
      }
    }
  }
}

// Items of more than 180 lists wait and are counted 64 at a time: the counts,
// settled, are those of the pairs one by one, whatever the groups, the
// weights and the number of items waiting.
TEST(CountGroups, ManyListsAsTheRuleSays) {
  std::mt19937 random(424);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const int lists = 181 + static_cast<int>(random() % 500);
    const int items = 1 + static_cast<int>(random() % 150);
    const int kinds = 1 + static_cast<int>(random() % (round % 2 == 0 ? 3 : 255 + lists));
    std::vector<ItemGroups> drawn;
    std::vector<std::uint32_t> times;
    CountMatrix counts(round == 0 ? 0 : static_cast<std::int16_t>(lists));
    for (int k = 0; k < items; ++k) {
      const ItemGroups groups = DrawnGroups(random, lists, kinds);
      drawn.push_back(groups);
      times.push_back(round < 2 ? 1 : static_cast<std::uint32_t>(random() % 9));
      CountGroups(counts, groups, times.back());
    }
    Settle(counts);
    for (int i = 2; i <= lists; ++i) {
      for (int j = 1; j < i; ++j) {
        std::uint32_t compared = 0;
        std::uint32_t cognate = 0;
        for (int k = 0; k < items; ++k) {
          const std::int16_t a = drawn[static_cast<std::size_t>(k)][static_cast<std::size_t>(i - 1)];
          const std::int16_t b = drawn[static_cast<std::size_t>(k)][static_cast<std::size_t>(j - 1)];
          if (a == kNoForm || b == kNoForm) continue;
          compared += times[static_cast<std::size_t>(k)];
          if (a >= 0 && a == b) cognate += times[static_cast<std::size_t>(k)];
        }
        ASSERT_EQ(Compared(counts, i, j), compared) << i << "-" << j;
        ASSERT_EQ(Cognate(counts, i, j), cognate) << i << "-" << j;
      }
    }
  }
}

TEST(CognatePercentage, RoundsHalvesUpAndNeverComparedIsZero) {
  struct Case {
    int cognate;
    int compared;
    std::int16_t percent;
  };
  const Case cases[] = {
      {2, 3, 67}, {1, 8, 13},  // 12.5 rounds up
      {1, 3, 33}, {0, 0, 0},   // never compared
      {0, 5, 0},  {29, 200, 15},  // 14.5, exact only when multiplied first
      {7, 7, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cognate) + " of " + std::to_string(c.compared));
    CountMatrix counts(2);
    // For 2 of 3 the items are "aa", "aa", "ab": all are compared, the first two are cognate, and
    // 200 / 3 rounds to 67.
    for (int k = 0; k < c.compared; ++k) CountItemCharacters(counts, k < c.cognate ? "aa" : "ab");
    EXPECT_EQ(CognatePercentage(counts, 2, 1), c.percent);
  }
}

TEST(WritePercentages, TriangularFileWithTheKindLine) {
  ScratchDir scratch;
  CountMatrix counts(3);
  LanguageNames names;
  names[1] = "English";
  names[2] = "German";
  names[3] = "Dutch";
  CountItemCharacters(counts, "aab");
  CountItemCharacters(counts, "aab");
  CountItemCharacters(counts, "ab*");
  WritePercentages(AtOnce(), counts, names, "DATA.PC");
  EXPECT_EQ(ReadBytes("DATA.PC"),
            "3 lists\r\n"
            "% (cognates per hundred)\r\n"
            "English\r\n"
            "2 German\r\n"
            "  67\r\n"
            "3 Dutch\r\n"
            "   0   0\r\n");
}
