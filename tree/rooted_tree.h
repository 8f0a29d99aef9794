// A family tree as the field's tools exchange it: a rooted tree with a
// length on every branch, the languages at its leaves, and written in the
// Newick format that every tree viewer and phylogenetics library reads:
//
//   ((ALPHA:92,BETA:72):140,GAMMA:273):234 ... ;
//
// a leaf is its name, an inner node the list of its children in
// parentheses, optionally followed by a label (a support value, say); each
// node but the root is followed by ":" and the length of the branch that
// leads to it; the tree ends with ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TreeNode {
  int language = 0;           // 1 .. n for a leaf, 0 for an inner node
  std::string name;           // a leaf's language name
  std::string label;          // an inner node's label, written after its ")"
  double length = 0;          // of the branch up to the parent; the root has none
  std::vector<int> children;  // indices into RootedTree::nodes, in the order written
};

struct RootedTree {
  std::vector<TreeNode> nodes;  // nodes[0] is the root
};

// A name as Newick writes it: as it stands where a reader takes it back
// unchanged, else in single quotes with every single quote inside doubled.
// Quoted are names with blanks or other white space and control characters,
// single or double quotes, parentheses, square brackets (comments), braces,
// colons, commas, semicolons, equals signs, backslashes (the readers that
// also read NEXUS stop at these), underscores (an unquoted one reads as a
// blank), and the empty name.
std::string NewickName(std::string_view name);

// A length rounded to hundredths (halves away from zero), written with as
// few decimals as it needs: 273, 111.5, 12.33, -4.
std::string NewickLength(double length);

// A language as a list of names holds it: its name and its number in the
// matrix.
struct NamedLanguage {
  std::string_view name;
  int number = 0;
};

// The name each language is shown with: its name, and where two names
// differ only in the case of A-Z or not at all, each of them with its
// language's number in the matrix after it, "Quechua (7)", "QUECHUA (12)".
// The readers refuse a tree with two leaves of one name, dendropy by default
// also of names that differ in case only; a reader of a list of names cannot
// tell such languages apart either.
std::vector<std::string> NamesTold(const std::vector<NamedLanguage>& languages);

// The name each leaf is shown with (empty for inner nodes): NamesTold of the
// leaves.
std::vector<std::string> LeafLabels(const RootedTree& tree);

// The whole tree on one line, ending with ";" (no line end); the leaves
// are named by LeafLabels.
std::string NewickText(const RootedTree& tree);
