/*
 * Feeds command lines through ReadBorrowings and tables through SortBorrowings, and compares the
 * results exactly. The reading tests append their commands to one small tree and hand the whole
 * text to CheckCommandFile, whose result carries the error text, the error count and the family
 * with its table. The sort test needs no tree and builds its events directly.
 */
#include "sim/borrowings.h"

#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace {

// Languages are numbered in line order: Proto 1, English 2, German 3, Dutch 4. The expected
// reports rest on the dates at which they begin: 2000 for Proto and German, 1200 for English, 800
// for Dutch.
const std::string kTree =
    "    Proto -----1200:------2000:\n"
    "  English ---700---'          |\n"
    "   German -----800:-----------'\n"
    "    Dutch --------'\n";

// A lone "English" is looked up at date 0, which is never too old, so its borrower raises no
// problem. Without a borrower the lender is not checked at all, so "1000  10%" gets a single line.
TEST(ReadBorrowings, ReportsEveryProblemOfACommand) {
  struct Case {
    const char* commands;
    const char* report;  // the error file
  };
  const Case cases[] = {
      {"1000 English Proto 10%\n", ""},
      {"1500 English Proto 10%\n",
       "Error: 1500 English Proto 10%\n   English did not exist until 1200 BP\n"},
      {"1200 English Proto 10%\n", ""},  // at its very split date
      {"English Proto 10%\n", "Error: English Proto 10%\n   No date given\n"},
      {"1000 English Proto 10%\nGerman Proto 5%\n", ""},  // takes the date before
      {"2001 Proto German 10%\n",
       "Error: 2001 Proto German 10%\n   Date is too early\n"
       "   Proto did not exist until 2000 BP\n   German did not exist until 2000 BP\n"},
      {"English\n",
       "Error: English\n   No date given\n   No lender\n"
       "   Amount borrowed is missing or ill-formed\n"},
      {"1000 English Proto 0%\n",
       "Error: 1000 English Proto 0%\n   Amount borrowed is outside range 0.1% to 100%\n"},
      {"1000 English Proto 1200\n",
       "Error: 1000 English Proto 1200\n   Amount borrowed is outside range 0.1% to 100%\n"},
      {"1000 English Proto ten\n",
       "Error: 1000 English Proto ten\n   Amount borrowed is missing or ill-formed\n"},
      {"1000 English Proto x%\n",
       "Error: 1000 English Proto x%\n   Amount borrowed is missing or ill-formed\n"},
      {"1000 Nobody Proto 10%\n", "Error: 1000 Nobody Proto 10%\n   Nobody does not exist\n"},
      {"1000 English Nobody 10%\n", "Error: 1000 English Nobody 10%\n   Nobody does not exist\n"},
      {"900 Dutch Proto 10%\n", "Error: 900 Dutch Proto 10%\n   Dutch did not exist until 800 BP\n"},
      {"1000 English 10%\n", "Error: 1000 English 10%\n   No lender\n"},
      {"1000  10%  \n", "Error: 1000  10%  \n   No borrower\n"},
      {"END\n\n  ab  \n1000 English Proto 10%\n", ""},  // short lines are skipped
      {"99999999999 English Proto 10%\n",
       "Error: 99999999999 English Proto 10%\n   Date is too early\n"
       "   English did not exist until 1200 BP\n   Proto did not exist until 2000 BP\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    ScratchDir scratch;
    CheckedCommandFile checked = CheckCommandFile(kTree + c.commands);
    EXPECT_EQ(checked.errors, c.report);
  }
}

// A plain amount counts in thousandths and a percentage is multiplied by ten: 10% is stored as
// 100, and 0.04% rounds to 0 yet stays valid. The undated German line takes 600 from the line
// above but not its (BS), and the words between lender and amount are ignored.
TEST(ReadBorrowings, KeepsTheValidCommandsWithTheirAmounts) {
  ScratchDir scratch;
  CheckedCommandFile checked = CheckCommandFile(kTree +
                                                "1000 English Proto 10%\n"
                                                "600 Dutch English 1000 (BS)\n"
                                                "German Dutch extra words 100%\n"
                                                "500 German Dutch 10% (bs)\n"
                                                "500 German Dutch 0.04%\n"
                                                "500 German Dutch 1\n");
  EXPECT_EQ(checked.errors, "");
  struct Expected {
    int borrower, lender;
    std::uint16_t amount, date;
    bool beforeSplit;
  };
  const Expected expected[] = {
      {2, 1, 100, 1000, false}, {4, 2, 1000, 600, true}, {3, 4, 1000, 600, false},
      {3, 4, 100, 500, true},   {3, 4, 0, 500, false},   {3, 4, 1, 500, false},
  };
  const std::vector<BorrowingEvent>& table = checked.family.borrowings;
  // Ends the test on a wrong size, since the loop indexes both tables by the same k.
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(table[k].borrower, expected[k].borrower);
    EXPECT_EQ(table[k].lender, expected[k].lender);
    EXPECT_EQ(table[k].amount, expected[k].amount);
    EXPECT_EQ(table[k].date, expected[k].date);
    EXPECT_EQ(table[k].beforeSplit, expected[k].beforeSplit);
  }
}

// The date stays 0 throughout, so each line repeats its four problems, 12000 in all. The heading
// that Note writes for a command is not counted.
TEST(ReadBorrowings, CountsOneErrorPerProblem) {
  ScratchDir scratch;
  std::string commands;
  for (int k = 0; k < 3000; ++k) commands += "Nobody\n";  // no date, borrower, lender, amount
  CheckedCommandFile checked = CheckCommandFile(kTree + commands);
  EXPECT_EQ(checked.errorCount, 3000u * 4);
}

TEST(SortBorrowings, OrdersByDateWithBeforeSplitLastAsTheShellSortLeavesThem) {
  // The borrower numbers tell the entries apart; entries with equal keys end
  // in the order this shell sort leaves them, which is not a stable order.
  struct Case {
    std::vector<std::pair<std::uint16_t, bool>> entries;  // date, before-split
    std::vector<int> order;
  };
  // In the second case gap 3 exchanges entry 6 (100) with entry 3 (500), which puts 6 ahead of 5.
  // Gap 1 then swaps 5 with 4, and the equal entries 6 and 5 stay reversed.
  const Case cases[] = {
      {{{500, false}, {600, true}, {500, false}, {500, true}, {100, false}, {600, false}},
       {5, 1, 3, 4, 6, 2}},
      {{{100, false}, {100, false}, {500, false}, {500, false}, {100, false}, {100, false}},
       {1, 2, 6, 5, 4, 3}},
      {{{700, true}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.order));
    std::vector<BorrowingEvent> table;
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      // Lender and amount are fillers: the comparison reads only the date and the before-split
      // mark.
      table.push_back({static_cast<int>(k) + 1, 1, 100, c.entries[k].first, c.entries[k].second});
    }
    SortBorrowings(table);
    std::vector<int> order;
    for (const BorrowingEvent& e : table) order.push_back(e.borrower);
    EXPECT_EQ(order, c.order);
  }
}

}  // namespace
