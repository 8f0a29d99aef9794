/*
 * Checks inserting, deleting and restoring on small matrices whose values tell which two languages
 * they belong to. Letters builds such a matrix, the edits run on it, and Rows turns the result
 * into text that is compared with rows written out by hand or computed by Reordered. A value that
 * landed in the wrong cell therefore shows up as a wrong pair of digits.
 */
#include "editor/language_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Languages A, B, C ... with the value 10 i + j between languages i > j, so
// that a value still names the two languages it joins after they moved.
EditedMatrix Letters(int n) {
  EditedMatrix edited;
  edited.matrix = PercentageMatrix(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "");
  for (int i = 1; i <= n; ++i) {
    edited.names[i] = std::string(1, static_cast<char>('A' + i - 1));
    // Only cells below the diagonal are filled: C and B, places 3 and 2, share the value 32. The
    // two digits stay readable because the tests use at most 5 languages.
    for (int j = 1; j < i; ++j) edited.matrix.Cell(i, j) = static_cast<std::int16_t>(10 * i + j);
  }
  return edited;
}

// The lower triangle as lines "name: v(i,1) .. v(i,i-1)".
std::vector<std::string> Rows(const EditedMatrix& edited) {
  std::vector<std::string> rows;
  for (int i = 1; i <= Languages(edited); ++i) {
    std::string row = edited.names[i] + ":";
    for (int j = 1; j < i; ++j) row += " " + std::to_string(edited.matrix.Cell(i, j));
    rows.push_back(row);
  }
  return rows;
}

// The rows of Letters in another order: each entry a language's place in it.
std::vector<std::string> Reordered(const std::vector<int>& order) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string row = std::string(1, static_cast<char>('A' + order[i] - 1)) + ":";
    for (std::size_t j = 0; j < i; ++j) {
      // The value was made with the larger original place first, whichever language now comes
      // first. For the order 1, 3, 2 the last row is B with 21 and then 32, not 23.
      const int a = std::max(order[i], order[j]);
      const int b = std::min(order[i], order[j]);
      row += " " + std::to_string(10 * a + b);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::int16_t> SlotValues(const EditedMatrix& edited) {
  // After a deletion the count of languages is the count of values kept, and these start at
  // element 1; element 0 is not used.
  const auto n = static_cast<std::size_t>(Languages(edited));
  return {edited.deletedValues.begin() + 1, edited.deletedValues.begin() + 1 + n};
}

}  // namespace

TEST(InsertLanguage, ANewLanguageWithAllItsValuesZero) {
  struct Case {
    int p;
    std::vector<std::string> rows;
  };
  // The positions cover the front, the middle, just before the last language and one past it,
  // where no old language has to move.
  const Case cases[] = {
      {1, {"Unnamed:", "A: 0", "B: 0 21", "C: 0 31 32", "D: 0 41 42 43"}},
      {3, {"A:", "B: 21", "Unnamed: 0 0", "C: 31 32 0", "D: 41 42 0 43"}},
      {4, {"A:", "B: 21", "C: 31 32", "Unnamed: 0 0 0", "D: 41 42 43 0"}},
      {5, {"A:", "B: 21", "C: 31 32", "D: 41 42 43", "Unnamed: 0 0 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    EditedMatrix edited = Letters(4);
    InsertLanguage(edited, c.p);
    EXPECT_EQ(edited.matrix.rows, 5);
    EXPECT_EQ(edited.matrix.columns, 5);
    EXPECT_EQ(Rows(edited), c.rows);
  }
}

TEST(DeleteLanguage, TheRestMovesUpAndTheSlotKeepsIt) {
  struct Case {
    std::vector<int> deleted;  // one after the other
    std::vector<std::string> rows;
    const char* kept;
    std::vector<std::int16_t> values;  // against the others, in their new order
  };
  // In the last case B goes first, which brings C to place 2, so the second deletion takes C. Its
  // values are then 31 with A and 43 with D; the one with B is gone.
  const Case cases[] = {
      {{1}, {"B:", "C: 32", "D: 42 43"}, "A", {21, 31, 41}},
      {{2}, {"A:", "C: 31", "D: 41 43"}, "B", {21, 32, 42}},
      {{3}, {"A:", "B: 21", "D: 41 42"}, "C", {31, 32, 43}},
      {{4}, {"A:", "B: 21", "C: 31 32"}, "D", {41, 42, 43}},
      // A second deletion takes the slot.
      {{2, 2}, {"A:", "D: 41"}, "C", {31, 43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    EditedMatrix edited = Letters(4);
    for (int d : c.deleted) DeleteLanguage(edited, d);
    EXPECT_EQ(edited.matrix.columns, edited.matrix.rows);
    EXPECT_EQ(Rows(edited), c.rows);
    // The index is the place at the time of the last deletion, not the place in the original
    // matrix.
    EXPECT_EQ(edited.deletedIndex, c.deleted.back());
    EXPECT_EQ(edited.deletedName, c.kept);
    EXPECT_EQ(SlotValues(edited), c.values);
  }
}

TEST(RestoreDeleted, TheKeptLanguageGoesBackAnywhereWithAllItsValues) {
  // All 25 pairs are tried, so the language goes back before, at and after its old place, both
  // ends included.
  for (int d = 1; d <= 5; ++d) {
    for (int p = 1; p <= 5; ++p) {
      SCOPED_TRACE("deleted " + std::to_string(d) + ", put back at " + std::to_string(p));
      EditedMatrix edited = Letters(5);
      DeleteLanguage(edited, d);
      InsertLanguage(edited, p);
      RestoreDeleted(edited, p);
      std::vector<int> order = {1, 2, 3, 4, 5};
      // The same move on a plain list gives the expected order: d = 2 and p = 4 turn 1 2 3 4 5
      // into 1 3 4 2 5.
      order.erase(order.begin() + (d - 1));
      order.insert(order.begin() + (p - 1), d);
      EXPECT_EQ(Rows(edited), Reordered(order));
    }
  }
}
