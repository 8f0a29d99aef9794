/*
 * Turns the outgroup option's text into language numbers and roots the joined tree on them.
 * OutgroupLanguages looks each given name up in a map of labels and trimmed names; its numbers
 * then go to RootedOnOutgroup, which leaves the rooting itself to OutgroupRooted. Both return
 * nullopt on success and a one-line refusal otherwise, with the result in the last parameter.
 * Labels supplies the names for both, so a refusal shows a language under a name the option
 * accepts.
 */
#include "tree/outgroup.h"

#include <unordered_map>

#include <fmt/format.h>

#include "platform/characters.h"
#include "tree/rooted_tree.h"

namespace {

constexpr std::string_view kNoNames =
    "{} takes the names of languages separated by commas, such as {} \"Gothic,Old Norse\".";
constexpr std::string_view kNotAName = "\"{}\" is not the name of a language of {}.";
constexpr std::string_view kShared =
    "\"{}\" is the name of {} languages of {}: give it with its number, as the Newick files do, \"{}\".";
constexpr std::string_view kTwice = "\"{}\" is named twice in {}.";
constexpr std::string_view kEveryLanguage = "{} names every language of {}: an outgroup must leave some out.";
constexpr std::string_view kNotAGroup =
    "The neighbour-joining tree does not hold {} as one group apart from the other languages, so it cannot be "
    "rooted on them.";

// Only the blank counts, not tabs. Text of nothing but blanks comes back empty, and the result is
// a view into the caller's text.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The names of an outgroup as given: split at the commas, each trimmed and
// composed as the matrix's names are read.
std::vector<std::string> GivenNames(std::string_view value) {
  std::vector<std::string> given;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = value.find(',', at);
    // npos as the length takes the rest of the text, so the last name needs no comma after it.
    const std::size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - at;
    given.push_back(Nfc(Trimmed(value.substr(at, length))));
    if (comma == std::string_view::npos) return given;
    // After a trailing comma this equals the text's size, where substr still gives an empty piece:
    // "Hittite," yields "Hittite" and "", and an empty value yields one "".
    at = comma + 1;
  }
}

// The languages 1 .. languages named as the Newick files name them.
std::vector<std::string> Labels(const LanguageNames& names, int languages) {
  std::vector<NamedLanguage> named;
  for (int i = 1; i <= languages; ++i) named.push_back({names[i], i});
  return NamesTold(named);
}

}  // namespace

// The outgroup is filled as the names are read, so after a refusal it may hold the languages
// before the bad name; use it only on nullopt.
std::optional<std::string> OutgroupLanguages(std::string_view value, const LanguageNames& names, int languages,
                                             const std::string& matrixFile, std::vector<int>& outgroup) {
  const std::vector<std::string> labels = Labels(names, languages);
  // Every language under its label, and under its name trimmed; a name that
  // several languages share stands for none of them.
  std::unordered_map<std::string, std::vector<int>> byName;
  for (int i = 1; i <= languages; ++i) {
    const std::string& label = labels[static_cast<std::size_t>(i - 1)];
    byName[label].push_back(i);
    const std::string trimmed(Trimmed(names[i]));
    // Without this test a language whose label is its trimmed name would be listed twice and
    // refused as shared with itself.
    if (trimmed != label) byName[trimmed].push_back(i);
  }
  outgroup.clear();
  std::vector<bool> taken(static_cast<std::size_t>(languages) + 1, false);
  for (const std::string& name : GivenNames(value)) {
    if (name.empty()) return fmt::format(kNoNames, kOutgroupOption, kOutgroupOption);
    const auto found = byName.find(name);
    if (found == byName.end()) return fmt::format(kNotAName, name, matrixFile);
    if (found->second.size() > 1) {
      return fmt::format(kShared, name, found->second.size(), matrixFile,
                         labels[static_cast<std::size_t>(found->second.front() - 1)]);
    }
    const int language = found->second.front();
    if (taken[static_cast<std::size_t>(language)]) return fmt::format(kTwice, name, kOutgroupOption);
    taken[static_cast<std::size_t>(language)] = true;
    outgroup.push_back(language);
  }
  // No language is in the outgroup twice, so equal counts mean that all are named.
  if (static_cast<int>(outgroup.size()) == languages) return fmt::format(kEveryLanguage, kOutgroupOption, matrixFile);
  return std::nullopt;
}

std::optional<std::string> RootedOnOutgroup(const JoinedTree& joined, const LanguageNames& names,
                                            const std::vector<int>& outgroup, RootedTree& tree) {
  tree = OutgroupRooted(joined, names, outgroup);
  // A tree without nodes is OutgroupRooted's sign that no branch parts the group.
  if (!tree.nodes.empty()) return std::nullopt;
  const std::vector<std::string> labels = Labels(names, joined.languages);
  std::string listed;
  for (int language : outgroup) {
    listed += (listed.empty() ? "" : ", ") + labels[static_cast<std::size_t>(language - 1)];
  }
  return fmt::format(kNotAGroup, listed);
}
