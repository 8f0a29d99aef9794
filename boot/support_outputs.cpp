#include "boot/support_outputs.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "platform/characters.h"
#include "tree/drawn_tree.h"
#include "tree/readable_tree.h"
#include "tree/rooted_tree.h"

namespace {

// kFirmSupport in both.
constexpr std::string_view kWeakHeading = "Groups held by fewer than {} % of the replicates:";
constexpr std::string_view kNoWeakGroup = "Every group is held by at least {} % of the replicates.";
// The support, right-aligned in 4 characters, before the group's names.
constexpr std::string_view kPercent = "{:>4} %  ";
constexpr std::string_view kNameSeparator = ", ";
constexpr std::size_t kLineWidth = 79;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// The support of a group or a division, or nothing when the tree's own
// group is not among those counted.
std::string Percent(const std::vector<LanguageSet>& sets, const std::vector<std::int32_t>& held,
                    std::int32_t replicates, const LanguageSet& set) {
  const auto found = std::find(sets.begin(), sets.end(), set);
  if (found == sets.end()) return "";
  const std::int32_t percent =
      SupportPercent(held[static_cast<std::size_t>(found - sets.begin())], replicates);
  return std::to_string(percent);
}

// Every node below the root with languages below it takes a label.
void LabelNodes(RootedTree& tree, const std::function<std::string(const LanguageSet&)>& label) {
  const std::vector<LanguageSet> below = LanguagesBelow(tree);
  for (std::size_t k = 1; k < tree.nodes.size(); ++k) {
    if (!tree.nodes[k].children.empty()) tree.nodes[k].label = label(below[k]);
  }
}

}  // namespace

std::vector<std::string> SupportDrawing(const PercentageMatrix& lengths, const GroupPaths& paths,
                                        const LanguageNames& names, const Support& support) {
  const int n = lengths.rows;
  return DrawTree(lengths, paths, names, [&](int language, int level) {
    const LanguageSet group = GroupAt(paths, n, language, level);
    // A group that goes down several levels without dividing carries its
    // support once, on the branch of the level where it parts from the others.
    if (level > 1 && GroupAt(paths, n, language, level - 1) == group) return std::string();
    const std::string percent = Percent(support.groups, support.groupsHeld, support.replicates, group);
    return percent.empty() ? percent : "(" + percent + ")";
  });
}

std::string SupportNewick(const PercentageMatrix& lengths, const GroupPaths& paths,
                          const LanguageNames& names, const Support& support) {
  RootedTree tree = DrawnTree(lengths, paths, names);
  LabelNodes(tree, [&](const LanguageSet& group) {
    return Percent(support.groups, support.groupsHeld, support.replicates, group);
  });
  return NewickText(tree);
}

std::string JoiningSupportNewick(const JoinedTree& joined, const LanguageNames& names,
                                 const Support& support, const std::vector<int>& outgroup) {
  const int n = joined.languages;
  RootedTree tree = outgroup.empty() ? MidpointRooted(joined, names) : OutgroupRooted(joined, names, outgroup);
  LabelNodes(tree, [&](const LanguageSet& below) {
    const LanguageSet side = DivisionSide(below, n);
    // A division with a single language on one side is held by every tree.
    if (side.count() < 2 || side.count() + 2 > At(n)) return std::to_string(100);
    return Percent(support.divisions, support.divisionsHeld, support.replicates, side);
  });
  return NewickText(tree);
}

std::vector<std::string> WeakGroupsTable(const Support& support, const LanguageNames& matrixNames, int languages) {
  // The names as the Newick files show them: alike ones with their numbers.
  std::vector<NamedLanguage> named;
  for (int i = 1; i <= languages; ++i) named.push_back({matrixNames[i], i});
  const std::vector<std::string> told = NamesTold(named);
  const auto names = [&](int i) -> const std::string& { return told[At(i - 1)]; };
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < support.groups.size(); ++k) {
    const std::int32_t percent = SupportPercent(support.groupsHeld[k], support.replicates);
    if (percent >= kFirmSupport) continue;
    std::string line = fmt::format(kPercent, percent);
    const std::size_t indent = line.size();
    bool first = true;
    for (int i = 1; i <= languages; ++i) {
      if (!support.groups[k][At(i)]) continue;
      std::string entry = first ? names(i) : std::string(kNameSeparator) + names(i);
      // Room is left for the comma that may follow.
      if (!first && CharacterCount(line) + CharacterCount(entry) + 1 > kLineWidth) {
        lines.push_back(line + ",");
        line = std::string(indent, ' ') + names(i);
      } else {
        line += entry;
      }
      first = false;
    }
    lines.push_back(line);
  }
  if (lines.empty()) return {fmt::format(kNoWeakGroup, kFirmSupport)};
  lines.insert(lines.begin(), fmt::format(kWeakHeading, kFirmSupport));
  return lines;
}
