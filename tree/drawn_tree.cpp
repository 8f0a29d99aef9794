#include "tree/drawn_tree.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Builder {
  const PercentageMatrix& lengths;
  const GroupPaths& paths;
  const LanguageNames& names;
  std::vector<int> rows;  // the languages in the drawing's order
  int depth = 0;
  RootedTree tree;

  char16_t GroupAt(int language, int level) const {
    return paths[static_cast<std::size_t>(language)][static_cast<std::size_t>(level - 1)];
  }

  // The group of rows [first, last) at `level` (level 0: the root), whose
  // branch so far has `length`: goes down while the group stays whole, then
  // adds its node and the nodes of its parts. Answers the node's index.
  int Add(int first, int last, int level, double length) {
    const int language = rows[static_cast<std::size_t>(first)];
    while (level < depth && GroupAt(rows[static_cast<std::size_t>(last - 1)], level + 1) ==
                                GroupAt(language, level + 1)) {
      ++level;
      length += lengths.Cell(language, level);
    }
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    tree.nodes.back().length = length;
    if (level == depth) {
      // Every language is a group of its own at the deepest level.
      tree.nodes.back().language = language;
      tree.nodes.back().name = names[language];
      return index;
    }
    std::vector<int> children;
    for (int start = first; start < last;) {
      const char16_t group = GroupAt(rows[static_cast<std::size_t>(start)], level + 1);
      int end = start + 1;
      while (end < last && GroupAt(rows[static_cast<std::size_t>(end)], level + 1) == group) ++end;
      children.push_back(Add(start, end, level + 1,
                             lengths.Cell(rows[static_cast<std::size_t>(start)], level + 1)));
      start = end;
    }
    tree.nodes[static_cast<std::size_t>(index)].children = children;
    return index;
  }
};

}  // namespace

RootedTree DrawnTree(const PercentageMatrix& lengths, const GroupPaths& paths,
                     const LanguageNames& names) {
  const int n = lengths.rows;
  Builder builder{lengths, paths, names, {}, static_cast<int>(paths[1].size()), {}};
  for (int i = 1; i <= n; ++i) builder.rows.push_back(i);
  // The drawing's order: the paths sorted byte by byte, so the members of a
  // group are neighbours and groups follow their characters level by level.
  std::sort(builder.rows.begin(), builder.rows.end(), [&](int a, int b) {
    return paths[static_cast<std::size_t>(a)] < paths[static_cast<std::size_t>(b)];
  });
  builder.Add(0, n, 0, 0.0);
  return builder.tree;
}
