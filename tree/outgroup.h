// The outgroup a neighbour-joining tree is rooted on: languages the linguist
// knows to stand outside the others (an older branch of the family, a
// language of a related one), named on the command line
//
//   FENKTREE MYDATA --outgroup Hittite
//   FENKTREE MYDATA --outgroup "Gothic,Old Norse"
//
// by their names in the matrix, separated by commas, blanks around a name
// not counted; a name that two languages share (or two that differ only in
// the case of A-Z) is given as the Newick files show it, with its number,
// "Quechua (4)".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"
#include "tree/neighbour_joining.h"

constexpr std::string_view kOutgroupOption = "--outgroup";

// The languages (numbers 1 .. languages) the option's value names, in its
// order; or the refusal, one line, that says why it cannot be taken.
// `matrixFile` is the matrix's name for that line.
std::optional<std::string> OutgroupLanguages(std::string_view value, const LanguageNames& names, int languages,
                                             const std::string& matrixFile, std::vector<int>& outgroup);

// The neighbour-joining tree rooted on the outgroup, or the refusal when the
// tree does not hold the outgroup as one group.
std::optional<std::string> RootedOnOutgroup(const JoinedTree& joined, const LanguageNames& names,
                                            const std::vector<int>& outgroup, RootedTree& tree);
