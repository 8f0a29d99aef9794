#include "tree/readable_tree.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

constexpr std::int32_t kNoLoss = 1000;
constexpr int kWidestColumn = 8;

// The kind of percentages, and the input: "Tree reconstructed from cognate
// percentages in DATA.PC".
constexpr std::string_view kHeading = "Tree reconstructed from {} percentages in {}";
constexpr std::string_view kFromCognates = "cognate";
constexpr std::string_view kFromSimilarities = "lexicophonological";
constexpr std::string_view kCognateLegend = "(Figures on branches are words retained per 1000)";
constexpr std::string_view kSimilarityLegend =
    "(Figures on branches are lexicophonological similarities x1000)";

constexpr char kBlank = ' ';
constexpr char kLine = '-';          // a line running through
constexpr char kJunctionTop = ':';   // the top row of a junction
constexpr char kJunctionInner = '|'; // a row inside a junction
constexpr char kJunctionBottom = '\'';

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// The drawing's grid, rows in key order, columns 1 .. W; column 1 is the
// root, column W the languages themselves. The rows are as wide as the tree
// is deep, beyond 50 columns too. A row may join the row above it
// at column c when their keys agree there; the bottom row of a group draws
// the whole junction at once.
std::vector<std::string> DrawGrid(const std::vector<GroupPath>& keys) {
  const int rows = static_cast<int>(keys.size()) - 1;  // keys[1 .. rows]
  const int width = static_cast<int>(keys[1].size());
  std::vector<std::string> grid(keys.size(), std::string(At(width), kBlank));
  auto key = [&](int row, int column) { return keys[At(row)][At(column - 1)]; };
  auto cell = [&](int row, int column) -> char& { return grid[At(row)][At(column - 1)]; };

  for (int k = rows; k >= 1; --k) {
    for (int c = width; c >= 1; --c) {
      const char ch = cell(k, c);
      const bool lastColumn = c == 1 || ch == kJunctionBottom || ch == kJunctionInner;
      if (k > 1 && key(k - 1, c) == key(k, c)) {
        if (ch == kBlank) cell(k, c) = kJunctionBottom;
        int r = k - 1;
        for (; r >= 1 && key(r, c) == key(k, c); --r) cell(r, c) = kJunctionInner;
        cell(r + 1, c) = kJunctionTop;
        break;
      }
      if (ch == kBlank) cell(k, c) = kLine;
      if (lastColumn) break;
    }
  }
  return grid;
}

// The branch text of one level's segment: a dash, the retention unless
// nothing is lost, then the label.
std::string BranchText(std::int32_t retention, const std::string& label) {
  std::string text(1, kLine);
  if (retention != kNoLoss) text += std::to_string(retention);
  return text + label;
}

}  // namespace

std::int32_t Retention(std::int32_t length) { return RoundHalfAway(1000.0 * std::exp(-0.001 * length)); }

std::vector<std::string> DrawTree(const PercentageMatrix& lengths, const GroupPaths& paths,
                                  const LanguageNames& names, const BranchLabel& label) {
  const int n = lengths.rows;
  // A language's key is "!" and its path; the last characters differ, code
  // 32 + i, so sorting the keys puts the members of every group together.
  std::vector<GroupPath> sorted;
  for (int i = 1; i <= n; ++i) sorted.push_back(u"!" + paths[At(i)]);
  std::sort(sorted.begin(), sorted.end());  // code by code, unsigned
  std::vector<GroupPath> keys(1);
  keys.insert(keys.end(), sorted.begin(), sorted.end());
  std::vector<int> rowLanguage(At(n) + 1, 0);
  for (int k = 1; k <= n; ++k) {
    rowLanguage[At(k)] = keys[At(k)].back() - 32;
  }
  const int width = static_cast<int>(keys[1].size());  // W = D + 1

  // Names are right-aligned by their characters, not their bytes.
  std::size_t nameWidth = 0;
  for (int i = 1; i <= n; ++i) nameWidth = std::max(nameWidth, CharacterCount(names[i]));
  int fw = (79 - static_cast<int>(nameWidth)) / width - 2;
  if (fw > kWidestColumn || fw < 0) fw = kWidestColumn;

  const std::vector<std::string> grid = DrawGrid(keys);
  // Every segment of a row: fw + 1 characters of branch (a line, or blanks
  // where the row carries none), then the grid character. A text wider than
  // that is written whole and widens its line; with labels, every segment of
  // the column widens with it, so that the junctions stay in line.
  std::vector<std::vector<std::string>> texts(At(n) + 1, std::vector<std::string>(At(width)));
  std::vector<std::vector<bool>> carries(At(n) + 1, std::vector<bool>(At(width), false));
  std::vector<std::size_t> columnWidth(At(width), At(fw + 1));
  for (int k = 1; k <= n; ++k) {
    const int language = rowLanguage[At(k)];
    const std::string& row = grid[At(k)];
    for (int c = width - 1; c >= 1; --c) {
      const char after = row[At(c)];
      if (c != width - 1 && after != kLine && after != kJunctionTop) continue;
      carries[At(k)][At(c)] = true;
      std::string& text = texts[At(k)][At(c)];
      text = BranchText(Retention(lengths.Cell(language, c)), label ? label(language, c) : "");
      if (label) columnWidth[At(c)] = std::max(columnWidth[At(c)], text.size());
    }
  }
  std::vector<std::string> lines;
  for (int k = 1; k <= n; ++k) {
    std::string line = RightAligned(names[rowLanguage[At(k)]], static_cast<int>(nameWidth));
    line += kBlank;
    for (int c = width - 1; c >= 1; --c) {
      const std::string& text = texts[At(k)][At(c)];
      line += text;
      if (text.size() < columnWidth[At(c)]) {
        line.append(columnWidth[At(c)] - text.size(), carries[At(k)][At(c)] ? kLine : kBlank);
      }
      line += grid[At(k)][At(c - 1)];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string DrawingHeading(const TreeRun& run) {
  return fmt::format(kHeading, run.FromCognates() ? kFromCognates : kFromSimilarities,
                     run.InputFile());
}

std::string DrawingLegend(const TreeRun& run) { return DrawingLegend(run.FromCognates()); }

std::optional<EarlierDrawing> ReadEarlierDrawing(const TreeRun& run) {
  const std::string file = run.File(kTreeFile);
  if (!FileExists(file)) return std::nullopt;
  TextReader drawing(file);
  std::string line;
  // The heading stands on the second line, after an empty one.
  if (!drawing.ReadLine(line) || !drawing.ReadLine(line)) return std::nullopt;
  const std::string_view heading = line;
  for (const bool fromCognates : {true, false}) {
    // The heading as this program writes it, up to the matrix's name.
    const std::string start =
        fmt::format(kHeading, fromCognates ? kFromCognates : kFromSimilarities, "");
    if (heading.starts_with(start) && heading.size() > start.size()) {
      return EarlierDrawing{fromCognates, std::string(heading.substr(start.size()))};
    }
  }
  return std::nullopt;
}

std::string DrawingLegend(bool fromCognates) {
  return std::string(fromCognates ? kCognateLegend : kSimilarityLegend);
}

void WriteReadableTree(const TreeRun& run) {
  const std::vector<std::string> drawing =
      DrawTree(run.lengths, run.groupPaths, run.names);

  TextWriter file(run.outputs, run.File(kTreeFile), run.names.encoding);
  file.WriteLine();
  file.WriteLine(DrawingHeading(run));
  file.WriteLine();
  for (const std::string& line : drawing) file.WriteLine(line);
  file.WriteLine();
  file.WriteLine(DrawingLegend(run));
  file.Close();
}
