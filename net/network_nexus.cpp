#include "net/network_nexus.h"

#include <charconv>
#include <cstddef>
#include <iterator>

#include "tree/rooted_tree.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kWeightDecimals = 6;
constexpr int kFitDecimals = 2;

}  // namespace

std::string FixedDecimals(double value, int decimals) {
  char text[64];
  const std::to_chars_result result =
      std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

std::string NetworkNexus(const Network& network, const std::vector<std::string>& labels,
                         const std::string& comment) {
  const std::size_t n = labels.size();
  std::string text;
  text += "#NEXUS";
  text += kLineEnd;
  text += "[" + comment + "]";
  text += kLineEnd;
  text += kLineEnd;
  text += "BEGIN TAXA;";
  text += kLineEnd;
  text += "DIMENSIONS ntax=" + std::to_string(n) + ";";
  text += kLineEnd;
  text += "TAXLABELS";
  text += kLineEnd;
  for (std::size_t i = 0; i < n; ++i) {
    // Newick's quoting: NEXUS takes the same words unquoted.
    text += "[" + std::to_string(i + 1) + "] " + NewickName(labels[i]);
    text += kLineEnd;
  }
  text += ";";
  text += kLineEnd;
  text += "END;";
  text += kLineEnd;
  text += kLineEnd;
  text += "BEGIN SPLITS;";
  text += kLineEnd;
  text += "DIMENSIONS ntax=" + std::to_string(n) + " nsplits=" + std::to_string(network.splits.size()) + ";";
  text += kLineEnd;
  text += "FORMAT labels=no weights=yes confidences=no intervals=no;";
  text += kLineEnd;
  text += "PROPERTIES fit=" + FixedDecimals(network.fitPercent, kFitDecimals) + " cyclic;";
  text += kLineEnd;
  text += "CYCLE";
  for (int language : network.order) text += " " + std::to_string(language + 1);
  text += ";";
  text += kLineEnd;
  text += "MATRIX";
  text += kLineEnd;
  for (std::size_t k = 0; k < network.splits.size(); ++k) {
    const NetworkSplit& split = network.splits[k];
    text += "[" + std::to_string(k + 1) + ", size=" + std::to_string(split.side.size()) + "] " +
            FixedDecimals(split.weight, kWeightDecimals);
    for (int language : split.side) text += " " + std::to_string(language + 1);
    text += ",";
    text += kLineEnd;
  }
  text += ";";
  text += kLineEnd;
  text += "END;";
  text += kLineEnd;
  return text;
}
