// A tree of the study's Newick files as a NEXUS TREES block holds it: every
// leaf named by its language's number in the block's TRANSLATE table, the
// lengths as the file has them, and a support label of an inner node
// ("62" in ...)62:52.63) kept as the comment [&support=62] after the node's
// length, where MrBayes takes it (it refuses a label after a ")"), as
// dendropy, FigTree and BEAST read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The number (1 .. n) of the language a leaf names, or 0 for none.
using LeafNumber = std::function<int(const std::string& name)>;

// The Newick tree (up to its ";") with its leaves translated; nothing when
// it does not read as a tree, a leaf names no language, or a language is
// not at exactly one leaf of it.
std::optional<std::string> TranslatedTree(std::string_view newick, const LeafNumber& leafNumber,
                                          int languages);
