/*
 * These tests build small datasets in memory, choose a study from them, assign marks and compare
 * what MarkOf returns for each form. The first checks forms without a mark of their own under two
 * loan choices, the second runs a table of set IDs through the Marks helper, and the third checks
 * that sets the series does not count use up no number. The helper relies on the study keeping the
 * meanings in the order they were given.
 */
#include "cldf/cognate_marks.h"

#include <gtest/gtest.h>

#include "cldf/cldf_fixtures.h"

namespace {

// One language per row of marks, one meaning per set ID (the form of
// language i for meaning k is in the set ids[k] when the row says so).
Dataset OneMeaningPerSet(const std::vector<std::string>& ids) {
  // Language "a" gets a form for each meaning, so item k of the study shows the mark given to
  // ids[k], and the order of ids is the order in which the sets first appear.
  std::vector<CldfMeaning> meanings;
  std::vector<FormRow> forms;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    std::string meaning = "m" + std::to_string(k);
    meanings.push_back({meaning, meaning});
    forms.push_back({"a", meaning, "w", ids[k]});
  }
  return MakeDataset({{"a", "A", ""}}, meanings, forms);
}

std::vector<std::string> Marks(const std::vector<std::string>& ids, CognateMarks* out = nullptr) {
  Dataset dataset = OneMeaningPerSet(ids);
  Study study;
  InputProblem problem;
  // EXPECT rather than ASSERT, since a fatal assertion can stand only in a function that returns
  // void.
  EXPECT_TRUE(ChooseStudy(dataset, {}, study, problem));
  CognateMarks marks = AssignMarks(dataset, study, Loans::kKeep);
  std::vector<std::string> result;
  for (std::size_t item = 0; item < ids.size(); ++item) {
    // Builds a string of its own from each view, because the views may point into marks, which
    // ends with this function.
    result.emplace_back(MarkOf(dataset, marks, study.FormOf(0, item)));
  }
  if (out != nullptr) *out = marks;
  return result;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(AssignMarks, NoFormNoSetABorrowingAndTheSetsThemselves) {
  Dataset dataset = MakeDataset({{"en", "English", ""}, {"de", "German", ""}, {"fr", "French", ""}},
                                {{"hand", "hand"}, {"dog", "dog"}},
                                {{"en", "hand", "hand", "h1"},
                                 {"de", "hand", "Hand", "h1"},
                                 {"fr", "hand", "main", "", false},
                                 {"en", "dog", "dog", "d2", true},
                                 {"de", "dog", "Hund", "d1"}});
  Study study;
  InputProblem problem;
  ASSERT_TRUE(ChooseStudy(dataset, {}, study, problem));
  // The expected marks go by language: "fr" has "hand" in no set, hence "-", and has no "dog",
  // hence "*". Only the borrowed "dog" of "en" changes with the loan choice, from "d2" to "-".
  struct Case {
    Loans loans;
    Strings hand, dog;  // marks of en, de, fr
  };
  const Case cases[] = {
      {Loans::kKeep, {"h1", "h1", "-"}, {"d2", "d1", "*"}},
      {Loans::kUnique, {"h1", "h1", "-"}, {"-", "d1", "*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loans == Loans::kKeep ? "keep" : "unique");
    CognateMarks marks = AssignMarks(dataset, study, c.loans);
    for (std::size_t language = 0; language < 3; ++language) {
      EXPECT_EQ(MarkOf(dataset, marks, study.FormOf(language, 0)), c.hand[language]);
      EXPECT_EQ(MarkOf(dataset, marks, study.FormOf(language, 1)), c.dog[language]);
    }
    // All the IDs here can stand as marks, so no numbered mark may appear under either choice.
    EXPECT_EQ(marks.replaced, 0);
  }
}

TEST(AssignMarks, IdsThatCannotStandAsMarksGetShortMarksOfTheirOwn) {
  // Exactly at the limit, so it must be kept whole and not counted as cut.
  const std::string long30(30, 'x');
  const std::string longA = std::string(30, 'y') + "-a";
  const std::string longB = std::string(30, 'y') + "-b";
  const std::string longUnique = std::string(29, 'z') + "-unique";
  // Characters, not bytes: 29 letters, then two of two bytes each; 30
  // letters of two bytes; 29 letters and an open o with a combining tilde.
  const std::string longUtf8 = std::string(29, 'u') + "\xc3\xa4\xc3\xa4";
  std::string thirtyWide;
  for (int i = 0; i < 30; ++i) thirtyWide += "\xc3\xa4";
  // The tilde counts with its letter, so these 33 bytes are 30 characters and need no cut.
  const std::string withMark = std::string(29, 'o') + "\xc9\x94\xcc\x83";
  struct Case {
    const char* name;
    Strings ids;
    Strings marks;
    std::int32_t cut, replaced;
  };
  // In the last case the IDs "#1" and "#2" are claimed first, so "a b" tries both numbers and gets
  // "#3", and "c d" goes on to "#4".
  const Case cases[] = {
      {"kept as they are", {"1-a", "946", long30, "\xc9\x94\xcc\x83-1"}, {"1-a", "946", long30, "\xc9\x94\xcc\x83-1"}, 0, 0},
      {"a blank, a TAB, parentheses", {"a b", "c\td", "e(f)"}, {"#1", "#2", "#3"}, 0, 3},
      {"the marks of no form and no set", {"*", "-", "ok"}, {"#1", "#2", "ok"}, 0, 2},
      {"a long ID whose cut is unique", {longUnique, "1"}, {std::string(29, 'z') + "-", "1"}, 1, 0},
      {"long IDs the cut makes equal", {longA, "2", longB}, {"#1", "2", "#2"}, 0, 2},
      {"a cut equal to a set's whole ID", {std::string(30, 'y'), longA}, {std::string(30, 'y'), "#1"}, 0, 1},
      {"a cut after 30 characters", {longUtf8}, {std::string(29, 'u') + "\xc3\xa4"}, 1, 0},
      {"30 characters of more bytes", {thirtyWide, withMark}, {thirtyWide, withMark}, 0, 0},
      {"a cut that keeps a letter with its mark", {withMark + "z"}, {withMark}, 1, 0},
      {"own marks pass over the sets' marks", {"#1", "a b", "#2", "c d"}, {"#1", "#3", "#2", "#4"}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CognateMarks marks;
    EXPECT_EQ(Marks(c.ids, &marks), c.marks);
    EXPECT_EQ(marks.cut, c.cut);
    EXPECT_EQ(marks.replaced, c.replaced);
  }
}

TEST(AssignMarks, OnlyTheSetsTheSeriesUsesAreMarked) {
  // The set of a language left out, and one only a borrowed form is in
  // (loans counted apart), take no own mark away from the others.
  Dataset dataset = MakeDataset({{"a", "A", ""}, {"b", "B", ""}}, {{"m", "m"}, {"n", "n"}},
                                {{"a", "m", "w", "x y"}, {"b", "m", "w", "p q", true}, {"b", "n", "w", "r s"}});
  Study study;
  InputProblem problem;
  ASSERT_TRUE(ChooseStudy(dataset, {"", "", 0}, study, problem));
  // Under kUnique the borrowed form does not count, so "p q" is passed over and "r s" becomes
  // "#2", not "#3".
  CognateMarks marks = AssignMarks(dataset, study, Loans::kUnique);
  EXPECT_EQ(MarkOf(dataset, marks, study.FormOf(0, 0)), "#1");
  EXPECT_EQ(MarkOf(dataset, marks, study.FormOf(1, 0)), "-");
  EXPECT_EQ(MarkOf(dataset, marks, study.FormOf(1, 1)), "#2");
  // Set 1 is "p q", the second ID in the rows; it stays empty though the dataset lists it.
  EXPECT_EQ(marks.ofSet[1], "");
}
