/*
 * Checks the Newick writer from the inside out: names alone, lengths alone, then whole trees built
 * by hand, where nodes[0] is the root and children are indices into nodes. The trees are compared
 * as complete strings, so the order of children, the punctuation and the quoting are all checked
 * together.
 */
#include "tree/rooted_tree.h"

#include <gtest/gtest.h>

#include <string>

TEST(NewickName, QuotedWhereAReaderWouldChangeIt) {
  struct Case {
    std::string name;
    std::string written;
  };
  // The name of two single quotes becomes six: each is doubled, which makes four, and the
  // enclosing pair is added.
  const Case cases[] = {
      {"ALPHA", "ALPHA"},
      {"Komi-Zyrian", "Komi-Zyrian"},
      {"V\xC3\xB5ro", "V\xC3\xB5ro"},  // letters beyond ASCII need nothing
      {"ALPHA OF THE NORTHERN HILLS", "'ALPHA OF THE NORTHERN HILLS'"},
      {"O'Brien", "'O''Brien'"},
      {"''", "''''''"},
      {"Old (Classical)", "'Old (Classical)'"},
      {"a:b", "'a:b'"},
      {"a,b", "'a,b'"},
      {"a;b", "'a;b'"},
      {"a[1]", "'a[1]'"},           // brackets open a comment
      {"South_Saami", "'South_Saami'"},  // unquoted, the underscore reads as a blank
      {"\"Old\"", "'\"Old\"'"},      // readers that also read NEXUS stop at these
      {"a{b}", "'a{b}'"},
      {"a=b", "'a=b'"},
      {"a\\b", "'a\\b'"},
      {"tab\there", "'tab\there'"},
      {"DEL\x7F" "here", "'DEL\x7F" "here'"},
      {"", "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewickName(c.name), c.written);
  }
}

TEST(NewickLength, HundredthsWithTheDecimalsTheyNeed) {
  struct Case {
    double length;
    const char* written;
  };
  // 0.125 is exact in binary, so 0.125 and -0.125 are true halves and show the rounding away from
  // zero on both sides.
  const Case cases[] = {
      {273, "273"},    {0, "0"},         {111.5, "111.5"}, {12.3333, "12.33"}, {0.125, "0.13"},
      {-0.125, "-0.13"}, {-4, "-4"},     {-0.004, "0"},    {7.05, "7.05"},     {1e6 / 3, "333333.33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(NewickLength(c.length), c.written);
  }
}

TEST(NewickText, NestingLengthsAndLabels) {
  RootedTree tree;
  tree.nodes.resize(6);
  // The root gets no length, and none may appear before the ";". The lengths 0 and -3 further down
  // are still written for their branches.
  tree.nodes[0].children = {1, 4, 5};
  tree.nodes[1].children = {2, 3};
  tree.nodes[1].label = "95";
  tree.nodes[1].length = 140;
  tree.nodes[2].name = "ALPHA";
  tree.nodes[2].length = 92;
  tree.nodes[3].name = "O'Brien";
  tree.nodes[3].length = 72.5;
  tree.nodes[4].name = "GAMMA";
  tree.nodes[4].length = 0;
  tree.nodes[5].name = "DELTA";
  tree.nodes[5].length = -3;
  EXPECT_EQ(NewickText(tree), "((ALPHA:92,'O''Brien':72.5)95:140,GAMMA:0,DELTA:-3);");

  RootedTree leaf;
  // A root without children is itself a leaf: its name stands without parentheses or length.
  leaf.nodes.resize(1);
  leaf.nodes[0].name = "ALONE";
  EXPECT_EQ(NewickText(leaf), "ALONE;");
}

// Readers refuse a tree with two leaves of one name (dendropy also when the
// two differ only in case): those leaves carry their language numbers.
TEST(NewickText, LeavesOfOneNameCarryTheirNumbers) {
  RootedTree tree;
  tree.nodes.resize(5);
  tree.nodes[0].children = {1, 2, 3, 4};
  const char* names[] = {"Quechua", "Aymara", "QUECHUA", "Quechua"};
  // Neither in order nor equal to the node indices, so a label that took its number from the
  // leaf's position would be noticed.
  const int languages[] = {7, 2, 12, 3};
  for (int k = 0; k < 4; ++k) {
    tree.nodes[static_cast<std::size_t>(k + 1)].name = names[k];
    tree.nodes[static_cast<std::size_t>(k + 1)].language = languages[k];
    tree.nodes[static_cast<std::size_t>(k + 1)].length = 1;
  }
  EXPECT_EQ(NewickText(tree), "('Quechua (7)':1,Aymara:1,'QUECHUA (12)':1,'Quechua (3)':1);");
}
