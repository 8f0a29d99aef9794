// What a support run writes: the drawing of the whole data's tree with the
// support of every group on its branch (.BTR), the same tree in Newick with
// the support as the label of every group (.BNW), the neighbour-joining
// tree likewise (.BNJ), and the table of the weakly supported groups that
// the console shows.
//
// The drawing is the tree program's, the figure of every branch as there;
// the branch that leads to a group carries after its figure the group's
// support in parentheses, the percentage of replicates whose tree holds
// exactly that group:
//
//     ALPHA -912-----:-869(100):-791(97)-:
//      BETA -931-----'         |         |
//     GAMMA -----------761-----'         |
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boot/replicates.h"
#include "common/percentage_matrix.h"
#include "tree/neighbour_joining.h"
#include "tree/rooted_tree.h"
#include "tree/tree_run.h"

// Groups under this support are listed on the console.
inline constexpr std::int32_t kFirmSupport = 70;

// The lines of the drawing, in the tree program's order.
std::vector<std::string> SupportDrawing(const PercentageMatrix& lengths, const GroupPaths& paths,
                                        const LanguageNames& names, const Support& support);

// The tree program's Newick of the tree, with every group's support as the
// label of its node (the root, which every tree holds, has none).
std::string SupportNewick(const PercentageMatrix& lengths, const GroupPaths& paths,
                          const LanguageNames& names, const Support& support);

// The Newick of the neighbour-joining tree rooted at its midpoint (or on
// the outgroup, which the tree holds as one group), with the support of the
// division every node below the root makes as its label.
std::string JoiningSupportNewick(const JoinedTree& joined, const LanguageNames& names,
                                 const Support& support, const std::vector<int>& outgroup = {});

// The console's table: a heading, then one entry per group held by fewer
// than kFirmSupport percent of the replicates, in the order of the groups,
// its support and its languages (of the matrix's `languages`, named as the
// Newick files name them: alike names with their numbers, "Quechua (4)"),
// lines kept within 79 characters where the names allow; or one line saying
// that there is none.
//
//   Groups held by fewer than 70 % of the replicates:
//     45 %  ALPHA, BETA
std::vector<std::string> WeakGroupsTable(const Support& support, const LanguageNames& matrixNames, int languages);
