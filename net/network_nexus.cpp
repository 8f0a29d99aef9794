/*
 * Builds the text of a NEXUS file from a split network in one pass, appending to a single string
 * that is returned without touching the disk. The labels give the taxon numbers, and the cycle and
 * every split row refer back to those numbers.
 */
#include "net/network_nexus.h"

#include <fmt/format.h>

#include <cstddef>

#include "tree/rooted_tree.h"

namespace {

// Already holds the carriage return, so the text must be written in binary mode on Windows, where
// text mode would add a second one.
constexpr const char* kLineEnd = "\r\n";
constexpr auto kProperties = "PROPERTIES fit={:.2f} cyclic;";
// The comment, the weight and the languages apart by tabs, as SplitsTree
// writes them (and readers such as R's phangorn take them).
constexpr auto kSplitLine = "[{}, size={}]\t{:.6f}\t{}";
// The same with the split's support after its weight.
constexpr auto kSupportedSplitLine = "[{}, size={}]\t{:.6f}\t{}\t{}";

}  // namespace

std::vector<std::string> NetworkLabels(const LanguageNames& names, int n) {
  std::vector<NamedLanguage> languages;
  // Names are read from 1 but stored from 0: names[1] becomes languages[0].
  for (int i = 1; i <= n; ++i) languages.push_back({names[i], i});
  return NamesTold(languages);
}

std::string NetworkNexus(const Network& network, const std::vector<std::string>& labels,
                         const std::string& comment, const std::vector<std::int32_t>& support) {
  // The count comes from labels alone, so network.order must have as many entries for CYCLE to
  // agree with ntax.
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
  // An empty support decides both this line and the row format below; the two must change
  // together, or the declared columns would not match the rows.
  text += support.empty() ? "FORMAT labels=no weights=yes confidences=no intervals=no;"
                          : "FORMAT labels=no weights=yes confidences=yes intervals=no;";
  text += kLineEnd;
  text += fmt::format(kProperties, network.fitPercent);
  text += kLineEnd;
  text += "CYCLE";
  for (int language : network.order) text += " " + std::to_string(language + 1);
  text += ";";
  text += kLineEnd;
  text += "MATRIX";
  text += kLineEnd;
  for (std::size_t k = 0; k < network.splits.size(); ++k) {
    const NetworkSplit& split = network.splits[k];
    std::string languages;
    // The space goes before every number but the first: a side of 1 and 2 becomes "2 3".
    for (int language : split.side) languages += (languages.empty() ? "" : " ") + std::to_string(language + 1);
    // at() throws if support has fewer entries than there are splits; extra entries are ignored.
    text += support.empty()
                ? fmt::format(kSplitLine, k + 1, split.side.size(), split.weight, languages)
                : fmt::format(kSupportedSplitLine, k + 1, split.side.size(), split.weight, support.at(k), languages);
    text += ",";
    text += kLineEnd;
  }
  text += ";";
  text += kLineEnd;
  text += "END;";
  text += kLineEnd;
  return text;
}
