#include "lpp/vocabulary_coding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "lpp/study_list.h"
#include "platform/characters.h"
#include "lpp/lpp_fixtures.h"

namespace {

std::vector<std::uint8_t> Block(std::initializer_list<int> bytes) {
  std::vector<std::uint8_t> block;
  for (int b : bytes) block.push_back(static_cast<std::uint8_t>(b));
  return block;
}

std::vector<std::uint8_t> Word(const LoadedVocabulary& vocabulary, int item) {
  std::int32_t position = 1;
  std::span<const std::uint8_t> word;
  for (int k = 1; k <= item; ++k) word = NextWord(vocabulary, position);
  return {word.begin(), word.end()};
}

// A study of one vocabulary V.VOC (and two more, so that the list is a study)
// read through the list, as a run reads it.
void ReadStudy(LppRunFixture& f, int declared, const std::vector<std::string>& items) {
  WriteVocabulary("V.VOC", "Vee", declared, items);
  WriteLines("STUDY.LST", {"v"});
  ASSERT_TRUE(ReadStudyList(f.run));
  ASSERT_EQ(f.run.errors, 0u);
}

}  // namespace

TEST(Normalise, RemarksBlanksAndMissingForms) {
  struct Case {
    const char* line;
    const char* word;
  };
  const Case cases[] = {
      {"maison (house)", "maison"},
      {"(chien)", ""},
      {"la maison", "lamaison"},
      {"a(b(c)d)e", "ad)e"},      // remarks do not nest: the first ")" ends one
      {"ab)c", "ab)c"},           // a ")" without "(" is a symbol
      {"ab (open remark", "ab"},  // an unclosed remark runs to the end
      {"a\tb  c", "abc"},
      {"*", "*"},
      {"* mot", "*"},
      {"*\tmot", "*"},
      {"*mot", "*mot"},  // no blank after the asterisk: the word keeps it (and is missing)
      {" *", "*"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Normalise(c.line), c.word);
  }
}

TEST(AddItem, CodesInOrderOfFirstAppearance) {
  LoadedVocabulary vocabulary;
  EXPECT_FALSE(AddItem(vocabulary, "pata"));
  EXPECT_FALSE(AddItem(vocabulary, "tap (a remark)"));
  EXPECT_FALSE(AddItem(vocabulary, "Pa"));  // case matters: P is a new symbol
  EXPECT_EQ(vocabulary.items, Block({1, 2, 3, 2, 0, 3, 2, 1, 0, 4, 2, 0}));
  EXPECT_EQ(vocabulary.codeCount, 4);
  EXPECT_EQ(vocabulary.characterTable['p'], 1);
  EXPECT_EQ(vocabulary.characterTable['P'], 4);
}

TEST(AddItem, ItemsWithoutWordAreTheMarker) {
  for (const char* line : {"*", "* loan", "*loan", "(chien)", "", "  "}) {
    SCOPED_TRACE(line);
    LoadedVocabulary vocabulary;
    EXPECT_TRUE(AddItem(vocabulary, line));
    EXPECT_EQ(vocabulary.items, Block({122, 0}));
    EXPECT_EQ(vocabulary.codeCount, 0);
  }
}

TEST(AddItem, FromTheHundredAndTwentyFirstCharacterOnAllShareOneCode) {
  LoadedVocabulary vocabulary;
  std::string word;
  for (int c = 0; c < 130; ++c) word.push_back(static_cast<char>(0x80 + c));
  AddItem(vocabulary, word);
  ASSERT_EQ(vocabulary.items.size(), 131u);
  for (int c = 0; c < 120; ++c) EXPECT_EQ(vocabulary.items[static_cast<std::size_t>(c)], c + 1);
  for (int c = 120; c < 130; ++c) EXPECT_EQ(vocabulary.items[static_cast<std::size_t>(c)], 121);
  EXPECT_EQ(vocabulary.codeCount, 121);
}

TEST(LoadVocabulary, PaddingAndWarnings) {
  struct Case {
    const char* what;
    int declared;
    std::vector<std::string> items;
    const char* errorFile;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"95 of 100 item lines", 100, Repeated("ka", 95), "V.VOC is short: 95 items.\r\n"},
      {"20 of 100 missing", 100, Joined(Repeated("*", 20), Repeated("ka", 80)), ""},
      {"21 of 100 missing", 100, Joined(Repeated("(loan)", 21), Repeated("ka", 79)),
       "V.VOC: many loanword or missing items (21)\r\n"},
      // 19 of the 95 read are missing: the 5 padded items do not count.
      {"19 of 95 missing", 100, Joined(Repeated("*", 19), Repeated("ka", 76)),
       "V.VOC is short: 95 items.\r\n"},
      // The one line read from a file that has ended is item 1, missing.
      {"no item lines", 100, none,
       "V.VOC is short: 1 items.\r\nV.VOC: many loanword or missing items (1)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LppRunFixture f;
    ReadStudy(f, c.declared, c.items);
    ASSERT_TRUE(LoadVocabulary(f.run, 1));
    const LoadedVocabulary& vocabulary = *f.run.At(1).loaded;
    EXPECT_EQ(Word(vocabulary, 1),
              c.items.empty() || c.items[0] != "ka" ? Block({122}) : Block({1, 2}));
    EXPECT_EQ(Word(vocabulary, 100), c.items.size() < 100 ? Block({122}) : Block({1, 2}));
    f.run.errorFile.Close();
    EXPECT_EQ(ReadBytes("STUDY.ERR"), c.errorFile);
    EXPECT_EQ(f.run.errors, 0u);
    EXPECT_TRUE(f.terminal.console.empty());  // warnings go to the error file only
  }
}

TEST(LoadVocabulary, TakesItsBytesOffTheBudgetAndGivesThemBack) {
  LppRunFixture f;
  ReadStudy(f, 10, Repeated("abc", 10));
  const std::int32_t textSize = f.run.At(1).textSize;
  EXPECT_EQ(textSize, static_cast<std::int32_t>(ReadBytes("V.VOC").size()) - 3 - 10);

  f.run.memoryBudget = textSize + 256;
  ASSERT_TRUE(LoadVocabulary(f.run, 1));
  EXPECT_EQ(f.run.memoryBudget, 0);
  EXPECT_EQ(f.run.At(1).loaded->items.size(), 40u);  // 3 codes and a 0 per item
  UnloadVocabulary(f.run, 1);
  EXPECT_FALSE(f.run.At(1).loaded);
  EXPECT_EQ(f.run.memoryBudget, textSize + 256);

  // One byte short of the largest text size + 256: nothing is allocated.
  f.run.memoryBudget = textSize + 255;
  EXPECT_FALSE(LoadVocabulary(f.run, 1));
  EXPECT_FALSE(f.run.At(1).loaded);
  EXPECT_EQ(f.run.memoryBudget, textSize + 255);
}

// A comparison in blocks loads a vocabulary again: its warnings are told at
// the first load only, so the error file is the same whatever the memory.
TEST(LoadVocabulary, LoadedAgainGivesTheSameCodesAndTellsItsWarningsOnce) {
  LppRunFixture f;
  ReadStudy(f, 12, {"kat", "tak", "*"});
  ASSERT_TRUE(LoadVocabulary(f.run, 1));
  const std::vector<std::uint8_t> first = f.run.At(1).loaded->items;
  UnloadVocabulary(f.run, 1);
  ASSERT_TRUE(LoadVocabulary(f.run, 1));
  EXPECT_EQ(f.run.At(1).loaded->items, first);
  f.run.errorFile.Close();
  const std::string warnings =
      "V.VOC is short: 3 items.\r\nV.VOC: many loanword or missing items (1)\r\n";
  EXPECT_EQ(ReadBytes("STUDY.ERR"), warnings);
  EXPECT_EQ(f.run.warnings, 2u);
}

TEST(LoadVocabulary, TheItemBlockHoldsEveryItemWhenTheTextSizeFallsShort) {
  struct Case {
    const char* what;
    std::string file;
  };
  std::string lfOnly = "Vee\n10\n";
  for (int k = 0; k < 10; ++k) lfOnly += k % 2 == 0 ? "ab\n" : "ba\n";
  const Case cases[] = {
      // A text size below 0: 2000 items declared, two given.
      {"far shorter than declared", VocabularyText("Vee", 2000, {"ab", "ba"})},
      // Lines ending in one byte leave no room for the bytes 0.
      {"LF line ends", lfOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LppRunFixture f;
    WriteBytes("V.VOC", c.file);
    WriteLines("STUDY.LST", {"v"});
    ASSERT_TRUE(ReadStudyList(f.run));
    const std::int32_t budget = f.run.memoryBudget;
    ASSERT_TRUE(LoadVocabulary(f.run, 1));
    const LoadedVocabulary& vocabulary = *f.run.At(1).loaded;
    std::int32_t position = 1;
    for (int k = 1; k <= f.run.items; ++k) NextWord(vocabulary, position);
    EXPECT_EQ(position, static_cast<std::int32_t>(vocabulary.items.size()) + 1);
    EXPECT_EQ(Word(vocabulary, 2), Block({2, 1}));
    // The budget follows the block as it grew.
    EXPECT_EQ(budget - f.run.memoryBudget,
              static_cast<std::int32_t>(vocabulary.items.size()) + 256);
    UnloadVocabulary(f.run, 1);
    EXPECT_EQ(f.run.memoryBudget, budget);
  }
}

TEST(LoadVocabulary, EveryByteValueIsASymbol) {
  std::vector<std::string> items;
  std::string line;
  for (int b = 0; b < 256; ++b) {
    // Line ends and the end-of-file byte cannot stand inside a line.
    if (b == '\r' || b == '\n' || b == 0x1A) continue;
    line.push_back(static_cast<char>(b));
    if (line.size() == 25) {
      items.push_back(line);
      line.clear();
    }
  }
  items.push_back(line);
  LppRunFixture f;
  ReadStudy(f, 11, items);
  ASSERT_TRUE(LoadVocabulary(f.run, 1));
  const LoadedVocabulary& vocabulary = *f.run.At(1).loaded;
  EXPECT_EQ(vocabulary.codeCount, 121);
  EXPECT_EQ(vocabulary.characterTable[0], 1);  // the byte 0 is a symbol like any other
  for (std::uint8_t code : Word(vocabulary, 11)) EXPECT_EQ(code, 121);
}

TEST(AddItem, ACharacterWithItsMarksIsOneSymbol) {
  LoadedVocabulary vocabulary;
  // pɔ̃tɔ t̪é: p, ɔ̃, t, ɔ, t̪ and é are six symbols; ɔ̃ and ɔ, t̪ and t differ.
  EXPECT_FALSE(AddItem(vocabulary, "p\xC9\x94\xCC\x83t\xC9\x94 t\xCC\xAA\xC3\xA9"));
  EXPECT_FALSE(AddItem(vocabulary, "\xC9\x94\xCC\x83t\xCC\xAA"));
  EXPECT_EQ(vocabulary.items, Block({1, 2, 3, 4, 5, 6, 0, 2, 5, 0}));
  EXPECT_EQ(vocabulary.codeCount, 6);
}

TEST(AddItem, TheCodesOfCharactersOfOneTwoThreeAndFourBytesFollowFirstAppearance) {
  // 130 distinct characters of every length: the first 120 get their own
  // codes, all later new ones share 121.
  std::vector<std::string> characters;
  const auto add = [&](char32_t first, int count) {
    for (char32_t c = first; c < first + static_cast<char32_t>(count); ++c) {
      characters.emplace_back();
      AppendUtf8(c, characters.back());
    }
  };
  add(U'A', 26);     // one byte
  add(0x250, 40);    // IPA, two bytes
  add(0x1E00, 40);   // Latin Extended Additional, three bytes
  add(0x10400, 24);  // Deseret, four bytes
  LoadedVocabulary vocabulary;
  for (const std::string& character : characters) AddItem(vocabulary, character + characters[0]);
  EXPECT_EQ(vocabulary.codeCount, 121);
  std::vector<std::uint8_t> expected;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    expected.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(k + 1, 121)));
    expected.push_back(1);
    expected.push_back(0);
  }
  EXPECT_EQ(vocabulary.items, expected);
}

// The forms of a published dataset as it is published (CLDF, UTF-8 with
// combining diacritics), where the build names it (SUITE_REALDATA).
#ifdef SUITE_REALDATA_DIR
namespace {

// The fields of one line of a CSV file: separated by commas, a field in
// double quotes may hold commas, and "" in it stands for one ".
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

TEST(LoadVocabulary, PublishedFormsCodeALetterWithItsDiacriticAsOneSymbol) {
  std::ifstream forms(std::string(SUITE_REALDATA_DIR) + "/cldf/uralex/forms.csv");
  ASSERT_TRUE(forms.good());
  std::string line;
  std::getline(forms, line);
  const std::vector<std::string> header = CsvFields(line);
  const auto column = static_cast<std::size_t>(
      std::find(header.begin(), header.end(), "Form") - header.begin());
  ASSERT_LT(column, header.size());
  // The forms that hold a letter with a combining mark (i̮, e̮, ə̑ ...), 200 of them.
  std::vector<std::string> words;
  while (words.size() < 200 && std::getline(forms, line)) {
    const std::vector<std::string> fields = CsvFields(line);
    if (fields.size() <= column) continue;
    const std::string word = Normalise(fields[column]);
    if (word.empty() || word[0] == '*' || CharacterCount(word) == word.size()) continue;
    bool mark = false;
    ForEachCharacter(word, [&](std::string_view character) {
      std::size_t length = 0;
      DecodeAt(character, 0, length);
      mark = mark || length < character.size();
    });
    if (mark) words.push_back(word);
  }
  ASSERT_EQ(words.size(), 200u);

  LppRunFixture f;
  ReadStudy(f, 200, words);
  ASSERT_TRUE(LoadVocabulary(f.run, 1));
  const LoadedVocabulary& vocabulary = *f.run.At(1).loaded;
  std::int32_t position = 1;
  std::map<std::string, std::uint8_t> codeOf;
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    const std::span<const std::uint8_t> codes = NextWord(vocabulary, position);
    // A code a character, the same code for the same character and another
    // one for every other character: i̮ is not i, and one symbol.
    ASSERT_EQ(codes.size(), CharacterCount(word));
    std::size_t k = 0;
    ForEachCharacter(word, [&](std::string_view character) {
      const auto [entry, added] = codeOf.emplace(std::string(character), codes[k]);
      EXPECT_EQ(entry->second, codes[k]) << character;
      ++k;
    });
  }
  std::set<std::uint8_t> distinct;
  for (const auto& [character, code] : codeOf) distinct.insert(code);
  EXPECT_EQ(distinct.size(), std::min<std::size_t>(codeOf.size(), 121));
  EXPECT_GT(codeOf.count("i\xCC\xAE"), 0u);  // i with the inverted breve below
  EXPECT_NE(codeOf["i\xCC\xAE"], codeOf["i"]);
}
#endif
