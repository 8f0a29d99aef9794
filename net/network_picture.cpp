#include "net/network_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include "platform/characters.h"
#include "tree/svg_text.h"

namespace {

constexpr double kMargin = 20;
constexpr double kTitleFont = 16;
constexpr double kSubtitleFont = 12;
constexpr double kNameFont = 12;
// Wider than the average letter of a proportional font, so names always fit.
constexpr double kLetterWidth = 0.62;
constexpr double kNameGap = 5;
constexpr double kPushStep = 2;
constexpr double kRow = 18;
// The network's extent in pixels: enough room round its rim for a name
// per leaf, at least kSmallest.
constexpr double kSmallest = 420;
constexpr double kPerLeaf = 9;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

double SplitAngle(int n, CircularSplit split) {
  return std::numbers::pi * (split.first + split.last) / n;
}

// The outline's walk: its corners in order, in the weights' units, and the
// position of every leaf among them.
struct Outline {
  std::vector<Point> corners;
  std::vector<std::size_t> leafCorner;  // by position
};

Outline WalkOutline(const Network& network) {
  const int n = static_cast<int>(network.order.size());
  // The weight of every kept split by its interval.
  std::map<std::pair<int, int>, double> weights;
  for (const NetworkSplit& split : network.splits) {
    weights[{split.interval.first, split.interval.last}] = split.weight;
  }
  Outline outline;
  Point at;
  outline.corners.push_back(at);
  auto move = [&](CircularSplit split, double sign) {
    const auto found = weights.find({split.first, split.last});
    if (found == weights.end()) return;
    const double angle = SplitAngle(n, split);
    at.x += sign * found->second * std::cos(angle);
    at.y += sign * found->second * std::sin(angle);
    outline.corners.push_back(at);
  };
  for (int p = 0; p < n; ++p) {
    outline.leafCorner.push_back(outline.corners.size() - 1);
    for (int first = p; first >= 1; --first) move({first, p}, -1);
    for (int last = n - 1; last >= p + 1; --last) move({p + 1, last}, 1);
  }
  return outline;
}

struct Box {
  double left, top, right, bottom;
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

}  // namespace

std::vector<Point> LeafPoints(const Network& network) {
  const Outline outline = WalkOutline(network);
  std::vector<Point> points(network.order.size());
  for (std::size_t p = 0; p < network.order.size(); ++p) {
    points[At(network.order[p])] = outline.corners[outline.leafCorner[p]];
  }
  return points;
}

std::string NetworkPicture(const Network& network, const std::vector<std::string>& labels,
                           const NetworkPictureTexts& texts) {
  const int n = static_cast<int>(network.order.size());
  const Outline outline = WalkOutline(network);

  // To pixels: the network's larger extent becomes `extent`, y downward.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Point& c : outline.corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const double longest = std::max(maxX - minX, maxY - minY);
  const double extent = std::max(kSmallest, kPerLeaf * n);
  const double scale = longest > 0 ? extent / longest : 1;
  auto px = [&](const Point& c) { return Point{(c.x - minX) * scale, (maxY - c.y) * scale}; };

  // The names: a box at each leaf, outward along its angle, pushed further
  // out while it covers a name placed before.
  std::vector<Box> boxes;
  std::vector<Point> anchors;  // where each name's text is anchored (middle, baseline)
  std::vector<Point> leaves;
  std::vector<double> pushes;
  for (int p = 0; p < n; ++p) {
    const Point leaf = px(outline.corners[outline.leafCorner[At(p)]]);
    const double angle = 2 * std::numbers::pi * p / n;
    const double dx = std::cos(angle);
    const double dy = -std::sin(angle);
    const std::string& label = labels[At(network.order[At(p)])];
    const double width = static_cast<double>(CharacterCount(label)) * kLetterWidth * kNameFont;
    const double height = kNameFont;
    // The distance from the box's centre to its side in the angle's direction.
    const double reach = std::abs(dx) * width / 2 + std::abs(dy) * height / 2;
    double distance = kNameGap + reach;
    Box box{};
    double pushed = 0;
    for (int tries = 0; tries < 100000; ++tries) {
      const double cx = leaf.x + dx * distance;
      const double cy = leaf.y + dy * distance;
      box = {cx - width / 2 - 1, cy - height / 2 - 1, cx + width / 2 + 1, cy + height / 2 + 1};
      bool free = true;
      for (const Box& placed : boxes) free = free && !box.Overlaps(placed);
      if (free) break;
      distance += kPushStep;
      pushed += kPushStep;
    }
    boxes.push_back(box);
    anchors.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2 + 0.35 * kNameFont});
    leaves.push_back(leaf);
    pushes.push_back(pushed);
  }

  // Everything shifted so that the names and lines begin at the margin,
  // below the title.
  double left = 0, top = 0, right = extent, bottom = extent;
  for (const Point& c : outline.corners) {
    right = std::max(right, px(c).x);
    bottom = std::max(bottom, px(c).y);
  }
  for (const Box& box : boxes) {
    left = std::min(left, box.left);
    top = std::min(top, box.top);
    right = std::max(right, box.right);
    bottom = std::max(bottom, box.bottom);
  }
  const double headerHeight = 64;
  const double shiftX = kMargin - left;
  const double shiftY = kMargin + headerHeight - top;
  auto X = [&](double x) { return SvgNumber(x + shiftX); };
  auto Y = [&](double y) { return SvgNumber(y + shiftY); };
  const double barY = bottom + shiftY + 2 * kRow;
  const double legendY = barY + 2 * kRow;
  const double height = legendY + kRow * static_cast<double>(texts.legend.size()) + kMargin;
  std::size_t widestText = std::max(CharacterCount(texts.title), CharacterCount(texts.subtitle));
  for (const std::string& line : texts.legend) widestText = std::max(widestText, CharacterCount(line));
  const double width = std::max(right + shiftX, kMargin + static_cast<double>(widestText) * kLetterWidth * kSubtitleFont) + kMargin;

  std::string svg;
  svg.reserve(160 * outline.corners.size() + 200 * At(n) + 2048);
  AddSvgLine(svg, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"});
  AddSvgLine(svg, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", SvgNumber(width), "\" height=\"",
                   SvgNumber(height), "\" viewBox=\"0 0 ", SvgNumber(width), " ", SvgNumber(height),
                   "\" font-family=\"sans-serif\">"});
  AddSvgLine(svg, {"<title>", XmlText(texts.title), "</title>"});
  AddSvgLine(svg, {"<rect width=\"100%\" height=\"100%\" fill=\"white\"/>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"28\" font-size=\"", SvgNumber(kTitleFont),
                   "\" font-weight=\"bold\">", XmlText(texts.title), "</text>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"48\" font-size=\"", SvgNumber(kSubtitleFont),
                   "\">", XmlText(texts.subtitle), "</text>"});

  // The outline: each edge once (where splits are compatible the walk goes
  // out and back along the same edge).
  AddSvgLine(svg, {"<g stroke=\"black\" stroke-width=\"1.2\" fill=\"none\" stroke-linecap=\"round\">"});
  std::set<std::tuple<std::string, std::string, std::string, std::string>> drawn;
  for (std::size_t i = 1; i < outline.corners.size(); ++i) {
    const Point from = px(outline.corners[i - 1]);
    const Point to = px(outline.corners[i]);
    std::string x1(X(from.x)), y1(Y(from.y)), x2(X(to.x)), y2(Y(to.y));
    if (x1 == x2 && y1 == y2) continue;
    if (std::tie(x1, y1) > std::tie(x2, y2)) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (!drawn.insert({x1, y1, x2, y2}).second) continue;
    AddSvgLine(svg, {"<path d=\"M", x1, " ", y1, "L", x2, " ", y2, "\"/>"});
  }
  AddSvgLine(svg, {"</g>"});

  // Thin lines from the leaves to the names pushed away from them.
  AddSvgLine(svg, {"<g stroke=\"#999\" stroke-width=\"0.6\">"});
  for (int p = 0; p < n; ++p) {
    if (pushes[At(p)] == 0) continue;
    const Box& box = boxes[At(p)];
    const double angle = 2 * std::numbers::pi * p / n;
    const double reach = std::abs(std::cos(angle)) * (box.right - box.left) / 2 +
                         std::abs(std::sin(angle)) * (box.bottom - box.top) / 2;
    const double cx = (box.left + box.right) / 2 - std::cos(angle) * reach;
    const double cy = (box.top + box.bottom) / 2 + std::sin(angle) * reach;
    AddSvgLine(svg, {"<path d=\"M", X(leaves[At(p)].x), " ", Y(leaves[At(p)].y), "L", X(cx), " ", Y(cy), "\"/>"});
  }
  AddSvgLine(svg, {"</g>"});

  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kNameFont), "\" text-anchor=\"middle\">"});
  for (int p = 0; p < n; ++p) {
    AddSvgLine(svg, {"<text x=\"", X(anchors[At(p)].x), "\" y=\"", Y(anchors[At(p)].y), "\">",
                     XmlText(labels[At(network.order[At(p)])]), "</text>"});
  }
  AddSvgLine(svg, {"</g>"});

  if (longest > 0) {
    const int bar = ScaleBarLength(longest);
    const double barStart = kMargin;
    const double barEnd = barStart + bar * scale;
    AddSvgLine(svg, {"<path d=\"M", SvgNumber(barStart), " ", SvgNumber(barY - 4), "V", SvgNumber(barY + 4), "M",
                     SvgNumber(barStart), " ", SvgNumber(barY), "H", SvgNumber(barEnd), "M", SvgNumber(barEnd), " ",
                     SvgNumber(barY - 4), "V", SvgNumber(barY + 4), "\" stroke=\"black\" stroke-width=\"1.5\"/>"});
    AddSvgLine(svg, {"<text x=\"", SvgNumber(barEnd + kNameGap), "\" y=\"", SvgNumber(barY + 4), "\" font-size=\"",
                     SvgNumber(kSubtitleFont), "\">", XmlText(texts.scaleUnit + std::to_string(bar)), "</text>"});
  }
  for (std::size_t i = 0; i < texts.legend.size(); ++i) {
    AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"", SvgNumber(legendY + kRow * static_cast<double>(i)),
                     "\" font-size=\"", SvgNumber(kSubtitleFont), "\">", XmlText(texts.legend[i]), "</text>"});
  }
  AddSvgLine(svg, {"</svg>"});
  return svg;
}
