#include "nex/labels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct LabelCase {
  std::vector<std::string> names;
  std::vector<std::string> nexus;
  std::vector<std::string> codes;
};

TEST(LabelsOf, WordsWhereTheNamesCanBeOneCodesElsewhere) {
  const LabelCase cases[] = {
      // Blanks become underscores; codes keep 10 characters.
      {{"South Saami", "Veps", "Standard Estonian"},
       {"South_Saami", "Veps", "Standard_Estonian"},
       {"South_Saam", "Veps", "Standard_E"}},
      // Quotes, brackets, hyphens, underscores and letters beyond ASCII
      // cannot be words: the code stands in.
      {{"'ōlelo Hawai'i", "Komi-Zyrian", "Reo Māori", "Leo (old)", "South_Saami"},
       {"lelo_Hawai", "Komi_Zyria", "Reo_M_ori", "Leo_old", "South_Saam"},
       {"lelo_Hawai", "Komi_Zyria", "Reo_M_ori", "Leo_old", "South_Saam"}},
      // The same first 10 characters: the codes end in the numbers.
      {{"Quechua Cuzco", "Quechua Cuzqueno", "Aymara"},
       {"Quechua_Cuzco", "Quechua_Cuzqueno", "Aymara"},
       {"Quechua_C1", "Quechua_C2", "Aymara"}},
      // Names alike but for case: neither is a word; a number is no word;
      // a name of no ASCII letter gets L and its number.
      {{"Tupi", "TUPI", "1980", "ǃXóõ"},
       {"Tupi1", "TUPI2", "L1980_3", "X"},
       {"Tupi1", "TUPI2", "L1980_3", "X"}},
      {{"ǂǂ", "Ab", "Cd"}, {"L1", "Ab", "Cd"}, {"L1", "Ab", "Cd"}},
  };
  for (const LabelCase& c : cases) {
    const LanguageLabels labels = LabelsOf(c.names);
    EXPECT_EQ(labels.nexus, c.nexus) << c.names[0];
    EXPECT_EQ(labels.codes, c.codes) << c.names[0];
  }
}

// However the names clash, the labels and the codes are each unlike one
// another, case set aside, and the codes at most 10 characters of letters,
// digits and underscores.
TEST(LabelsOf, LabelsAndCodesAreUniqueWhateverTheNames) {
  std::vector<std::string> names;
  // Sixty names alike, whose codes L1 .. L60 the next sixty names have, and
  // the next ones L01 ... L060 too.
  for (int i = 1; i <= 60; ++i) names.push_back("L");
  for (int i = 1; i <= 60; ++i) names.push_back("L" + std::to_string(i));
  for (int i = 1; i <= 60; ++i) names.push_back("L0" + std::to_string(i));
  names.push_back("Same name");
  names.push_back("same  NAME");
  const LanguageLabels labels = LabelsOf(names);
  for (const std::vector<std::string>* set : {&labels.nexus, &labels.codes}) {
    std::set<std::string> folded;
    for (const std::string& label : *set) {
      std::string f;
      for (char c : label) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(folded.insert(f).second) << label;
    }
  }
  for (const std::string& code : labels.codes) {
    EXPECT_LE(code.size(), kCodeLength) << code;
    EXPECT_EQ(
        code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
        std::string::npos)
        << code;
  }
}

}  // namespace
