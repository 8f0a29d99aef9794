#include "net/network_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "platform/characters.h"
#include "tree/svg_text.h"

namespace {

constexpr double kMargin = kSvgMargin;
constexpr double kSubtitleFont = kSvgSubtitleFont;
constexpr double kNameFont = 12;
constexpr double kLetterWidth = kSvgLetterWidth;
constexpr double kNameGap = 5;
constexpr double kPushStep = 2;
// How far (in steps) a name is pushed to keep clear of the edges as well.
constexpr int kEdgeTries = 400;
constexpr double kRow = 18;
// The support of the splits: a smaller figure beside one edge of its band,
// tried at up to kLabelEdges of the band's edges and kLabelSteps distances.
constexpr double kSupportFont = 9;
constexpr double kLabelGap = 1.5;
constexpr double kLabelStep = 3;
constexpr int kLabelSteps = 12;
constexpr std::size_t kLabelEdges = 3;
// Where none of those is free: places round the band's middle, kRingPlaces
// on each ring, rings kLabelStep apart.
constexpr int kFarRings = 400;
constexpr int kRingPlaces = 16;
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
  // The split (its index in the network) whose edge ends at each corner;
  // the first corner has none.
  std::vector<std::size_t> cornerSplit;
};

Outline WalkOutline(const Network& network) {
  const int n = static_cast<int>(network.order.size());
  // Every kept split by its interval.
  std::map<std::pair<int, int>, std::size_t> kept;
  for (std::size_t k = 0; k < network.splits.size(); ++k) {
    kept[{network.splits[k].interval.first, network.splits[k].interval.last}] = k;
  }
  Outline outline;
  Point at;
  outline.corners.push_back(at);
  outline.cornerSplit.push_back(network.splits.size());
  auto move = [&](CircularSplit split, double sign) {
    const auto found = kept.find({split.first, split.last});
    if (found == kept.end()) return;
    const double angle = SplitAngle(n, split);
    const double weight = network.splits[found->second].weight;
    at.x += sign * weight * std::cos(angle);
    at.y += sign * weight * std::sin(angle);
    outline.corners.push_back(at);
    outline.cornerSplit.push_back(found->second);
  };
  for (int p = 0; p < n; ++p) {
    outline.leafCorner.push_back(outline.corners.size() - 1);
    for (int first = p; first >= 1; --first) move({first, p}, -1);
    for (int last = n - 1; last >= p + 1; --last) move({p + 1, last}, 1);
  }
  return outline;
}

// A name's place: a box along its leaf's direction u (unit, in pixels, y
// downward) from the point where its text begins, as long as the name and a
// font high.
struct NameBox {
  Point start;   // on the leaf's line, the end of the name nearest the leaf
  Point u;       // along the name
  double length = 0;
  double height = 0;

  Point Centre() const { return {start.x + u.x * length / 2, start.y + u.y * length / 2}; }
  // A point in the box's own frame: along the name from its centre, and
  // across it.
  Point Local(Point p) const {
    const Point c = Centre();
    return {(p.x - c.x) * u.x + (p.y - c.y) * u.y, -(p.x - c.x) * u.y + (p.y - c.y) * u.x};
  }
  std::array<Point, 4> Corners() const {
    const Point c = Centre();
    std::array<Point, 4> corners;
    std::size_t k = 0;
    for (const double along : {-length / 2, length / 2}) {
      for (const double across : {-height / 2, height / 2}) {
        corners[k++] = {c.x + u.x * along - u.y * across, c.y + u.y * along + u.x * across};
      }
    }
    return corners;
  }
  // Whether the segment from a to b passes through the box: clipped to it
  // in the box's frame, coordinate by coordinate (Liang and Barsky).
  bool Crosses(Point a, Point b) const {
    const Point la = Local(a);
    const Point lb = Local(b);
    double enter = 0;
    double leave = 1;
    const double from[2] = {la.x, la.y};
    const double delta[2] = {lb.x - la.x, lb.y - la.y};
    const double half[2] = {length / 2, height / 2};
    for (int axis = 0; axis < 2; ++axis) {
      if (delta[axis] == 0) {
        if (std::abs(from[axis]) > half[axis]) return false;
        continue;
      }
      double t1 = (-half[axis] - from[axis]) / delta[axis];
      double t2 = (half[axis] - from[axis]) / delta[axis];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      leave = std::min(leave, t2);
      if (enter > leave) return false;
    }
    return true;
  }
  // Whether two boxes overlap: no axis of either separates them.
  bool Overlaps(const NameBox& other) const {
    const std::array<Point, 4> mine = Corners();
    const std::array<Point, 4> theirs = other.Corners();
    for (const NameBox* box : {this, &other}) {
      for (const Point axis : {box->u, Point{-box->u.y, box->u.x}}) {
        double lowMine = 1e300, highMine = -1e300, lowTheirs = 1e300, highTheirs = -1e300;
        for (const Point& c : mine) {
          lowMine = std::min(lowMine, c.x * axis.x + c.y * axis.y);
          highMine = std::max(highMine, c.x * axis.x + c.y * axis.y);
        }
        for (const Point& c : theirs) {
          lowTheirs = std::min(lowTheirs, c.x * axis.x + c.y * axis.y);
          highTheirs = std::max(highTheirs, c.x * axis.x + c.y * axis.y);
        }
        if (highMine <= lowTheirs || highTheirs <= lowMine) return false;
      }
    }
    return true;
  }
};

// The support of a split at one edge of its band: the box of its figure,
// level, and the point of the edge it belongs to.
struct SupportLabel {
  NameBox box;
  Point edgePoint;  // the middle of the edge
  bool beside = true;  // next to that edge; else a thin line leads to it
  std::int32_t percent = 0;
};

// The bounds of a box or an edge, to rule most pairs out cheaply.
struct Bounds {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const Bounds& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

Bounds BoundsOf(const NameBox& box) {
  Bounds bounds{1e300, 1e300, -1e300, -1e300};
  for (const Point& c : box.Corners()) {
    bounds.left = std::min(bounds.left, c.x);
    bounds.top = std::min(bounds.top, c.y);
    bounds.right = std::max(bounds.right, c.x);
    bounds.bottom = std::max(bounds.bottom, c.y);
  }
  return bounds;
}

Bounds BoundsOf(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether a split needs its figure: every split but a language's own edge
// that every replicate holds (as the tree's drawing gives no figure to a
// single language).
bool Labelled(const NetworkSplit& split, int n, std::int32_t percent) {
  const bool own = split.side.size() == 1 || split.side.size() + 1 == static_cast<std::size_t>(n);
  return !own || percent < 100;
}

// Each labelled split's figure beside the middle of one edge of its band
// (the band's middle edge first, then those towards its ends; `walk` is the
// outline's every step, `walkSplit` the split of each), on either side,
// moved away from the edge step by step while it covers a name, a figure
// placed before or an edge (`edges`, each once); where nothing is free in
// reach, at the nearest place round the band's middle clear of the names and
// figures only, and failing that at the first place tried. The splits of the
// longest edges choose first, so the main splits of the picture keep their
// figures beside them.
std::vector<SupportLabel> PlaceSupportLabels(const Network& network, const std::vector<std::int32_t>& support,
                                             const std::vector<std::pair<Point, Point>>& edges,
                                             const std::vector<std::pair<Point, Point>>& walk,
                                             const std::vector<std::size_t>& walkSplit,
                                             const std::vector<NameBox>& names) {
  const int n = static_cast<int>(network.order.size());
  std::vector<std::vector<std::size_t>> bands(network.splits.size());
  for (std::size_t e = 0; e < walk.size(); ++e) {
    if (walkSplit[e] < bands.size()) bands[walkSplit[e]].push_back(e);
  }
  std::vector<std::size_t> turns;
  for (std::size_t k = 0; k < network.splits.size(); ++k) {
    if (!bands[k].empty() && Labelled(network.splits[k], n, support.at(k))) turns.push_back(k);
  }
  std::stable_sort(turns.begin(), turns.end(), [&](std::size_t a, std::size_t b) {
    return network.splits[a].weight > network.splits[b].weight;
  });
  std::vector<Bounds> edgeBounds;
  for (const auto& [from, to] : edges) edgeBounds.push_back(BoundsOf(from, to));
  std::vector<NameBox> taken = names;
  std::vector<Bounds> takenBounds;
  for (const NameBox& box : taken) takenBounds.push_back(BoundsOf(box));

  std::vector<SupportLabel> labels;
  for (const std::size_t k : turns) {
    SupportLabel label;
    label.percent = support[k];
    label.box.u = {1, 0};
    label.box.length = static_cast<double>(std::to_string(label.percent).size()) * kLetterWidth * kSupportFont + 2;
    label.box.height = kSupportFont + 2;
    // The band's edges from its middle outward.
    const std::vector<std::size_t>& band = bands[k];
    std::vector<std::size_t> edgesTried;
    for (std::size_t i = 0; i < band.size() && edgesTried.size() < kLabelEdges; ++i) {
      const std::size_t middle = band.size() / 2;
      const std::size_t at = i % 2 == 0 ? middle + i / 2 : middle - (i + 1) / 2;
      if (at < band.size()) edgesTried.push_back(band[at]);
    }
    // Whether the box is free of the names and figures placed (and of the
    // edges when they are avoided); if so, it is the figure's.
    const auto tryBox = [&](const NameBox& box, Point edgePoint, bool avoidingEdges, bool beside) {
      const Bounds bounds = BoundsOf(box);
      for (std::size_t t = 0; t < taken.size(); ++t) {
        if (takenBounds[t].Meets(bounds) && box.Overlaps(taken[t])) return false;
      }
      for (std::size_t d = 0; avoidingEdges && d < edges.size(); ++d) {
        if (edgeBounds[d].Meets(bounds) && box.Crosses(edges[d].first, edges[d].second)) return false;
      }
      label.box = box;
      label.edgePoint = edgePoint;
      label.beside = beside;
      return true;
    };
    const auto middleOf = [&](std::size_t e) {
      const auto& [from, to] = walk[e];
      return Point{(from.x + to.x) / 2, (from.y + to.y) / 2};
    };
    // First beside an edge of the band, clear of the edges.
    bool placed = false;
    NameBox first;
    for (int step = 0; step < kLabelSteps && !placed; ++step) {
      for (std::size_t e = 0; e < edgesTried.size() && !placed; ++e) {
        const auto& [from, to] = walk[edgesTried[e]];
        const Point middle = middleOf(edgesTried[e]);
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const Point normal = length > 0 ? Point{-(to.y - from.y) / length, (to.x - from.x) / length} : Point{0, -1};
        // Far enough that the level box just clears the edge's line.
        const double clear =
            (std::abs(normal.x) * label.box.length + std::abs(normal.y) * label.box.height) / 2 + kLabelGap;
        for (const double side : {1.0, -1.0}) {
          const double away = clear + kLabelStep * step;
          NameBox box = label.box;
          box.start = {middle.x + side * normal.x * away - box.length / 2, middle.y + side * normal.y * away};
          if (step == 0 && e == 0 && side > 0) first = box;
          if (tryBox(box, middle, true, step == 0)) {
            placed = true;
            break;
          }
        }
      }
    }
    // Else the nearest free place round the middle of the band's middle
    // edge, over edges if need be, with a thin line back to it.
    const Point centre = middleOf(edgesTried.front());
    for (int ring = 1; ring <= kFarRings && !placed; ++ring) {
      const double radius = kLabelStep * ring;
      for (int place = 0; place < kRingPlaces && !placed; ++place) {
        const double angle = 2 * std::numbers::pi * place / kRingPlaces;
        NameBox box = label.box;
        box.start = {centre.x + radius * std::cos(angle) - box.length / 2, centre.y + radius * std::sin(angle)};
        placed = tryBox(box, centre, false, false);
      }
    }
    if (!placed) {
      label.box = first;
      label.edgePoint = centre;
      label.beside = true;
    }
    taken.push_back(label.box);
    takenBounds.push_back(BoundsOf(label.box));
    labels.push_back(label);
  }
  return labels;
}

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
                           const NetworkPictureTexts& texts, const std::vector<std::int32_t>& support) {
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

  // The edges of the outline in pixels, each once (where splits are
  // compatible the walk goes out and back along the same edge): edges that
  // are drawn the same, to the picture's tenths, are one.
  std::vector<std::pair<Point, Point>> edges;
  {
    std::set<std::string> seen;
    for (std::size_t i = 1; i < outline.corners.size(); ++i) {
      Point from = px(outline.corners[i - 1]);
      Point to = px(outline.corners[i]);
      std::string a = std::string(SvgNumber(from.x)) + " " + std::string(SvgNumber(from.y));
      std::string b = std::string(SvgNumber(to.x)) + " " + std::string(SvgNumber(to.y));
      if (a == b) continue;
      if (a > b) {
        std::swap(a, b);
        std::swap(from, to);
      }
      if (seen.insert(a + " " + b).second) edges.push_back({from, to});
    }
  }

  // The names: each along its leaf's direction, beginning a little beyond
  // the leaf, pushed further out while it covers a name placed before or an
  // edge of the network (a name that finds no free place in reach stays
  // clear of the names only).
  std::vector<NameBox> boxes;
  std::vector<Point> leaves;
  std::vector<double> pushes;
  for (int p = 0; p < n; ++p) {
    const Point leaf = px(outline.corners[outline.leafCorner[At(p)]]);
    const double angle = 2 * std::numbers::pi * p / n;
    const Point u{std::cos(angle), -std::sin(angle)};
    const std::string& label = labels[At(network.order[At(p)])];
    NameBox box;
    box.u = u;
    box.length = static_cast<double>(CharacterCount(label)) * kLetterWidth * kNameFont + 2;
    box.height = kNameFont + 2;
    double pushed = 0;
    bool avoidingEdges = true;
    for (int tries = 0; tries < 100000; ++tries) {
      if (tries == kEdgeTries) {
        avoidingEdges = false;
        pushed = 0;
      }
      box.start = {leaf.x + u.x * (kNameGap + pushed), leaf.y + u.y * (kNameGap + pushed)};
      bool free = true;
      for (std::size_t b = 0; free && b < boxes.size(); ++b) free = !box.Overlaps(boxes[b]);
      for (std::size_t e = 0; free && avoidingEdges && e < edges.size(); ++e) {
        free = !box.Crosses(edges[e].first, edges[e].second);
      }
      if (free) break;
      pushed += kPushStep;
    }
    boxes.push_back(box);
    leaves.push_back(leaf);
    pushes.push_back(pushed);
  }

  // The figures of the support go by the walk's every step, so that a split
  // too slight to show an edge still has its place.
  std::vector<SupportLabel> supportLabels;
  if (!support.empty()) {
    std::vector<std::pair<Point, Point>> walk;
    for (std::size_t i = 1; i < outline.corners.size(); ++i) {
      walk.push_back({px(outline.corners[i - 1]), px(outline.corners[i])});
    }
    const std::vector<std::size_t> walkSplit(outline.cornerSplit.begin() + 1, outline.cornerSplit.end());
    supportLabels = PlaceSupportLabels(network, support, edges, walk, walkSplit, boxes);
  }

  // Everything shifted so that the names and lines begin at the margin,
  // below the title.
  double left = 0, top = 0, right = 0, bottom = 0;
  for (const Point& c : outline.corners) {
    right = std::max(right, px(c).x);
    bottom = std::max(bottom, px(c).y);
  }
  std::vector<const NameBox*> placed;
  for (const NameBox& box : boxes) placed.push_back(&box);
  for (const SupportLabel& label : supportLabels) placed.push_back(&label.box);
  for (const NameBox* box : placed) {
    for (const Point& c : box->Corners()) {
      left = std::min(left, c.x);
      top = std::min(top, c.y);
      right = std::max(right, c.x);
      bottom = std::max(bottom, c.y);
    }
  }
  const double headerHeight = 64;
  const double shiftX = kMargin - left;
  const double shiftY = kMargin + headerHeight - top;
  auto X = [&](double x) { return SvgNumber(x + shiftX); };
  auto Y = [&](double y) { return SvgNumber(y + shiftY); };
  const double barY = bottom + shiftY + 2 * kRow;
  const double legendY = barY + 2 * kRow;
  const double height = legendY + kRow * static_cast<double>(texts.legend.size()) + kMargin;
  // The title is in the larger font; the subtitle and the legend lines in
  // the smaller.
  std::size_t widestText = CharacterCount(texts.subtitle);
  for (const std::string& line : texts.legend) widestText = std::max(widestText, CharacterCount(line));
  const double textEnd =
      kMargin + std::max(static_cast<double>(CharacterCount(texts.title)) * kLetterWidth * kSvgTitleFont,
                         static_cast<double>(widestText) * kLetterWidth * kSubtitleFont);
  const double width = std::max(right + shiftX, textEnd) + kMargin;

  std::string svg;
  svg.reserve(160 * outline.corners.size() + 200 * At(n) + 2048);
  AddSvgHeader(svg, width, height, texts.title, texts.subtitle);

  // The outline.
  AddSvgLine(svg, {"<g stroke=\"black\" stroke-width=\"1.2\" fill=\"none\" stroke-linecap=\"round\">"});
  for (const auto& [from, to] : edges) {
    AddSvgLine(svg, {"<path d=\"M", X(from.x), " ", Y(from.y), "L", X(to.x), " ", Y(to.y), "\"/>"});
  }
  AddSvgLine(svg, {"</g>"});

  // Thin lines from the leaves to the names pushed away from them.
  AddSvgLine(svg, {"<g stroke=\"#999\" stroke-width=\"0.6\">"});
  for (int p = 0; p < n; ++p) {
    if (pushes[At(p)] == 0) continue;
    const Point& leaf = leaves[At(p)];
    const Point& start = boxes[At(p)].start;
    AddSvgLine(svg, {"<path d=\"M", X(leaf.x), " ", Y(leaf.y), "L", X(start.x), " ", Y(start.y), "\"/>"});
  }
  AddSvgLine(svg, {"</g>"});

  // The names read from left to right: on the left half of the circle a
  // name is turned half round and ends at its start point.
  AddSvgLine(svg, {"<g id=\"names\" font-size=\"", SvgNumber(kNameFont), "\">"});
  for (int p = 0; p < n; ++p) {
    const NameBox& box = boxes[At(p)];
    const bool leftHalf = box.u.x < -1e-9;
    double degrees = std::atan2(box.u.y, box.u.x) * 180 / std::numbers::pi;
    if (leftHalf) degrees += degrees > 0 ? -180 : 180;
    AddSvgLine(svg, {"<text transform=\"translate(", X(box.start.x), " ", Y(box.start.y), ") rotate(",
                     SvgNumber(degrees), ")\" dy=\"0.35em\"", leftHalf ? " text-anchor=\"end\"" : "", ">",
                     XmlText(labels[At(network.order[At(p)])]), "</text>"});
  }
  AddSvgLine(svg, {"</g>"});

  if (!support.empty()) {
    // The figures moved off their edges, each with a thin line from the
    // edge to the nearest point of its box.
    AddSvgLine(svg, {"<g stroke=\"#c9a08a\" stroke-width=\"0.5\">"});
    for (const SupportLabel& label : supportLabels) {
      if (label.beside) continue;
      const Bounds bounds = BoundsOf(label.box);
      const Point near{std::clamp(label.edgePoint.x, bounds.left, bounds.right),
                       std::clamp(label.edgePoint.y, bounds.top, bounds.bottom)};
      AddSvgLine(svg, {"<path d=\"M", X(label.edgePoint.x), " ", Y(label.edgePoint.y), "L", X(near.x), " ",
                       Y(near.y), "\"/>"});
    }
    AddSvgLine(svg, {"</g>"});
    AddSvgLine(svg, {"<g id=\"support\" font-size=\"", SvgNumber(kSupportFont),
                     "\" fill=\"#a03000\" text-anchor=\"middle\">"});
    for (const SupportLabel& label : supportLabels) {
      const Point centre = label.box.Centre();
      AddSvgLine(svg, {"<text x=\"", X(centre.x), "\" y=\"", Y(centre.y), "\" dy=\"0.35em\">",
                       std::to_string(label.percent), "</text>"});
    }
    AddSvgLine(svg, {"</g>"});
  }

  if (longest > 0) {
    const int bar = ScaleBarLength(longest);
    AddScaleBar(svg, kMargin, barY, bar * scale, texts.scaleUnit + std::to_string(bar));
  }
  for (std::size_t i = 0; i < texts.legend.size(); ++i) {
    AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"", SvgNumber(legendY + kRow * static_cast<double>(i)),
                     "\" font-size=\"", SvgNumber(kSubtitleFont), "\">", XmlText(texts.legend[i]), "</text>"});
  }
  AddSvgLine(svg, {"</svg>"});
  return svg;
}
