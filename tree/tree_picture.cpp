#include "tree/tree_picture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/characters.h"
#include "tree/svg_text.h"

namespace {

constexpr double kMargin = kSvgMargin;
constexpr double kRootStub = 10;
constexpr double kTreeWidth = 640;  // the longest way from the root to a leaf
constexpr double kRow = 18;         // one leaf
constexpr double kTitleFont = kSvgTitleFont;
constexpr double kSubtitleFont = kSvgSubtitleFont;
constexpr double kNameFont = 13;
constexpr double kFigureFont = 10;
constexpr double kLetterWidth = kSvgLetterWidth;
constexpr double kNameGap = 6;
constexpr double kTreeTop = 72;
// Where a text reaches above and below its baseline, in parts of its font
// size: the letters with their accents, and the tails of g and p.
constexpr double kAscent = 0.75;
constexpr double kDescent = 0.22;
constexpr double kNameBaseline = 4.5;      // below the leaf's line
constexpr double kFigureAbove = 3;         // a figure's baseline above its branch
constexpr double kFigureBelow = 9;         // or below it, where above has no room
constexpr double kFigureStep = 2;          // the sweep along the branch's row
constexpr double kFigurePadding = 1;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// The axis of a tree in years, under it: a line from the root to the
// present with a tick and its years before present every round number of
// years, the present (0) at the right end.
void AddYearsAxis(std::string& svg, double left, double scale, double present, double y,
                  const std::string& title) {
  const double end = left + present * scale;
  const int step = ScaleBarLength(present);
  AddSvgLine(svg, {"<g stroke=\"black\" stroke-width=\"1\">"});
  AddSvgLine(svg, {"<path d=\"M", SvgNumber(left), " ", SvgNumber(y), "H", SvgNumber(end), "\"/>"});
  for (int years = 0; years <= present; years += step) {
    const double x = end - years * scale;
    AddSvgLine(svg, {"<path d=\"M", SvgNumber(x), " ", SvgNumber(y), "V", SvgNumber(y + 4), "\"/>"});
  }
  AddSvgLine(svg, {"</g>"});
  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kFigureFont), "\" text-anchor=\"middle\">"});
  for (int years = 0; years <= present; years += step) {
    AddSvgLine(svg, {"<text x=\"", SvgNumber(end - years * scale), "\" y=\"", SvgNumber(y + 15), "\">",
                  std::to_string(years), "</text>"});
  }
  AddSvgLine(svg, {"</g>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(end + kNameGap), "\" y=\"", SvgNumber(y + 4), "\" font-size=\"",
                SvgNumber(kSubtitleFont), "\">", XmlText(title), "</text>"});
}

// The room a text takes, estimated from its characters.
struct Box {
  double left = 0, right = 0, top = 0, bottom = 0;
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

Box TextBox(double left, double baseline, std::size_t characters, double font) {
  return {left, left + static_cast<double>(characters) * kLetterWidth * font, baseline - kAscent * font,
          baseline + kDescent * font};
}

// The boxes placed so far, each filed under every band of one row's height
// that it reaches into, so that a candidate is tried only against the boxes
// of the bands it reaches into: two boxes meet only where they share a
// height, and so a band. A text is less than a row high, so a box lies in one
// band or two. Each band is a chain through one table, the last box filed
// first.
class TakenBoxes {
 public:
  struct Bands {
    std::size_t first = 0, last = 0;
  };

  // Bands down to `bottom`; a box below it is filed under the last band.
  explicit TakenBoxes(double bottom)
      : latest_(bottom > 0 ? static_cast<std::size_t>(std::min(bottom / kRow, 1e6)) + 1 : 1, kNone) {}

  Bands Within(double top, double bottom) const { return {Band(top), Band(bottom)}; }

  void Add(const Box& box) {
    const Bands within = Within(box.top, box.bottom);
    for (std::size_t band = within.first; band <= within.last; ++band) {
      filed_.push_back({box, latest_[band]});
      latest_[band] = filed_.size() - 1;
    }
  }

  // A box placed before that a box of the given bands (Within its top and
  // bottom) meets, or none.
  const Box* FirstMet(const Box& candidate, Bands within) const {
    for (std::size_t band = within.first; band <= within.last; ++band) {
      for (std::size_t at = latest_[band]; at != kNone; at = filed_[at].before) {
        if (candidate.Meets(filed_[at].box)) return &filed_[at].box;
      }
    }
    return nullptr;
  }

  // Empties every band, keeping the storage for the next round.
  void Clear() {
    filed_.clear();
    std::fill(latest_.begin(), latest_.end(), kNone);
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX;

  struct Filed {
    Box box;
    std::size_t before;  // the box filed before it in its band
  };

  // The band of a height; above the first and below the last go to those,
  // which keeps boxes that share a height in a band they share. (Cut to a
  // whole number, a height of the picture is rounded down.)
  std::size_t Band(double y) const {
    const double band = y / kRow;
    if (!(band > 0)) return 0;
    return static_cast<std::size_t>(std::min(band, static_cast<double>(latest_.size() - 1)));
  }

  std::vector<Filed> filed_;
  std::vector<std::size_t> latest_;  // of every band, kNone for none
};

// Where a branch's figure goes: centred above the middle of its branch where
// it has room there and nothing else stands there; else where it meets no
// name and no figure placed before it, never beyond the branch's end (where
// the names and the branches below begin), tried in turn: ending at the
// branch's end above it, then below it, then further left along the row,
// above and below. Nothing when there is no such place (a branch too short
// for its figure near the root).
std::optional<std::pair<double, double>> FigurePlace(double from, double to, double row, double width,
                                                     const TakenBoxes& taken) {
  // A line a figure may stand on, and the box that stood in the way of the
  // last figure tried there.
  struct Line {
    double baseline;
    TakenBoxes::Bands bands;
    const Box* blocker = nullptr;
  };
  const auto line = [&](double baseline) {
    return Line{baseline, taken.Within(baseline - kAscent * kFigureFont, baseline + kDescent * kFigureFont)};
  };
  const auto free = [&](double middle, Line& on) {
    // A little room on either side, beyond what rounding the coordinates
    // to tenths can take.
    const Box candidate{middle - width / 2 - kFigurePadding, middle + width / 2 + kFigurePadding,
                        on.baseline - kAscent * kFigureFont, on.baseline + kDescent * kFigureFont};
    // Moved left along its line, a figure still meets a box it met while it
    // reaches beyond the box's left side: no need to look again.
    if (on.blocker != nullptr && candidate.right > on.blocker->left) return false;
    on.blocker = nullptr;
    if (candidate.left < kMargin || candidate.right > to) return false;
    on.blocker = taken.FirstMet(candidate, on.bands);
    return on.blocker == nullptr;
  };
  Line above = line(row - kFigureAbove);
  Line below = line(row + kFigureBelow);
  if (free((from + to) / 2, above)) return std::pair((from + to) / 2, above.baseline);
  // The sweep begins at the branch's end, which may be right of the middle:
  // what stood in the way there may not stand in the way here.
  above.blocker = nullptr;
  for (double middle = to - kFigurePadding - width / 2; middle - width / 2 >= kMargin; middle -= kFigureStep) {
    if (free(middle, above)) return std::pair(middle, above.baseline);
    if (free(middle, below)) return std::pair(middle, below.baseline);
  }
  return std::nullopt;
}

struct Layout {
  std::vector<double> x;  // of every node: its way from the root
  std::vector<double> y;
  double longest = 0;
  int leaves = 0;
  std::size_t longestName = 0;
};

void Place(const RootedTree& tree, const std::vector<std::string>& labels, int index, double depth,
           Layout& layout) {
  const TreeNode& node = tree.nodes[At(index)];
  if (index != 0) depth += std::max(0.0, node.length);
  layout.x[At(index)] = depth;
  layout.longest = std::max(layout.longest, depth);
  if (node.children.empty()) {
    layout.y[At(index)] = kTreeTop + kRow * layout.leaves;
    ++layout.leaves;
    layout.longestName = std::max(layout.longestName, CharacterCount(labels[At(index)]));
    return;
  }
  for (int child : node.children) Place(tree, labels, child, depth, layout);
  layout.y[At(index)] = (layout.y[At(node.children.front())] + layout.y[At(node.children.back())]) / 2;
}

// Where every node is drawn across: its parent's place and its branch to
// scale, or `least` where that is more.
void Across(const RootedTree& tree, const Layout& layout, double scale, const std::vector<double>& least,
            int index, std::vector<double>& across) {
  for (int child : tree.nodes[At(index)].children) {
    const double drawn = (layout.x[At(child)] - layout.x[At(index)]) * scale;
    across[At(child)] = across[At(index)] + std::max(drawn, least[At(child)]);
    Across(tree, layout, scale, least, child, across);
  }
}

// Every node where it is drawn, and every figure where it stands, clear of
// the names and of one another. A figure that finds no place (FigurePlace)
// gets a branch drawn as long as itself and a little room, and the picture
// is laid out again: within its own branch, above its line, a figure meets
// nothing (branches of siblings are a row apart, a branch and its parent's
// meet only at the parent, other figures keep to the left of their branches'
// ends, every name begins beyond its leaf). Each round draws one more branch
// so at least, so the rounds end; a picture of branches long enough for
// their figures has one, and every branch to scale. A tree whose lengths are
// years keeps every branch to scale, for its axis: there a figure that finds
// no place stands above the middle of its branch all the same.
struct Placed {
  std::vector<double> across;
  std::vector<std::pair<double, double>> figures;  // middle and baseline; none for ""
};

Placed PlaceEverything(const RootedTree& tree, const std::vector<std::string>& labels,
                       const std::vector<std::string>& figures, const Layout& layout, double scale, double left,
                       bool toScale) {
  const std::size_t n = tree.nodes.size();
  std::vector<std::size_t> characters(n, 0);
  std::vector<double> widths(n, 0);
  for (std::size_t i = 1; i < n; ++i) {
    characters[i] = CharacterCount(figures[i]);
    widths[i] = static_cast<double>(characters[i]) * kLetterWidth * kFigureFont;
  }
  std::vector<double> least(n, 0);
  // The names and figures stand within a row of the last leaf's line.
  TakenBoxes taken(layout.y.empty() ? 0 : *std::max_element(layout.y.begin(), layout.y.end()) + 2 * kRow);
  Placed placed;
  for (;;) {
    placed.across.assign(n, left);
    Across(tree, layout, scale, least, 0, placed.across);
    placed.figures.assign(n, {0, 0});
    taken.Clear();
    for (std::size_t i = 0; i < n; ++i) {
      if (!tree.nodes[i].children.empty()) continue;
      taken.Add(TextBox(placed.across[i] + kNameGap, layout.y[i] + kNameBaseline, CharacterCount(labels[i]),
                        kNameFont));
    }
    bool stretched = false;
    for (std::size_t i = 0; i < n; ++i) {
      for (int child : tree.nodes[i].children) {
        const std::size_t c = At(child);
        if (figures[c].empty()) continue;
        std::optional<std::pair<double, double>> spot =
            FigurePlace(placed.across[i], placed.across[c], layout.y[c], widths[c], taken);
        if (!spot && (least[c] > 0 || toScale)) {
          // Drawn as long as itself already, or to scale: its own branch is
          // its place.
          spot = {(placed.across[i] + placed.across[c]) / 2, layout.y[c] - kFigureAbove};
        } else if (!spot) {
          least[c] = widths[c] + 2 * kFigurePadding + kFigureStep;
          stretched = true;
          continue;
        }
        placed.figures[c] = *spot;
        taken.Add(TextBox(spot->first - widths[c] / 2, spot->second, characters[c], kFigureFont));
      }
    }
    if (!stretched) return placed;
  }
}

}  // namespace

std::string TreePicture(const RootedTree& tree, const std::vector<std::string>& figures,
                        const PictureTexts& texts) {
  // The leaves are named as in the tree's Newick.
  const std::vector<std::string> labels = LeafLabels(tree);
  Layout layout;
  layout.x.assign(tree.nodes.size(), 0);
  layout.y.assign(tree.nodes.size(), 0);
  Place(tree, labels, 0, 0, layout);
  const double scale = layout.longest > 0 ? kTreeWidth / layout.longest : 0;
  const double left = kMargin + kRootStub;
  const Placed placed = PlaceEverything(tree, labels, figures, layout, scale, left, texts.present.has_value());
  double treeEnd = left + kTreeWidth;
  for (const double across : placed.across) treeEnd = std::max(treeEnd, across);
  auto x = [&](int index) { return placed.across[At(index)]; };
  auto y = [&](int index) { return layout.y[At(index)]; };

  const double treeBottom = kTreeTop + kRow * (layout.leaves - 1);
  const double barY = treeBottom + 2 * kRow;
  const double legendY = barY + 2 * kRow;
  const double height = legendY + kMargin;
  const double namesEnd = treeEnd + kNameGap +
                          static_cast<double>(layout.longestName) * kLetterWidth * kNameFont;
  const double titleEnd = kMargin + static_cast<double>(std::max({CharacterCount(texts.title),
                                                                  CharacterCount(texts.subtitle),
                                                                  CharacterCount(texts.legend)})) *
                                        kLetterWidth * kTitleFont;
  // The axis of a tree in years has its title beyond the present.
  const double axisEnd = texts.present ? left + *texts.present * scale + kNameGap +
                                             static_cast<double>(CharacterCount(texts.axisTitle)) *
                                                 kLetterWidth * kSubtitleFont
                                       : 0;
  const double width = std::max({namesEnd, titleEnd, axisEnd}) + kMargin;

  std::string svg;
  // About what a leaf's lines and its branches' take, so that the text grows
  // once or not at all.
  svg.reserve(200 * tree.nodes.size() + 2048);
  AddSvgHeader(svg, width, height, texts.title, texts.subtitle);

  // The branches: a line across to every node, a line down through the
  // children of every inner node.
  AddSvgLine(svg, {"<g stroke=\"black\" stroke-width=\"1.5\" fill=\"none\" stroke-linecap=\"square\">"});
  AddSvgLine(svg, {"<path d=\"M", SvgNumber(kMargin), " ", SvgNumber(y(0)), "H", SvgNumber(x(0)), "\"/>"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const TreeNode& node = tree.nodes[i];
    const int index = static_cast<int>(i);
    if (node.children.empty()) continue;
    AddSvgLine(svg, {"<path d=\"M", SvgNumber(x(index)), " ", SvgNumber(y(node.children.front())), "V",
                  SvgNumber(y(node.children.back())), "\"/>"});
    for (int child : node.children) {
      AddSvgLine(svg, {"<path d=\"M", SvgNumber(x(index)), " ", SvgNumber(y(child)), "H", SvgNumber(x(child)), "\"/>"});
    }
  }
  AddSvgLine(svg, {"</g>"});

  // The figures, above the middle of their branches where they have room
  // (PlaceEverything).
  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kFigureFont), "\" fill=\"#444\" text-anchor=\"middle\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    for (int child : tree.nodes[i].children) {
      const std::string& figure = figures[At(child)];
      if (figure.empty()) continue;
      const auto [middle, baseline] = placed.figures[At(child)];
      AddSvgLine(svg, {"<text x=\"", SvgNumber(middle), "\" y=\"", SvgNumber(baseline), "\">", XmlText(figure),
                    "</text>"});
    }
  }
  AddSvgLine(svg, {"</g>"});

  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kNameFont), "\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!tree.nodes[i].children.empty()) continue;
    AddSvgLine(svg, {"<text x=\"", SvgNumber(x(index) + kNameGap), "\" y=\"", SvgNumber(y(index) + kNameBaseline),
                  "\">", XmlText(labels[i]), "</text>"});
  }
  AddSvgLine(svg, {"</g>"});

  if (scale > 0 && texts.present) {
    AddYearsAxis(svg, left, scale, *texts.present, barY, texts.axisTitle);
  } else if (scale > 0) {
    const int bar = ScaleBarLength(layout.longest);
    AddScaleBar(svg, left, barY, bar * scale, texts.scaleLabel(bar));
  }
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"", SvgNumber(legendY), "\" font-size=\"",
                SvgNumber(kSubtitleFont), "\">", XmlText(texts.legend), "</text>"});
  AddSvgLine(svg, {"</svg>"});
  return svg;
}
