/*
 * Writes a RootedTree as one line of Newick. NewickText first has LeafLabels name all the leaves,
 * since whether a name needs its number depends on the others; AppendNode then walks down from
 * node 0, quoting each leaf's label and rounding each branch's length. The labels are indexed like
 * the nodes. Numbers are added before quoting, so the blank and parentheses they bring get their
 * quotes.
 */
#include "tree/rooted_tree.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "common/arithmetic.h"

namespace {

constexpr char kQuote = '\'';

bool NeedsQuotes(std::string_view name) {
  if (name.empty()) return true;
  for (char c : name) {
    // Unsigned, because where char is signed the bytes of UTF-8 letters would be negative and pass
    // for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return true;
    switch (c) {
      case '\'': case '"': case '(': case ')': case '[': case ']':
      case '{': case '}': case ':': case ',': case ';': case '=':
      case '\\': case '_':
        return true;
      default:
        break;
    }
  }
  return false;
}

// A name as the readers compare names: some (dendropy, by default) take
// ALPHA and Alpha for the same taxon.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

void AppendNode(const RootedTree& tree, const std::vector<std::string>& labels, int index,
                std::string& text) {
  const TreeNode& node = tree.nodes[static_cast<std::size_t>(index)];
  if (node.children.empty()) {
    text += NewickName(labels[static_cast<std::size_t>(index)]);
  } else {
    text += '(';
    for (std::size_t k = 0; k < node.children.size(); ++k) {
      if (k > 0) text += ',';
      AppendNode(tree, labels, node.children[k], text);
    }
    text += ')';
    text += node.label;
  }
  if (index != 0) {
    text += ':';
    text += NewickLength(node.length);
  }
}

}  // namespace

std::vector<std::string> NamesTold(const std::vector<NamedLanguage>& languages) {
  std::vector<std::string> folded(languages.size());
  // The keys are views into folded, which has its full size already: growing it later could leave
  // them dangling.
  std::unordered_map<std::string_view, int> alike;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    folded[i] = Folded(languages[i].name);
    ++alike[folded[i]];
  }
  std::vector<std::string> labels(languages.size());
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const NamedLanguage& language = languages[i];
    labels[i] = alike[folded[i]] > 1 ? std::string(language.name) + " (" + std::to_string(language.number) + ")"
                                     : std::string(language.name);
  }
  return labels;
}

std::vector<std::string> LeafLabels(const RootedTree& tree) {
  std::vector<NamedLanguage> leaves;
  // The node index of each entry in leaves, to bring the names told back to their nodes.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (!tree.nodes[i].children.empty()) continue;
    leaves.push_back({tree.nodes[i].name, tree.nodes[i].language});
    at.push_back(i);
  }
  const std::vector<std::string> told = NamesTold(leaves);
  std::vector<std::string> labels(tree.nodes.size());
  for (std::size_t k = 0; k < at.size(); ++k) labels[at[k]] = told[k];
  return labels;
}

std::string NewickName(std::string_view name) {
  if (!NeedsQuotes(name)) return std::string(name);
  std::string quoted(1, kQuote);
  for (char c : name) {
    quoted += c;
    if (c == kQuote) quoted += kQuote;
  }
  quoted += kQuote;
  return quoted;
}

std::string NewickLength(double length) {
  // Rounded before it is split, so the sign is that of the rounded value: -0.004 gives 0 and no
  // "-", while -0.125 gives -13, whose whole part 0 could not carry the sign.
  const std::int32_t hundredths = RoundHalfAway(length * 100.0);
  const std::int32_t whole = std::abs(hundredths) / 100;
  const std::int32_t part = std::abs(hundredths) % 100;
  std::string text = hundredths < 0 ? "-" : "";
  text += std::to_string(whole);
  if (part != 0) {
    text += '.';
    // The tenths digit is written even when 0: 7.05 has part 5 and needs ".05", 111.5 has part 50
    // and stops at ".5".
    text += static_cast<char>('0' + part / 10);
    if (part % 10 != 0) text += static_cast<char>('0' + part % 10);
  }
  return text;
}

std::string NewickText(const RootedTree& tree) {
  std::string text;
  // A tree without nodes has no root to start from and becomes just ";".
  if (!tree.nodes.empty()) AppendNode(tree, LeafLabels(tree), 0, text);
  text += ';';
  return text;
}
