#include "tree/tree_outputs.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/text_file.h"
#include "tree/dated_outputs.h"
#include "tree/drawn_tree.h"
#include "tree/neighbour_joining.h"
#include "tree/readable_tree.h"
#include "tree/tree_picture.h"

namespace {

// Under the scale bar, what a branch of its length means for the words: the
// figure such a branch carries.
constexpr std::string_view kScaleCognates = "A branch this long keeps {} of every 1000 words.";
constexpr std::string_view kScaleSimilarities = "A branch this long keeps a similarity of {} per 1000.";
constexpr int kNoLoss = 1000;
constexpr const char* kYearsAxis = "years before present";

void WriteNewick(Outputs& outputs, const RootedTree& tree, const std::string& fileName,
                 TextEncoding encoding) {
  TextWriter file(outputs, fileName, encoding);
  file.WriteLine(NewickText(tree));
  file.Close();
}

// tree: the drawn tree; dated: the same in years, or null.
void WritePicture(const RootedTree& tree, const RootedTree* inYears, const TreeRun& run) {
  // Every branch carries the figure the drawing shows on it.
  std::vector<std::string> figures;
  for (const TreeNode& node : tree.nodes) {
    const std::int32_t figure = Retention(static_cast<std::int32_t>(node.length));
    figures.push_back(figure == kNoLoss ? "" : std::to_string(figure));
  }
  PictureTexts texts;
  texts.title = DrawingHeading(run);
  texts.subtitle = run.inputKind;
  texts.legend = DrawingLegend(run);
  const bool cognates = run.FromCognates();
  texts.scaleLabel = [cognates](int length) {
    const std::int32_t figure = Retention(length);
    return cognates ? fmt::format(kScaleCognates, figure) : fmt::format(kScaleSimilarities, figure);
  };
  if (inYears != nullptr) {
    // Every leaf is at the present: the way down the first children is as
    // long as any.
    double present = 0;
    for (int node = 0; !inYears->nodes[static_cast<std::size_t>(node)].children.empty();) {
      node = inYears->nodes[static_cast<std::size_t>(node)].children.front();
      present += inYears->nodes[static_cast<std::size_t>(node)].length;
    }
    texts.present = present;
    texts.axisTitle = kYearsAxis;
  }
  // A picture for a web browser is UTF-8, whatever the matrix's encoding.
  TextWriter file(run.outputs, run.File(kPictureFile), TextEncoding::kUtf8);
  file.Write(TreePicture(inYears != nullptr ? *inYears : tree, figures, texts));
  file.Close();
}

}  // namespace

void WriteTreeOutputs(const TreeRun& run, const DatedTree* dated) {
  const RootedTree drawn = DrawnTree(run.lengths, run.groupPaths, run.wholeNames);
  WriteNewick(run.outputs, drawn, run.File(kNewickFile), run.wholeNames.encoding);
  WritePicture(drawn, dated != nullptr ? &dated->inYears : nullptr, run);
  const JoinedTree joined = NeighbourJoin(run.distances);
  WriteNewick(run.outputs,
              run.outgroup.empty() ? MidpointRooted(joined, run.wholeNames)
                                   : OutgroupRooted(joined, run.wholeNames, run.outgroup),
              run.File(kJoiningFile), run.wholeNames.encoding);
}
