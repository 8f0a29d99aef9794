#include "lpp/similarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "lpp/vocabulary_coding.h"
#include "lpp/lpp_fixtures.h"
#include "tests/support/random_text.h"

namespace {

LoadedVocabulary Coded(const std::vector<std::string>& items) {
  LoadedVocabulary vocabulary;
  for (const std::string& item : items) AddItem(vocabulary, item);
  return vocabulary;
}

std::int16_t Items(const std::vector<std::string>& items) {
  return static_cast<std::int16_t>(items.size());
}

// Words of 1 to 6 symbols from a few letters, now and then a missing item.
std::vector<std::string> RandomWords(std::mt19937& random, int n) {
  std::vector<std::string> words;
  for (int k = 0; k < n; ++k) {
    if (random() % 10 == 0) {
      words.push_back("*");
      continue;
    }
    words.push_back(RandomText(random, 1 + random() % 6, "abcdefgh"));
  }
  return words;
}

std::string Renamed(const std::string& word) {
  if (word == "*") return word;
  std::string renamed;
  for (char c : word) renamed.push_back(static_cast<char>(c - 'a' + 'K'));
  return renamed;
}

}  // namespace

TEST(Similarity, EdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> a;
    std::vector<std::string> b;
    double expected;
  };
  const Case cases[] = {
      // Every item missing in one of the two: N = 0.
      {"nothing to count", Joined(Repeated("*", 5), Repeated("ab", 5)),
       Joined(Repeated("ab", 5), Repeated("(loan)", 5)), 0.0},
      // Ten cells of count 1, each expected 0.1: all left out, N' = 0.
      {"every expected count below 5",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
       {"k", "l", "m", "n", "o", "p", "q", "r", "s", "t"},
       0.0},
      // Counts 10, 0, 0, 10, every expected count 5: S = 20, N' = 20.
      {"two symbols following two", Joined(Repeated("x", 10), Repeated("y", 10)),
       Joined(Repeated("p", 10), Repeated("q", 10)), 1.0},
      // Four equal counts: S = 0.
      {"equal counts", Repeated("ab", 10), Repeated("cd", 10), 0.0},
      // Pairs of words of 2 and 1 symbols: counts 10, 10 over x and 10, 10
      // over y; eight cells expected 5 each, S = 40, N' = 40.
      {"every symbol paired with every symbol", Joined(Repeated("ab", 10), Repeated("cd", 10)),
       Joined(Repeated("x", 10), Repeated("y", 10)), 1.0},
      // The pair z, w of the last item is expected 41 times too seldom: that
      // cell and the empty ones beside it are left out, N' = 40 of N = 41,
      // S = 1682 / 41, and the coefficient passes 1.
      {"cells left out of N'", Joined(Joined(Repeated("x", 20), Repeated("y", 20)), {"z"}),
       Joined(Joined(Repeated("p", 20), Repeated("q", 20)), {"w"}),
       std::sqrt(1682.0 / 41.0 / 40.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.a.size(), c.b.size());
    EXPECT_DOUBLE_EQ(Similarity(Coded(c.a), Coded(c.b), Items(c.a)), c.expected);
  }
}

TEST(Similarity, SymmetricAndBlindToHowSymbolsAreWritten) {
  std::mt19937 random(1993);
  for (int study = 0; study < 5; ++study) {
    SCOPED_TRACE(study);
    const std::vector<std::string> a = RandomWords(random, 200);
    std::vector<std::string> b = RandomWords(random, 200);
    // Related words: b keeps half of a's.
    for (std::size_t k = 0; k < b.size(); k += 2) b[k] = a[k];
    std::vector<std::string> renamed;
    for (const std::string& word : a) renamed.push_back(Renamed(word));

    const double ab = Similarity(Coded(a), Coded(b), 200);
    EXPECT_GT(ab, 0.0);
    EXPECT_NEAR(Similarity(Coded(b), Coded(a), 200), ab, 1e-12);
    EXPECT_DOUBLE_EQ(Similarity(Coded(renamed), Coded(b), 200), ab);
  }
}

TEST(Similarity, CountsBeyondSixteenBitsDoNotWrap) {
  // Words of 255 times one symbol pair 65,025 times an item. Counts of
  // 100 x 65,025 and 65,025 off the diagonal give phi = 100 / 101; in 16 bits
  // they would wrap to 14,436 and -511.
  const std::string longA(255, 'a');
  const std::string longB(255, 'b');
  const std::vector<std::string> a = Joined(Repeated(longA, 101), Repeated(longB, 100));
  const std::vector<std::string> b =
      Joined(Joined(Repeated(longA, 100), {longB}), Repeated(longB, 100));
  EXPECT_NEAR(Similarity(Coded(a), Coded(b), 201), 100.0 / 101.0, 1e-12);
}

namespace {

// The measure counted the plain way, from the words as written: every
// character of a word of a with every character of the word of b.
double PlainSimilarity(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::map<std::pair<char, char>, std::int64_t> counts;
  std::map<char, std::int64_t> rows;
  std::map<char, std::int64_t> columns;
  std::int64_t total = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k] == "*" || b[k] == "*") continue;
    for (char x : a[k]) {
      for (char y : b[k]) {
        ++counts[{x, y}];
        ++rows[x];
        ++columns[y];
        ++total;
      }
    }
  }
  if (total == 0) return 0.0;
  double sum = 0.0;
  std::int64_t kept = total;
  for (const auto& [x, rowTotal] : rows) {
    for (const auto& [y, columnTotal] : columns) {
      const double observed = static_cast<double>(counts[{x, y}]);
      const double expected = static_cast<double>(rowTotal) / static_cast<double>(total) *
                              static_cast<double>(columnTotal);
      if (expected < 5.0) {
        kept -= counts[{x, y}];
      } else {
        sum += (observed - expected) * (observed - expected) / expected;
      }
    }
  }
  return kept <= 0 ? 0.0 : std::sqrt(sum / static_cast<double>(kept));
}

}  // namespace

TEST(Similarity, WordsOfEveryLengthAsCountedThePlainWay) {
  // Words of 1 to 20 symbols, so that their ends fall everywhere in and
  // after a stretch of eight bytes, the last one too; now and then missing.
  std::mt19937 random(8);
  for (int study = 0; study < 20; ++study) {
    SCOPED_TRACE(study);
    const int n = 10 + static_cast<int>(random() % 40);
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (int k = 0; k < n; ++k) {
      for (std::vector<std::string>* words : {&a, &b}) {
        if (random() % 12 == 0) {
          words->push_back("*");
          continue;
        }
        std::string word;
        for (auto length = 1 + random() % 20; length > 0; --length) {
          word.push_back(static_cast<char>('a' + random() % 5));
        }
        words->push_back(word);
      }
    }
    // Symbols are coded by first appearance; the plain count needs the
    // letters alone, the same in both languages only by chance.
    EXPECT_DOUBLE_EQ(Similarity(Coded(a), Coded(b), static_cast<std::int16_t>(n)),
                     PlainSimilarity(a, b));
  }
}
