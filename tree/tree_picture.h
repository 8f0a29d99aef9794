// A picture of a tree for a web browser: an SVG drawing with the root at the
// left, every branch as long as its length to one scale, the figure of every
// branch written on it, the names at the leaves, the title above and a scale
// bar and the legend below. The leaves keep the tree's order from top to
// bottom, one row each, so the picture stays readable at 180 languages.
//
// No text stands over another: a figure that has no room above the middle
// of its branch (a short or negative branch) stands at its branch's end or
// further along its row, clear of the names and the other figures; one that
// finds no room there either (short branches near the root) gets its branch
// drawn as long as itself, the one case in which a branch is longer than its
// length to scale.
//
// Text is written in UTF-8, as the programs hold it; a byte that is no part
// of a UTF-8 character (a file name typed on the command line may bring one)
// is shown as its code page 437 character.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tree/rooted_tree.h"

struct PictureTexts {
  std::string title;
  std::string subtitle;
  std::string legend;
  // The words under the scale bar for a bar of the given length.
  std::function<std::string(int length)> scaleLabel;
  // A tree whose lengths are years: how many lie between the root and the
  // present. An axis of the years before present then takes the place of
  // the scale bar, with axisTitle beside it.
  std::optional<double> present;
  std::string axisTitle;
};

// figures: for every node of the tree, the text on the branch that leads to
// it ("" for none). Negative lengths are drawn as 0. Answers the text of the
// file, every line ended by CR LF as in the suite's other files.
std::string TreePicture(const RootedTree& tree, const std::vector<std::string>& figures,
                        const PictureTexts& texts);
