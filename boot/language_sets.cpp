/*
 * Reduces rooted trees, joined trees and networks to bitsets of languages, so that a branch of one
 * tree is found in another by plain equality. GroupsOfTree reads the columns of the group paths
 * and collects members through GroupAt, while LanguagesBelow gathers them from the leaves up.
 * Divisions and splits have no top or bottom, so both pass through DivisionSide, which gives the
 * two halves of one cut the same set.
 */
#include "boot/language_sets.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Works from the leaves up: a child's set is complete before it is merged into its parent's.
// `below` must already have a cell for each node.
void AddBelow(const RootedTree& tree, int node, std::vector<LanguageSet>& below) {
  const TreeNode& here = tree.nodes[At(node)];
  if (here.language > 0) below[At(node)].set(At(here.language));
  for (int child : here.children) {
    AddBelow(tree, child, below);
    below[At(node)] |= below[At(child)];
  }
}

}  // namespace

LanguageSet GroupAt(const GroupPaths& paths, int n, int language, int level) {
  const char16_t group = paths[At(language)][At(level - 1)];
  LanguageSet members;
  for (int i = 1; i <= n; ++i) {
    if (paths[At(i)][At(level - 1)] == group) members.set(At(i));
  }
  return members;
}

std::vector<LanguageSet> GroupsOfTree(const GroupPaths& paths, int n) {
  std::vector<LanguageSet> groups;
  // The depth is read from language 1, so the other paths must be at least as long.
  const int depth = n > 0 ? static_cast<int>(paths[1].size()) : 0;
  for (int level = 1; level <= depth; ++level) {
    // A group's character at a level names it for the whole level, so the
    // first language with each character stands for its group.
    std::vector<bool> seen(At(n) + 33, false);
    for (int i = 1; i <= n; ++i) {
      const char16_t group = paths[At(i)][At(level - 1)];
      if (seen[group]) continue;
      seen[group] = true;
      const LanguageSet members = GroupAt(paths, n, i, level);
      const std::size_t size = members.count();
      // Drops single languages and the group of all: with n = 5, sizes 2 to 4 stay.
      if (size < 2 || size + 1 > At(n)) continue;
      // A group that goes down several levels without dividing is one group.
      if (std::find(groups.begin(), groups.end(), members) == groups.end()) {
        groups.push_back(members);
      }
    }
  }
  return groups;
}

LanguageSet DivisionSide(const LanguageSet& set, int n) {
  // With n = 5, {1, 3} becomes {2, 4, 5}, while {2, 4, 5} is returned as it is.
  if (!set[1]) return set;
  LanguageSet other;
  for (int i = 2; i <= n; ++i) {
    if (!set[At(i)]) other.set(At(i));
  }
  return other;
}

std::vector<LanguageSet> DivisionsOfJoinedTree(const JoinedTree& tree) {
  const int n = tree.languages;
  // Nodes 1 .. n are the languages; every join adds the next number, and
  // its branches come before any branch from it.
  std::vector<LanguageSet> below(At(n) + tree.branches.size() + 2);
  for (int i = 1; i <= n; ++i) below[At(i)].set(At(i));
  std::vector<LanguageSet> divisions;
  for (const JoinedTree::Branch& branch : tree.branches) {
    // Relies on the branch order: with n = 4, languages 1 and 2 must have reached node 5 before 5
    // is merged into 6.
    below[At(branch.to)] |= below[At(branch.from)];
  }
  for (const JoinedTree::Branch& branch : tree.branches) {
    if (branch.from <= n) continue;
    const LanguageSet side = DivisionSide(below[At(branch.from)], n);
    const std::size_t size = side.count();
    // The side lacks language 1, so size n - 1 would leave that language alone. With n = 5, sizes
    // 2 and 3 stay.
    if (size < 2 || size + 2 > At(n)) continue;
    // Opposite halves, such as {1, 2} and {3, 4} of 4 languages, both arrive here as {3, 4}.
    if (std::find(divisions.begin(), divisions.end(), side) == divisions.end()) {
      divisions.push_back(side);
    }
  }
  return divisions;
}

std::vector<LanguageSet> SplitsOfNetwork(const Network& network) {
  const int n = static_cast<int>(network.order.size());
  std::vector<LanguageSet> splits;
  for (const NetworkSplit& split : network.splits) {
    LanguageSet side;
    for (int language : split.side) side.set(At(language + 1));
    // Nothing is filtered out, so splits[k] stays the k-th split of the network.
    splits.push_back(DivisionSide(side, n));
  }
  return splits;
}

std::vector<LanguageSet> LanguagesBelow(const RootedTree& tree) {
  std::vector<LanguageSet> below(tree.nodes.size());
  if (!tree.nodes.empty()) AddBelow(tree, 0, below);
  return below;
}
