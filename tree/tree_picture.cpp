#include "tree/tree_picture.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/cp437.h"

namespace {

constexpr double kMargin = 20;
constexpr double kRootStub = 10;
constexpr double kTreeWidth = 640;  // the longest way from the root to a leaf
constexpr double kRow = 18;         // one leaf
constexpr double kTitleFont = 16;
constexpr double kSubtitleFont = 12;
constexpr double kNameFont = 13;
constexpr double kFigureFont = 10;
// Wider than the average letter of a proportional font, so names always fit.
constexpr double kLetterWidth = 0.62;
constexpr double kNameGap = 6;
constexpr double kTreeTop = 72;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// A coordinate with at most one decimal, made where it stands.
class Number {
 public:
  explicit Number(double value) {
    const std::int32_t tenths = RoundHalfAway(value * 10);
    char* end = text_;
    if (tenths < 0) *end++ = '-';
    end = std::to_chars(end, std::end(text_), std::abs(tenths) / 10).ptr;
    if (tenths % 10 != 0) {
      *end++ = '.';
      *end++ = static_cast<char>('0' + std::abs(tenths) % 10);
    }
    size_ = static_cast<std::size_t>(end - text_);
  }
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[16];
  std::size_t size_ = 0;
};

// Appends a line of the picture: its pieces one after the other, then the
// end of the line.
void AddLine(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) text += piece;
  text += "\r\n";
}

// Text for an XML element or attribute: the markup characters escaped, the
// control characters (which XML does not allow) shown as their code page 437
// glyphs, and so is a byte that is no part of a UTF-8 character (only a file
// name typed on the command line brings one), each on its own: the UTF-8
// around it stays as it is.
std::string XmlText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (byte < 0x20) {
          AppendCp437AsUtf8(byte, out);
        } else if (byte < 0x80) {
          out += static_cast<char>(byte);
        } else {
          const char32_t code = DecodeAt(text, i, length);
          if (length == 1) {
            AppendCp437AsUtf8(byte, out);
          } else if (code == 0xFFFE || code == 0xFFFF) {
            out += "\xEF\xBF\xBD";  // no characters of XML
          } else {
            out.append(text, i, length);
          }
        }
    }
    i += length;
  }
  return out;
}

// A bar of a round length, 1, 2 or 5 times a power of ten, about a fifth of
// the longest way.
int BarLength(double longest) {
  int bar = 1;
  for (int power = 1; power <= 100000000; power *= 10) {
    for (int step : {1, 2, 5}) {
      if (step * power <= longest / 5) bar = step * power;
    }
  }
  return bar;
}

// The axis of a tree in years, under it: a line from the root to the
// present with a tick and its years before present every round number of
// years, the present (0) at the right end.
void AddYearsAxis(std::string& svg, double left, double scale, double present, double y,
                  const std::string& title) {
  const double end = left + present * scale;
  const int step = BarLength(present);
  AddLine(svg, {"<g stroke=\"black\" stroke-width=\"1\">"});
  AddLine(svg, {"<path d=\"M", Number(left), " ", Number(y), "H", Number(end), "\"/>"});
  for (int years = 0; years <= present; years += step) {
    const double x = end - years * scale;
    AddLine(svg, {"<path d=\"M", Number(x), " ", Number(y), "V", Number(y + 4), "\"/>"});
  }
  AddLine(svg, {"</g>"});
  AddLine(svg, {"<g font-size=\"", Number(kFigureFont), "\" text-anchor=\"middle\">"});
  for (int years = 0; years <= present; years += step) {
    AddLine(svg, {"<text x=\"", Number(end - years * scale), "\" y=\"", Number(y + 15), "\">",
                  std::to_string(years), "</text>"});
  }
  AddLine(svg, {"</g>"});
  AddLine(svg, {"<text x=\"", Number(end + kNameGap), "\" y=\"", Number(y + 4), "\" font-size=\"",
                Number(kSubtitleFont), "\">", XmlText(title), "</text>"});
}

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
  AddLine(svg, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"});
  AddLine(svg, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", Number(width), "\" height=\"",
                Number(height), "\" viewBox=\"0 0 ", Number(width), " ", Number(height),
                "\" font-family=\"sans-serif\">"});
  AddLine(svg, {"<title>", XmlText(texts.title), "</title>"});
  AddLine(svg, {"<rect width=\"100%\" height=\"100%\" fill=\"white\"/>"});
  AddLine(svg, {"<text x=\"", Number(kMargin), "\" y=\"28\" font-size=\"", Number(kTitleFont),
                "\" font-weight=\"bold\">", XmlText(texts.title), "</text>"});
  AddLine(svg, {"<text x=\"", Number(kMargin), "\" y=\"48\" font-size=\"", Number(kSubtitleFont),
                "\">", XmlText(texts.subtitle), "</text>"});

  // The branches: a line across to every node, a line down through the
  // children of every inner node.
  AddLine(svg, {"<g stroke=\"black\" stroke-width=\"1.5\" fill=\"none\" stroke-linecap=\"square\">"});
  AddLine(svg, {"<path d=\"M", Number(kMargin), " ", Number(y(0)), "H", Number(x(0)), "\"/>"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const TreeNode& node = tree.nodes[i];
    const int index = static_cast<int>(i);
    if (node.children.empty()) continue;
    AddLine(svg, {"<path d=\"M", Number(x(index)), " ", Number(y(node.children.front())), "V",
                  Number(y(node.children.back())), "\"/>"});
    for (int child : node.children) {
      AddLine(svg, {"<path d=\"M", Number(x(index)), " ", Number(y(child)), "H", Number(x(child)), "\"/>"});
    }
  }
  AddLine(svg, {"</g>"});

  // The figures, above the middle of their branches.
  AddLine(svg, {"<g font-size=\"", Number(kFigureFont), "\" fill=\"#444\" text-anchor=\"middle\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    for (int child : tree.nodes[i].children) {
      const std::string& figure = figures[At(child)];
      if (figure.empty()) continue;
      AddLine(svg, {"<text x=\"", Number((x(static_cast<int>(i)) + x(child)) / 2), "\" y=\"",
                    Number(y(child) - 3), "\">", XmlText(figure), "</text>"});
    }
  }
  AddLine(svg, {"</g>"});

  AddLine(svg, {"<g font-size=\"", Number(kNameFont), "\">"});
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!tree.nodes[i].children.empty()) continue;
    AddLine(svg, {"<text x=\"", Number(x(index) + kNameGap), "\" y=\"", Number(y(index) + 4.5),
                  "\">", XmlText(labels[i]), "</text>"});
  }
  AddLine(svg, {"</g>"});

  if (scale > 0 && texts.present) {
    AddYearsAxis(svg, left, scale, *texts.present, barY, texts.axisTitle);
  } else if (scale > 0) {
    const int bar = BarLength(layout.longest);
    const double barEnd = left + bar * scale;
    AddLine(svg, {"<path d=\"M", Number(left), " ", Number(barY - 4), "V", Number(barY + 4), "M",
                  Number(left), " ", Number(barY), "H", Number(barEnd), "M", Number(barEnd), " ",
                  Number(barY - 4), "V", Number(barY + 4), "\" stroke=\"black\" stroke-width=\"1.5\"/>"});
    AddLine(svg, {"<text x=\"", Number(barEnd + kNameGap), "\" y=\"", Number(barY + 4), "\" font-size=\"",
                  Number(kSubtitleFont), "\">", XmlText(texts.scaleLabel(bar)), "</text>"});
  }
  AddLine(svg, {"<text x=\"", Number(kMargin), "\" y=\"", Number(legendY), "\" font-size=\"",
                Number(kSubtitleFont), "\">", XmlText(texts.legend), "</text>"});
  AddLine(svg, {"</svg>"});
  return svg;
}
