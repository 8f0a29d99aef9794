#include "net/network_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "net/neighbor_net.h"

namespace {

// Distances of a family of n languages grown as a tree, with noise.
SquareTable NoisyTree(int n) {
  SquareTable d(n);
  std::uint64_t state = 99;
  auto uniform = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  std::function<void(int, int, double)> grow = [&](int first, int last, double height) {
    if (last - first < 2) return;
    const int middle = first + 1 + static_cast<int>(uniform() * (last - first - 1));
    for (int i = middle; i < last; ++i) {
      for (int j = first; j < middle; ++j) d(i, j) = d(j, i) = 2 * height * (0.9 + 0.2 * uniform());
    }
    grow(first, middle, height * 0.7);
    grow(middle, last, height * 0.7);
  };
  grow(0, n, 1000);
  return d;
}

struct Corners {
  std::vector<std::pair<double, double>> points;
};

// Two boxes overlap when no side of either separates them (by more than
// the rounding of the coordinates).
bool Separated(const Corners& one, const Corners& other) {
  for (const Corners* box : {&one, &other}) {
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{0, 1}}) {
      const double ax = box->points[static_cast<std::size_t>(b)].first - box->points[static_cast<std::size_t>(a)].first;
      const double ay = box->points[static_cast<std::size_t>(b)].second - box->points[static_cast<std::size_t>(a)].second;
      const double norm = std::hypot(ax, ay);
      double lowOne = 1e300, highOne = -1e300, lowOther = 1e300, highOther = -1e300;
      for (const auto& [px, py] : one.points) {
        lowOne = std::min(lowOne, (px * ax + py * ay) / norm);
        highOne = std::max(highOne, (px * ax + py * ay) / norm);
      }
      for (const auto& [px, py] : other.points) {
        lowOther = std::min(lowOther, (px * ax + py * ay) / norm);
        highOther = std::max(highOther, (px * ax + py * ay) / norm);
      }
      if (highOne <= lowOther + 0.2 || highOther <= lowOne + 0.2) return true;
    }
  }
  return false;
}

// Each name's box from its text: from the point it is moved to, along its
// turn (backward where it ends there), 0.62 of the font a letter, the font
// high about the baseline moved by 0.35 of it.
std::vector<Corners> NameBoxes(const std::string& svg, std::set<std::string>& named) {
  std::vector<Corners> boxes;
  const std::regex text(
      "<text transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\) rotate\\(([-0-9.]+)\\)\" dy=\"0.35em\"( "
      "text-anchor=\"end\")?>(Language number [0-9]+)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1]);
    const double y = std::stod((*it)[2]);
    const double turn = std::stod((*it)[3]) * 3.14159265358979 / 180;
    const double length = static_cast<double>((*it)[5].length()) * 0.62 * 12;
    const double from = (*it)[4].matched ? -length : 0;
    Corners box;
    for (const double along : {from, from + length}) {
      for (const double across : {-6.0, 6.0}) {
        box.points.push_back({x + std::cos(turn) * along - std::sin(turn) * across,
                              y + std::sin(turn) * along + std::cos(turn) * across});
      }
    }
    boxes.push_back(box);
    named.insert((*it)[5]);
  }
  return boxes;
}

std::vector<std::string> LanguageNumbers(int n) {
  std::vector<std::string> labels;
  for (int i = 0; i < n; ++i) labels.push_back("Language number " + std::to_string(i + 1));
  return labels;
}

TEST(NetworkPicture, NoNameLiesOverAnotherAt180Languages) {
  const int n = 180;
  const Network network = NeighborNet(NoisyTree(n));
  const std::string svg = NetworkPicture(network, LanguageNumbers(n), {"Title", "%", "distance ", {"legend"}});
  std::set<std::string> named;
  const std::vector<Corners> boxes = NameBoxes(svg, named);
  EXPECT_EQ(boxes.size(), 180u);
  EXPECT_EQ(named.size(), 180u);
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) EXPECT_TRUE(Separated(boxes[a], boxes[b])) << a << " " << b;
  }
  EXPECT_EQ(svg.find("id=\"support\""), std::string::npos);
}

// With the support of the splits, each split's figure (a language's own
// only below 100), none over another or over a name, and the names where
// they were.
TEST(NetworkPicture, EverySplitCarriesItsSupportClearOfTheNamesAndTheOthers) {
  const int n = 180;
  const Network network = NeighborNet(NoisyTree(n));
  std::vector<std::int32_t> support;
  std::multiset<std::string> wanted;
  for (std::size_t k = 0; k < network.splits.size(); ++k) {
    support.push_back(static_cast<std::int32_t>(k % 101));
    const std::size_t size = network.splits[k].side.size();
    if ((size > 1 && size + 1 < static_cast<std::size_t>(n)) || support.back() < 100) {
      wanted.insert(std::to_string(support.back()));
    }
  }
  const NetworkPictureTexts texts{"Title", "%", "distance ", {"legend"}};
  const std::string svg = NetworkPicture(network, LanguageNumbers(n), texts, support);
  std::set<std::string> named;
  std::vector<Corners> boxes = NameBoxes(svg, named);
  EXPECT_EQ(named.size(), 180u);
  // A figure's box: 0.62 of its 9 pixels a digit, centred on its point.
  const std::size_t at = svg.find("<g id=\"support\"");
  ASSERT_NE(at, std::string::npos);
  const std::string group = svg.substr(at, svg.find("</g>", at) - at);
  const std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" dy=\"0.35em\">([0-9]+)</text>");
  std::multiset<std::string> shown;
  for (auto it = std::sregex_iterator(group.begin(), group.end(), text); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1]);
    const double y = std::stod((*it)[2]);
    const double half = static_cast<double>((*it)[3].length()) * 0.62 * 9 / 2;
    boxes.push_back({{{x - half, y - 4.5}, {x - half, y + 4.5}, {x + half, y - 4.5}, {x + half, y + 4.5}}});
    shown.insert((*it)[3]);
  }
  EXPECT_EQ(shown, wanted);
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = std::max(a + 1, std::size_t{180}); b < boxes.size(); ++b) {
      EXPECT_TRUE(Separated(boxes[a], boxes[b])) << a << " " << b;
    }
  }
}

// The four languages of the case worked by hand (net/neighbor_net_test.cpp)
// on the circle A B C D: the leaves at 0, 90, 180 and 270 degrees, the
// splits at the mean angle of their runs, AD|BC (weight 1) at 135, AB|CD
// (weight 2) at 225 degrees. From A at (0, 0) the walk enters A's own
// branch (1, at 180), BC|AD, B's branch (2, at 90) to B; back out of B's
// branch, into CD|AB and C's branch (3, at 180) to C; out of C's branch and
// BC|AD, into D's branch (4, at 270) to D.
TEST(NetworkPicture, EachSplitMovesTheOutlineByItsWeightInItsDirection) {
  SquareTable d(4);
  const double values[4][4] = {{0, 4, 7, 7}, {4, 0, 7, 9}, {7, 7, 0, 8}, {7, 9, 8, 0}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) d(i, j) = values[i][j];
  }
  const std::vector<Point> leaves = LeafPoints(NeighborNet(d));
  const double half = std::sqrt(0.5);
  const std::vector<Point> expected = {
      {0, 0}, {-1 - half, half + 2}, {-1 - half - 2 * half - 3, half - 2 * half}, {-1 - 2 * half, -2 * half - 4}};
  ASSERT_EQ(leaves.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(leaves[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(leaves[i].y, expected[i].y, 1e-9) << i;
  }
}

}  // namespace
