#include "nex/translated_tree.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const std::map<std::string, int> kNumbers = {
    {"ALPHA", 1}, {"South Saami", 2}, {"it's", 3}, {"Quechua (4)", 4}};

int NumberOf(const std::string& name) {
  const auto found = kNumbers.find(name);
  return found == kNumbers.end() ? 0 : found->second;
}

TEST(TranslatedTree, LeavesByNumberSupportAsComments) {
  struct Case {
    std::string newick;
    std::optional<std::string> translated;
  };
  const Case cases[] = {
      {"((ALPHA:92,'South Saami':72)62:140,('it''s':1.5,'Quechua (4)':2):3);",
       "((1:92,2:72):140[&support=62],(3:1.5,4:2):3);"},
      // Unquoted underscores are blanks; blanks, line ends and comments go.
      {"(ALPHA ,\n South_Saami [a comment], (it's:1,'Quechua (4)'))root;\n",
       "((1,2):0,(3:1,4))[&label='root'];"},
      // More than two children: pairs joined by branches of length 0. A
      // negative length: 0, its figure kept.
      {"(ALPHA,South_Saami:-12.5,it's,'Quechua (4)')100;",
       "(((1,2:0[&length=-12.5]):0,3):0,4)[&support=100];"},
      {"((ALPHA,South_Saami)62:-3,(it's,'Quechua (4)'));",
       "((1,2):0[&support=62,length=-3],(3,4));"},
      // Not a tree of the four languages.
      {"(ALPHA,South_Saami,it's);", std::nullopt},
      {"(ALPHA,ALPHA,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"(ALPHA,BETA,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"(ALPHA,South_Saami,it's,'Quechua (4)'", std::nullopt},
      {"(ALPHA,South_Saami,it's,'Quechua (4)):1;", std::nullopt},
      {"(ALPHA:x,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"", std::nullopt},
      {std::string(20000, '('), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslatedTree(c.newick, NumberOf, 4), c.translated) << c.newick;
  }
}

TEST(TranslatedTree, LeavesByTheirLabels) {
  EXPECT_EQ(TranslatedTree("((ALPHA:1,'South Saami':2)9:3,(it's,'Quechua (4)'));", NumberOf, 4,
                           [](int language) { return "L" + std::to_string(language); }),
            "((L1:1,L2:2):3[&support=9],(L3,L4));");
}

// The deepest tree of the largest study: 10,001 leaves, each branching off
// the path to the last.
TEST(TranslatedTree, TheDeepestTreeOf10001Leaves) {
  constexpr int kLeaves = 10001;
  std::string newick;
  for (int leaf = 1; leaf < kLeaves; ++leaf) newick += "(L" + std::to_string(leaf) + ",";
  newick += "L" + std::to_string(kLeaves) + std::string(kLeaves - 1, ')') + ";";
  const auto number = [](const std::string& label) { return std::stoi(label.substr(1)); };
  const std::optional<std::string> translated = TranslatedTree(newick, number, kLeaves);
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->substr(0, 8), "(1,(2,(3");
}

}  // namespace
