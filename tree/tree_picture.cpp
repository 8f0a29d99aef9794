#include "tree/tree_picture.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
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
// Wider than the average letter of a proportional font, so names always fit.
constexpr double kLetterWidth = 0.62;
constexpr double kNameGap = 6;
constexpr double kTreeTop = 72;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

struct Layout {
  std::vector<double> x;  // of every node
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
  auto x = [&](int index) { return left + layout.x[At(index)] * scale; };
  auto y = [&](int index) { return layout.y[At(index)]; };

  const double treeBottom = kTreeTop + kRow * (layout.leaves - 1);
  const double barY = treeBottom + 2 * kRow;
  const double legendY = barY + 2 * kRow;
  const double height = legendY + kMargin;
  const double namesEnd = left + kTreeWidth + kNameGap +
                          static_cast<double>(layout.longestName) * kLetterWidth * kNameFont;
  const double titleEnd = kMargin + static_cast<double>(std::max({CharacterCount(texts.title),
                                                                  CharacterCount(texts.subtitle),
                                                                  CharacterCount(texts.legend)})) *
                                        kLetterWidth * kTitleFont;
  const double width = std::max(namesEnd, titleEnd) + kMargin;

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

  // The figures, above the middle of their branches.
  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kFigureFont), "\" fill=\"#444\" text-anchor=\"middle\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    for (int child : tree.nodes[i].children) {
      const std::string& figure = figures[At(child)];
      if (figure.empty()) continue;
      AddSvgLine(svg, {"<text x=\"", SvgNumber((x(static_cast<int>(i)) + x(child)) / 2), "\" y=\"",
                    SvgNumber(y(child) - 3), "\">", XmlText(figure), "</text>"});
    }
  }
  AddSvgLine(svg, {"</g>"});

  AddSvgLine(svg, {"<g font-size=\"", SvgNumber(kNameFont), "\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!tree.nodes[i].children.empty()) continue;
    AddSvgLine(svg, {"<text x=\"", SvgNumber(x(index) + kNameGap), "\" y=\"", SvgNumber(y(index) + 4.5),
                  "\">", XmlText(labels[i]), "</text>"});
  }
  AddSvgLine(svg, {"</g>"});

  if (scale > 0) {
    const int bar = ScaleBarLength(layout.longest);
    AddScaleBar(svg, left, barY, bar * scale, texts.scaleLabel(bar));
  }
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kMargin), "\" y=\"", SvgNumber(legendY), "\" font-size=\"",
                SvgNumber(kSubtitleFont), "\">", XmlText(texts.legend), "</text>"});
  AddSvgLine(svg, {"</svg>"});
  return svg;
}
