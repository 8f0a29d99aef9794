/*
 * Checks ChooseStudy against small datasets made in memory: which languages and meanings it takes,
 * in what order, and which form stands for each pair. Choice files are written into a scratch
 * directory, and the resulting Study is turned back into IDs and words by two helpers, since its
 * own numbers are indices into the dataset. Faults are compared as full message texts, so a change
 * of wording breaks these tests too. Several tests call ChooseStudy again with the same Study and
 * so need a successful call to replace what the last one left.
 */
#include "cldf/study_choice.h"

#include <gtest/gtest.h>

#include "cldf/cldf_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace {

// Four languages and four meanings; en has two forms for dog, the first
// one counts; nl's row for hand has no word; fr has one form.
Dataset Fixture() {
  // The tests use the row numbers of the forms, from 0: en's forms for dog are rows 0 and 4, and
  // nl's hand has the wordless row 3 before the real row 10. Moving a row changes the expected
  // nextForm values.
  return MakeDataset({{"en", "English", "stan1293"}, {"de", "German", "stan1295"}, {"nl", "Dutch", "dutc1256"},
                      {"fr", "French", ""}},
                     {{"hand", "hand"}, {"dog", "dog"}, {"foot", "foot"}, {"eye", "eye"}},
                     {{"en", "dog", "hound"},
                      {"de", "hand", "Hand"},
                      {"en", "hand", "hand"},
                      {"nl", "hand", ""},
                      {"en", "dog", "dog"},
                      {"de", "dog", "Hund"},
                      {"nl", "dog", "hond"},
                      {"fr", "eye", "oeil"},
                      {"de", "foot", "Fuss"},
                      {"nl", "foot", "voet"},
                      {"nl", "hand", "hand"}});
}

std::vector<std::string> LanguageIds(const Dataset& dataset, const Study& study) {
  std::vector<std::string> ids;
  for (std::int32_t language : study.languages) ids.push_back(dataset.languages[static_cast<std::size_t>(language)].id);
  return ids;
}

std::vector<std::string> Words(const Dataset& dataset, const Study& study, std::size_t language) {
  std::vector<std::string> words;
  for (std::size_t item = 0; item < study.meanings.size(); ++item) {
    // Here language is a place in study.languages, not in the dataset: after a choice of nl, fr,
    // en, 0 means nl.
    std::int32_t form = study.FormOf(language, item);
    words.push_back(form == kNoForm ? "-" : dataset.forms[static_cast<std::size_t>(form)].word);
  }
  return words;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(ChooseStudy, EveryLanguageAndMeaningInTableOrderWithTheFirstFormOfEach) {
  Dataset dataset = Fixture();
  Study study;
  InputProblem problem;
  // The empty choice names no file and asks for no coverage, so this test needs no scratch
  // directory.
  ASSERT_TRUE(ChooseStudy(dataset, {}, study, problem));
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"en", "de", "nl", "fr"}));
  EXPECT_EQ(study.meanings, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Words(dataset, study, 0), (Strings{"hand", "hound", "-", "-"}));
  EXPECT_EQ(Words(dataset, study, 2), (Strings{"hand", "hond", "voet", "-"}));  // the empty row is no form
  EXPECT_TRUE(study.leftOut.empty());
  // The forms after the first, in table order.
  EXPECT_EQ(study.nextForm[0], 4);
  EXPECT_EQ(study.nextForm[4], kNoForm);
  // Row 3 is nl's hand without a word. Row 10 has the same language and meaning, yet the empty row
  // is no part of the chain and leads nowhere.
  EXPECT_EQ(study.nextForm[3], kNoForm);
}

TEST(ChooseStudy, ChoiceFilesByIdNameOrGlottocodeInTheirOrder) {
  ScratchDir scratch;
  Dataset dataset = Fixture();
  // The byte order mark, the CR LF ends, the empty line and the blanks around French must not
  // reach the comparison. The literal is split after \xbf because the d of dutc1256 would
  // otherwise be read as a further hex digit.
  WriteBytes("languages.txt", "\xef\xbb\xbf" "dutc1256\r\n\r\n  French \r\nen\r\n");
  WriteBytes("meanings.txt", "eye\ndog\n\thand\n");
  StudyChoice choice{"languages.txt", "meanings.txt", 0};
  Study study;
  InputProblem problem;
  ASSERT_TRUE(ChooseStudy(dataset, choice, study, problem)) << ProblemText(problem);
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"nl", "fr", "en"}));
  EXPECT_EQ(study.meanings, (std::vector<std::int32_t>{3, 1, 0}));
  EXPECT_EQ(Words(dataset, study, 0), (Strings{"-", "hond", "hand"}));
  EXPECT_EQ(Words(dataset, study, 1), (Strings{"oeil", "-", "-"}));
}

TEST(ChooseStudy, NamesMatchComposedAndMeaningsWithoutRegardToCase) {
  ScratchDir scratch;
  // The dataset writes Sámi and Äis composed, the files write them
  // decomposed (a and U+0301, a and U+0308); a meaning's name in any case.
  Dataset dataset = MakeDataset({{"sa", "S\xc3\xa1mi", ""}, {"fi", "Finnish", ""}, {"et", "Estonian", ""}},
                                {{"ash", "Ashes"}, {"bark", "bark"}, {"Bark", "Bark"}, {"ice", "\xc3\x84is"}},
                                {{"sa", "ash", "x"}, {"fi", "ash", "y"}, {"et", "ash", "z"}});
  WriteBytes("languages.txt", "Sa\xcc\x81mi\nfi\n");
  WriteBytes("meanings.txt", "ashes\nBark\na\xcc\x88IS\n");
  StudyChoice choice{"languages.txt", "meanings.txt", 0};
  Study study;
  InputProblem problem;
  ASSERT_TRUE(ChooseStudy(dataset, choice, study, problem)) << ProblemText(problem);
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"sa", "fi"}));
  // ashes finds row 0 by its name in another case. Bark is the exact ID of row 2, so row 1, which
  // differs from it only in case, does not make it ambiguous.
  EXPECT_EQ(study.meanings, (std::vector<std::int32_t>{0, 2, 3}));
  // "bark" as written is the meaning bark; "BARK" is as like Bark as bark.
  WriteBytes("meanings.txt", "ashes\nbark\n\xc3\xa4is\n");
  ASSERT_TRUE(ChooseStudy(dataset, choice, study, problem)) << ProblemText(problem);
  EXPECT_EQ(study.meanings, (std::vector<std::int32_t>{0, 1, 3}));
  // No ID or name is written BARK, and without regard to case it fits two rows, so the choice
  // fails instead of taking the first.
  WriteBytes("meanings.txt", "BARK\n");
  EXPECT_FALSE(ChooseStudy(dataset, choice, study, problem));
  EXPECT_EQ(ProblemText(problem), "meanings.txt, line 1: 2 meanings are called \"BARK\" (IDs bark, Bark): give the ID");
  // Languages' names keep their case.
  WriteBytes("meanings.txt", "ashes\n");
  WriteBytes("languages.txt", "finnish\n");
  EXPECT_FALSE(ChooseStudy(dataset, choice, study, problem));
  EXPECT_EQ(ProblemText(problem), "languages.txt, line 1: no language has the ID, name or Glottocode \"finnish\"");
}

TEST(ChooseStudy, AnExclusionFileLeavesOutTheLanguagesItNames) {
  ScratchDir scratch;
  Dataset dataset = Fixture();
  WriteBytes("exclude.txt", "German\nstan1293\n");
  StudyChoice choice;
  choice.excludeFile = "exclude.txt";
  Study study;
  InputProblem problem;
  ASSERT_TRUE(ChooseStudy(dataset, choice, study, problem)) << ProblemText(problem);
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"nl", "fr"}));
  EXPECT_EQ(study.excluded, (std::vector<std::int32_t>{1, 0}));
  // With a choice file, of those it names.
  WriteBytes("languages.txt", "fr\nde\nnl\n");
  // The exclusion file still names en, which this choice file does not: that is no fault, and of
  // fr, de, nl only de is taken out.
  choice.languagesFile = "languages.txt";
  ASSERT_TRUE(ChooseStudy(dataset, choice, study, problem)) << ProblemText(problem);
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"fr", "nl"}));
  WriteBytes("exclude.txt", "Proto-Germanic\n");
  EXPECT_FALSE(ChooseStudy(dataset, choice, study, problem));
  EXPECT_EQ(ProblemText(problem),
            "exclude.txt, line 1: no language has the ID, name or Glottocode \"Proto-Germanic\"");
}

TEST(ChooseStudy, AChoiceFileInEitherEncodingNamesTheSameLanguages) {
  ScratchDir scratch;
  Dataset dataset = MakeDataset({{"fr", "Fran\xc3\xa7" "ais", ""}, {"de", "Deutsch", ""}, {"tr", "T\xc3\xbcrk\xc3\xa7" "e", ""}},
                                {{"hand", "hand"}}, {{"fr", "hand", "main"}});
  // The same names in code page 437 (\x81 is \xfc, \x87 is \xe7) and in UTF-8.
  WriteBytes("cp437.txt", "T\x81rk\x87" "e\r\nFran\x87" "ais\r\n");
  WriteBytes("utf8.txt", "T\xc3\xbcrk\xc3\xa7" "e\r\nFran\xc3\xa7" "ais\r\n");
  for (const char* file : {"cp437.txt", "utf8.txt"}) {
    SCOPED_TRACE(file);
    Study study;
    InputProblem problem;
    ASSERT_TRUE(ChooseStudy(dataset, {file, "", 0}, study, problem)) << ProblemText(problem);
    EXPECT_EQ(LanguageIds(dataset, study), (Strings{"tr", "fr"}));
  }
}

TEST(ChooseStudy, TheCoverageCountsTheChosenMeanings) {
  Dataset dataset = Fixture();  // forms for 2, 3, 3 and 1 of the 4 meanings
  struct Case {
    double share;
    Strings kept;
    Strings leftOut;
  };
  const Case cases[] = {
      {0.0, {"en", "de", "nl", "fr"}, {}},
      {0.25, {"en", "de", "nl", "fr"}, {}},   // 1 of 4 is enough
      {0.5, {"en", "de", "nl"}, {"fr"}},      // 2 of 4
      {0.51, {"de", "nl"}, {"en", "fr"}},
      {1.0, {}, {"en", "de", "nl", "fr"}},
  };
  // The share is taken of the 4 meanings: 0.51 asks for 2.04 forms, so en with 2 falls out and de
  // with 3 stays. At 1.0 no language stays, and the call still succeeds with an empty study.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    Study study;
    InputProblem problem;
    ASSERT_TRUE(ChooseStudy(dataset, {"", "", c.share}, study, problem));
    EXPECT_EQ(LanguageIds(dataset, study), c.kept);
    Strings leftOut;
    for (std::int32_t language : study.leftOut) leftOut.push_back(dataset.languages[static_cast<std::size_t>(language)].id);
    EXPECT_EQ(leftOut, c.leftOut);
    // forms has rows for the kept languages only, 4 items each: at 0.5 that is 3 * 4 = 12. A
    // language left out has no row for FormOf to find.
    EXPECT_EQ(study.forms.size(), c.kept.size() * 4);
  }
  // Of the meanings hand, dog and foot, en has 2, more than 0.6 of 3; fr none.
  ScratchDir scratch;
  WriteBytes("meanings.txt", "hand\ndog\nfoot\n");
  Study study;
  InputProblem problem;
  // 0.6 of 3 items is 1.8. Counted over all 4 meanings it would be 2.4, and en with its 2 forms
  // would be left out.
  ASSERT_TRUE(ChooseStudy(dataset, {"", "meanings.txt", 0.6}, study, problem));
  EXPECT_EQ(LanguageIds(dataset, study), (Strings{"en", "de", "nl"}));
}

TEST(ChooseStudy, FaultsOfAChoiceFile) {
  struct Case {
    const char* name;
    std::string languages;  // "" for no file
    const char* problem;
  };
  // A repeated entry is found by the language it names, not by its text: German and stan1295 are
  // both de. A file without entries is a fault too and does not stand for every language.
  const Case cases[] = {
      {"unknown", "en\nSpanish\n", "languages.txt, line 2: no language has the ID, name or Glottocode \"Spanish\""},
      {"twice", "German\nen\nstan1295\n", "languages.txt, line 3: \"stan1295\" is the language of line 1 again"},
      {"no entry", "\n  \n", "languages.txt: the file names no language"},
      {"missing", "", "languages.txt: no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a directory of its own, as the last one must not find the file of the case
    // before.
    ScratchDir scratch;
    if (!c.languages.empty()) WriteBytes("languages.txt", c.languages);
    Study study;
    InputProblem problem;
    EXPECT_FALSE(ChooseStudy(Fixture(), {"languages.txt", "", 0}, study, problem));
    EXPECT_EQ(ProblemText(problem), c.problem);
  }
  // A name two languages share must be given by ID.
  ScratchDir scratch;
  Dataset dataset = MakeDataset({{"a1", "Mari", ""}, {"a2", "Mari", ""}, {"b", "Erzya", ""}}, {{"m", "m"}}, {});
  WriteBytes("languages.txt", "Mari\n");
  Study study;
  InputProblem problem;
  EXPECT_FALSE(ChooseStudy(dataset, {"languages.txt", "", 0}, study, problem));
  EXPECT_EQ(ProblemText(problem), "languages.txt, line 1: 2 languages are called \"Mari\" (IDs a1, a2): give the ID");
  // languages.txt still holds the ambiguous Mari, but with an empty languagesFile it is not read,
  // so the fault comes from the meanings.
  WriteBytes("meanings.txt", "m\nfoot\n");
  EXPECT_FALSE(ChooseStudy(dataset, {"", "meanings.txt", 0}, study, problem));
  EXPECT_EQ(ProblemText(problem), "meanings.txt, line 2: no meaning has the ID or name \"foot\"");
}
