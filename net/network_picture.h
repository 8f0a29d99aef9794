// A picture of a network for a web browser (SVG, UTF-8): the splits graph of
// the circular splits drawn by the equal-angle method (Dress and Huson 2004)
// as its outline. The languages' leaves get the angles 360 p / n degrees by
// their positions p in the circular order, a split the mean angle of the
// first and last position of its interval, and every split of the network
// is drawn as the edges of one direction and of its weight's length: walking
// round the circle from leaf to leaf, the walk leaves the splits that hold
// the one leaf and not the next (the smallest first) and enters those that
// hold the next and not the one (the largest first). Compatible splits give
// the branches of a tree, splits in conflict the parallelograms of the
// network. Every name stands at its leaf, pushed outward along its leaf's
// angle where it would cover another (with a thin line back to the leaf),
// so that no name lies over another even at 180 languages. A scale bar and
// the legend go below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/neighbor_net.h"

struct NetworkPictureTexts {
  std::string title;
  std::string subtitle;
  std::string scaleUnit;             // before the bar's length: "lexical distance "
  std::vector<std::string> legend;   // lines below the picture
};

// labels: the name of every language (by language, from 0); support: none,
// or the support of every split of the network in its order (FENKBOOT
// --network), a percentage. With the support, every split's band of
// parallel edges carries its figure (a language's own edge only where it is
// below 100), beside the middle of one of its edges, moved off it (with a
// thin line back) where it would cover a name, another figure or, where
// there is room, an edge. Answers the text of the file, lines ended by CR LF.
std::string NetworkPicture(const Network& network, const std::vector<std::string>& labels,
                           const NetworkPictureTexts& texts, const std::vector<std::int32_t>& support = {});

// Where the outline puts the languages' leaves, in the weights' units,
// the first language of the order at (0, 0) (by language, from 0).
struct Point {
  double x = 0;
  double y = 0;
};
std::vector<Point> LeafPoints(const Network& network);
