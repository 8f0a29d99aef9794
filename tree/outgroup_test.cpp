/*
 * Tests the outgroup from both ends: rooting a small hand-made tree on given language numbers, and
 * reading those numbers from the option's text. The trees are compared as Newick text, which shows
 * the place of the root, the halved branch and the order of children at once. The refusals are
 * compared word for word, so a changed message must be changed here too.
 */
#include "tree/outgroup.h"

#include <gtest/gtest.h>

#include "tree/rooted_tree.h"

namespace {

// 6 = (A, B), 7 = (C, D); 6, 7 and E meet in the centre, 8. Every branch is
// 2 long but the one from 6 to the centre, -1, which is taken as 0 (as the
// midpoint takes it).
JoinedTree FiveLanguages() {
  JoinedTree joined;
  joined.languages = 5;
  // Two branches for each of the two joins and three for the centre: 2 * 5 - 3 = 7.
  joined.branches = {{1, 6, 2}, {2, 6, 2}, {3, 7, 2}, {4, 7, 2}, {6, 8, -1}, {7, 8, 2}, {5, 8, 2}};
  return joined;
}

// Numbers the names from 1 in the order given, as the trees number their languages.
LanguageNames Names(const std::vector<std::string>& given) {
  LanguageNames names;
  for (std::size_t i = 0; i < given.size(); ++i) names[static_cast<int>(i) + 1] = given[i];
  return names;
}

}  // namespace

TEST(OutgroupRooted, AtTheMiddleOfTheBranchThatPartsTheGroup) {
  struct Case {
    std::vector<int> outgroup;
    const char* newick;  // "" for a group the tree does not hold
  };
  // For {3, 4} the branch from 7 to the centre, 2 long, is cut into 1 and 1. {5, 2, 1} is the
  // other side of that branch and gives the same text, since neither the side named nor the order
  // matters. For {1, 2} the branch of -1 counts as 0, so both halves are 0. No single branch parts
  // {1, 3} or {2, 5}.
  const Case cases[] = {
      {{5}, "(((A:2,B:2):0,(C:2,D:2):2):1,E:1);"},
      {{1, 2, 3, 4}, "(((A:2,B:2):0,(C:2,D:2):2):1,E:1);"},  // the same branch
      {{3, 4}, "(((A:2,B:2):0,E:2):1,(C:2,D:2):1);"},
      {{5, 2, 1}, "(((A:2,B:2):0,E:2):1,(C:2,D:2):1);"},
      {{1, 2}, "((A:2,B:2):0,((C:2,D:2):2,E:2):0);"},
      {{3}, "((((A:2,B:2):0,E:2):2,D:2):1,C:1);"},
      {{2}, "((A:2,((C:2,D:2):2,E:2):0):1,B:1);"},
      {{1, 3}, ""},
      {{2, 5}, ""},
  };
  const LanguageNames names = Names({"A", "B", "C", "D", "E"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.outgroup));
    const RootedTree tree = OutgroupRooted(FiveLanguages(), names, c.outgroup);
    // The tree without nodes is turned into "" here, so NewickText is called only on a tree that
    // has some.
    EXPECT_EQ(tree.nodes.empty() ? std::string() : NewickText(tree), c.newick);
  }
}

TEST(OutgroupLanguages, NamesAsTheMatrixOrTheNewickFilesGiveThemAndTheRefusals) {
  // Languages 3 and 4 share a name that ends in a blank, and 6 begins with one, so that trimming
  // and numbering are tested together.
  const LanguageNames names = Names({"Gothic", "Old Norse", "Semitic language of ", "Semitic language of ", "Hittite",
                                     " Tocharian"});
  struct Case {
    const char* value;
    std::vector<int> outgroup;
    const char* refusal;  // "" for none
  };
  // The label of language 4 has two blanks before "(4)", the name's own and the one before the
  // number. The o followed by a combining diaeresis comes back in the refusal as the single
  // composed letter, and "gothic" fails because case counts in the lookup.
  const Case cases[] = {
      {"Hittite", {5}, ""},
      {"Old Norse, Gothic", {2, 1}, ""},
      {"Tocharian", {6}, ""},
      {"Semitic language of  (4)", {4}, ""},
      {"Go\xcc\x88thic", {}, "\"G\xc3\xb6thic\" is not the name of a language of DATA.PC."},
      {"gothic", {}, "\"gothic\" is not the name of a language of DATA.PC."},
      {"Semitic language of",
       {},
       "\"Semitic language of\" is the name of 2 languages of DATA.PC: give it with its number, as the Newick files "
       "do, \"Semitic language of  (3)\"."},
      {"Hittite,Hittite", {}, "\"Hittite\" is named twice in --outgroup."},
      {"", {}, "--outgroup takes the names of languages separated by commas, such as --outgroup \"Gothic,Old Norse\"."},
      {"Hittite,",
       {},
       "--outgroup takes the names of languages separated by commas, such as --outgroup \"Gothic,Old Norse\"."},
      {"Gothic,Old Norse,Semitic language of  (3),Semitic language of  (4),Hittite,Tocharian",
       {},
       "--outgroup names every language of DATA.PC: an outgroup must leave some out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<int> outgroup;
    const std::optional<std::string> refusal = OutgroupLanguages(c.value, names, 6, "DATA.PC", outgroup);
    EXPECT_EQ(refusal.value_or(""), c.refusal);
    // After a refusal the outgroup may be partly filled, as by the first "Hittite" of
    // "Hittite,Hittite", so it is compared only on success.
    if (!refusal) {
      EXPECT_EQ(outgroup, c.outgroup);
    }
  }
}

TEST(RootedOnOutgroup, AGroupTheTreeDoesNotHoldIsRefusedWithTheNames) {
  const LanguageNames names = Names({"A", "B", "C", "D", "E"});
  RootedTree tree;
  EXPECT_EQ(RootedOnOutgroup(FiveLanguages(), names, {1, 3}, tree).value_or(""),
            "The neighbour-joining tree does not hold A, C as one group apart from the other languages, so it "
            "cannot be rooted on them.");
  // The same tree variable is used again: the refused call left it without nodes, and this one
  // must fill it.
  EXPECT_EQ(RootedOnOutgroup(FiveLanguages(), names, {3, 4}, tree), std::nullopt);
  EXPECT_EQ(NewickText(tree), "(((A:2,B:2):0,E:2):1,(C:2,D:2):1);");
}
