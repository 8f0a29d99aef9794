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
       "(1,2,(3:1,4))[&label='root'];"},
      {"(ALPHA,South_Saami,it's,'Quechua (4)')100;", "(1,2,3,4)[&support=100];"},
      // Not a tree of the four languages.
      {"(ALPHA,South_Saami,it's);", std::nullopt},
      {"(ALPHA,ALPHA,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"(ALPHA,BETA,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"(ALPHA,South_Saami,it's,'Quechua (4)'", std::nullopt},
      {"(ALPHA,South_Saami,it's,'Quechua (4)):1;", std::nullopt},
      {"(ALPHA:x,South_Saami,it's,'Quechua (4)');", std::nullopt},
      {"", std::nullopt},
      {std::string(5000, '('), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslatedTree(c.newick, NumberOf, 4), c.translated) << c.newick;
  }
}

}  // namespace
