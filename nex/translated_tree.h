// A tree of the study's Newick files as a NEXUS TREES block holds it, in
// the form the strictest readers take, MrBayes and BEAST 2, which read a
// tree to start from: every leaf named by its language's number in the
// block's TRANSLATE table (or by its label, see exchange_files.h); a node
// of more than two children written as pairs joined by branches of length
// 0, which readers take as the one node they resolve; the lengths as the
// file has them, a negative one (the drawn tree can have them) written 0
// with its figure kept in a comment; and a support label of an inner node
// ("62" in ...)62:52.63) kept in that comment, [&support=62], after the
// node's length, where MrBayes takes it (it refuses a label after a ")")
// and dendropy, FigTree and BEAST read it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The number (1 .. n) of the language a leaf names, or 0 for none.
using LeafNumber = std::function<int(const std::string& name)>;

// How a leaf is written: its language's number (the TRANSLATE table's
// token), or its label where the block has no TRANSLATE table.
using LeafText = std::function<std::string(int language)>;
std::string LeafByNumber(int language);

// The Newick tree (up to its ";") with its leaves translated; nothing when
// it does not read as a tree, a leaf names no language, or a language is
// not at exactly one leaf of it.
std::optional<std::string> TranslatedTree(std::string_view newick, const LeafNumber& leafNumber,
                                          int languages, const LeafText& leafText = LeafByNumber);
