#include "tree/tree_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/characters.h"

namespace {

// root: (inner 100: (A 100, B 300)), C 50, D -20
RootedTree FourLeaves(const std::vector<std::string>& names) {
  RootedTree tree;
  tree.nodes.resize(6);
  tree.nodes[0].children = {1, 4, 5};
  tree.nodes[1].children = {2, 3};
  tree.nodes[1].length = 100;
  const double lengths[] = {100, 300, 50, -20};
  for (int k = 0; k < 4; ++k) {
    TreeNode& leaf = tree.nodes[static_cast<std::size_t>(k + 2)];
    leaf.language = k + 1;
    leaf.name = names[static_cast<std::size_t>(k)];
    leaf.length = lengths[k];
  }
  return tree;
}

PictureTexts Texts() {
  return {"Tree of DATA.PC", "% (cognates per hundred)", "(Figures are retained per 1000)",
          [](int length) { return std::to_string(length) + " units"; }, {}, {}};
}

// The picture with its lines ended by LF alone, every one by CR LF as read.
std::string Joined(const std::string& picture) {
  std::string text;
  for (std::size_t at = 0; at < picture.size();) {
    const std::size_t end = picture.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without its CR LF";
    if (end == std::string::npos) break;
    text += picture.substr(at, end - at) + "\n";
    at = end + 2;
  }
  return text;
}

}  // namespace

TEST(TreePicture, BranchesToScaleNamesAtTheLeaves) {
  const std::vector<std::string> figures = {"", "905", "905", "741", "951", "1020"};
  const std::string svg = Joined(TreePicture(FourLeaves({"A", "B", "C", "D"}), figures, Texts()));
  // The longest way, 400 to B, is 640 wide: 1.6 a unit from x = 30; names 6 beyond.
  EXPECT_NE(svg.find("<text x=\"356\" y=\"76.5\">A</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"676\" y=\"94.5\">B</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"116\" y=\"112.5\">C</text>"), std::string::npos);
  // A negative length counts as none; a branch of none at the root leaves
  // its figure, 1020, no room, so the branch is drawn as long as the figure
  // with a little on either side: 4 x 6.2 + 2 + 2.
  EXPECT_NE(svg.find("<text x=\"64.8\" y=\"130.5\">D</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"44.4\" y=\"123\">1020</text>"), std::string::npos);
  // The inner node sits halfway between its children, the root between its first and last.
  EXPECT_NE(svg.find("<path d=\"M190 72V90\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M30 81V126\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M190 90H670\"/>"), std::string::npos);
  // Figures above the middle of their branches.
  EXPECT_NE(svg.find("<text x=\"430\" y=\"87\">741</text>"), std::string::npos);
  EXPECT_NE(svg.find(">1020</text>"), std::string::npos);
  // A bar of 50 (a fifth of 400 rounded down to 1, 2 or 5 times a power of ten).
  EXPECT_NE(svg.find(">50 units</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "), 0u);
  EXPECT_NE(svg.find("<title>Tree of DATA.PC</title>"), std::string::npos);
  EXPECT_NE(svg.find(">% (cognates per hundred)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">(Figures are retained per 1000)</text>\n</svg>\n"), std::string::npos);
}

// The bar is the longest of 1, 2 or 5 times a power of ten that is at most
// a fifth of the longest way: at a fifth that is such a length, that length.
TEST(TreePicture, TheScaleBarAtAFifthOfTheLongestWay) {
  struct Case {
    double longest;
    const char* bar;
  };
  const Case cases[] = {
      {50, ">10 units<"},   {49.9, ">5 units<"},   {1000, ">200 units<"}, {999, ">100 units<"},
      {2500, ">500 units<"}, {2499, ">200 units<"}, {3, ">1 units<"},  // a fifth below 1: the shortest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longest);
    RootedTree tree;
    tree.nodes.resize(3);
    tree.nodes[0].children = {1, 2};
    tree.nodes[1] = {1, "A", "", c.longest, {}};
    tree.nodes[2] = {2, "B", "", c.longest / 2, {}};
    const std::string svg = TreePicture(tree, std::vector<std::string>(3), Texts());
    EXPECT_NE(svg.find(c.bar), std::string::npos) << svg;
  }
}

TEST(TreePicture, TextIsEscapedAndInUtf8) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"markup", {"A&B", "<C>", "\"D\"", "E'F"}, {"A&amp;B", "&lt;C&gt;", "&quot;D&quot;", "E&apos;F"}},
      {"UTF-8 stays", {"V\xC3\xB5ro", "\xC5\x81\xC3\xB3""d\xC5\xBA", "C", "D"},
       {"V\xC3\xB5ro", "\xC5\x81\xC3\xB3""d\xC5\xBA", "C", "D"}},
      {"code page 437 becomes UTF-8", {"\x82t\x82", "B", "C", "D"}, {"\xC3\xA9t\xC3\xA9", "B", "C", "D"}},
      {"a byte that is no UTF-8 alone as code page 437", {"V\xC3\xB5ro", "\x82", "caf\xE9", "\xC3\xB5\xFF"},
       {"V\xC3\xB5ro", "\xC3\xA9", "caf\xCE\x98", "\xC3\xB5\xC2\xA0"}},
      {"control characters as their glyphs", {"A\x01", "B\x1F", "C", "D"},
       {"A\xE2\x98\xBA", "B\xE2\x96\xBC", "C", "D"}},
      {"no non-characters", {"A\xEF\xBF\xBF", "B", "C", "D"}, {"A\xEF\xBF\xBD", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = Joined(TreePicture(FourLeaves(c.names), std::vector<std::string>(6), Texts()));
    for (const std::string& shown : c.shown) EXPECT_NE(svg.find(">" + shown + "</text>"), std::string::npos) << shown;
  }
}

namespace {

// A text of the picture and the room it takes, estimated from its
// characters as a browser's sans-serif font about fills it: a letter at most
// 0.62 of the font size wide, reaching 0.75 of it above the baseline and
// 0.22 below.
struct PlacedText {
  std::string text;
  double left = 0, right = 0, top = 0, bottom = 0;
};

std::string Attribute(const std::string& line, const std::string& name) {
  const std::size_t at = line.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t from = at + name.size() + 3;
  return line.substr(from, line.find('"', from) - from);
}

std::vector<PlacedText> TextsOf(const std::string& svg) {
  std::vector<PlacedText> texts;
  double groupFont = 0;
  bool groupMiddle = false;
  std::istringstream lines(Joined(svg));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("<g ", 0) == 0) {
      const std::string font = Attribute(line, "font-size");
      groupFont = font.empty() ? 0 : std::stod(font);
      groupMiddle = Attribute(line, "text-anchor") == "middle";
    }
    if (line.rfind("<text ", 0) != 0) continue;
    const std::string font = Attribute(line, "font-size");
    const double size = font.empty() ? groupFont : std::stod(font);
    const std::size_t open = line.find('>') + 1;
    PlacedText placed;
    placed.text = line.substr(open, line.find("</text>") - open);
    const double width = static_cast<double>(CharacterCount(placed.text)) * 0.62 * size;
    const double x = std::stod(Attribute(line, "x"));
    const double baseline = std::stod(Attribute(line, "y"));
    placed.left = groupMiddle && font.empty() ? x - width / 2 : x;
    placed.right = placed.left + width;
    placed.top = baseline - 0.75 * size;
    placed.bottom = baseline + 0.22 * size;
    texts.push_back(placed);
  }
  return texts;
}

// Celtic as a drawn tree can come out: a leaf whose branch is negative
// (drawn as 0) under a figure of four digits, a group of three whose middle
// member stands on its parent's row with a branch of 0, a chain of groups a
// length of 1 or 0 apart, and a leaf of 0 on each of them.
RootedTree ShortBranches() {
  RootedTree tree;
  auto add = [&](int parent, int language, const std::string& name, double length) {
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back({language, name, "", length, {}});
    if (parent >= 0) tree.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
  };
  add(-1, 0, "", 0);
  const int insular = add(0, 0, "", 300);
  add(insular, 1, "Gaulish", -6);
  add(insular, 2, "Old Irish", 250);
  add(insular, 3, "Scottish Gaelic", 0);
  const int brittonic = add(0, 0, "", 1);
  add(brittonic, 4, "Welsh", 0);
  const int southwest = add(brittonic, 0, "", 0);
  add(southwest, 5, "Breton", 2);
  const int deeper = add(southwest, 0, "", -1);
  add(deeper, 6, "Cornish", 0);
  add(deeper, 7, "Cumbric", 400);
  return tree;
}

}  // namespace

TEST(TreePicture, NoTextOverAnotherAtShortAndNegativeBranches) {
  const RootedTree tree = ShortBranches();
  std::vector<std::string> figures(tree.nodes.size());
  for (std::size_t i = 1; i < figures.size(); ++i) figures[i] = std::to_string(995 + 3 * i);  // 998 ... 1028
  PictureTexts texts = Texts();
  texts.scaleLabel = [](int length) {
    return "A branch this long keeps " + std::to_string(length) + " of every 1000.";
  };
  const std::vector<PlacedText> placed = TextsOf(TreePicture(tree, figures, texts));
  // Every figure is there, once each, and so is every name.
  for (std::size_t i = 1; i < figures.size(); ++i) {
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), [&](const PlacedText& t) { return t.text == figures[i]; }),
              1)
        << figures[i];
  }
  for (const char* name : {"Gaulish", "Old Irish", "Scottish Gaelic", "Welsh", "Breton", "Cornish", "Cumbric"}) {
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), [&](const PlacedText& t) { return t.text == name; }), 1)
        << name;
  }
  for (std::size_t a = 0; a < placed.size(); ++a) {
    EXPECT_GE(placed[a].left, 0) << placed[a].text;
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      const PlacedText& p = placed[a];
      const PlacedText& q = placed[b];
      const bool meet = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
      EXPECT_FALSE(meet) << "\"" << p.text << "\" and \"" << q.text << "\"";
    }
  }
}

// A tree in years: an axis of the years before present under it, the
// present at the leaves, and every branch to scale, whatever room its
// figure finds.
TEST(TreePicture, ATreeInYearsHasItsAxisAndKeepsItsScale) {
  // root: (A 3990, B 3990) 10, C 4000: 0.16 a year from x = 30.
  RootedTree tree;
  tree.nodes.resize(5);
  tree.nodes[0].children = {1, 4};
  tree.nodes[1].children = {2, 3};
  tree.nodes[1].length = 10;
  tree.nodes[2] = {1, "A", "", 3990, {}};
  tree.nodes[3] = {2, "B", "", 3990, {}};
  tree.nodes[4] = {3, "C", "", 4000, {}};
  PictureTexts texts = Texts();
  texts.present = 4000;
  texts.axisTitle = "years before present";
  // A figure with no room on the root's short branch, which another picture
  // would draw as long as the figure.
  const std::vector<std::string> figures = {"", "123456", "", "", ""};
  const std::string svg = Joined(TreePicture(tree, figures, texts));
  EXPECT_NE(svg.find("<path d=\"M30 81H31.6\"/>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M31.6 72H670\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"30.8\" y=\"78\">123456</text>"), std::string::npos);
  // Ticks every 500 years (a fifth of 4000 rounded down), 0 at the present,
  // 4000 at the root; no scale bar.
  EXPECT_NE(svg.find("<path d=\"M30 144H670\"/>"), std::string::npos);
  for (const char* tick : {"<text x=\"670\" y=\"159\">0</text>", "<text x=\"590\" y=\"159\">500</text>",
                           "<text x=\"30\" y=\"159\">4000</text>"}) {
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  }
  EXPECT_EQ(svg.find(" units<"), std::string::npos);
  // The title beyond the present, inside the picture: 676 + 20 x 7.44 + 20.
  EXPECT_NE(svg.find("<text x=\"676\" y=\"148\" font-size=\"12\">years before present</text>"), std::string::npos);
  EXPECT_NE(svg.find("width=\"844.8\""), std::string::npos);
}
