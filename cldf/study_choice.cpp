#include "cldf/study_choice.h"

#include <limits>
#include <unordered_map>

#include "platform/characters.h"
#include "platform/text_file.h"

namespace {

// The line counts from 1 and includes the empty lines, so that a message points to the place an
// editor shows.
struct Entry {
  std::string text;
  std::int32_t line = 0;
};

// The entries of a choice file, read as every text file of the suite is
// (its encoding judged on its own, a byte order mark skipped), each line
// whole: the blanks and TABs around an entry go, empty lines do not count.
std::vector<Entry> EntriesOf(const std::string& file) {
  TextReader reader(file);
  std::vector<Entry> entries;
  std::string line;
  for (std::int32_t number = 1; reader.ReadLine(line, std::numeric_limits<std::size_t>::max()); ++number) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const std::size_t last = line.find_last_not_of(" \t");
    // For "  French " first is 2 and last is 7, which gives 6 characters.
    entries.push_back({line.substr(first, last - first + 1), number});
  }
  return entries;
}

// The keys an entry of a choice file may give for one thing of the dataset.
using Keys = std::vector<std::vector<std::string>>;  // per thing: ID first, then the others

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

using KeyIndex = std::unordered_map<std::string, std::vector<std::int32_t>>;

// The things under each key other than the ID, each thing once a key.
KeyIndex OtherKeys(const Keys& keys, std::string (*keyOf)(std::string_view)) {
  KeyIndex index;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t k = 1; k < keys[i].size(); ++k) {
      if (keys[i][k].empty()) continue;
      std::vector<std::int32_t>& things = index[keyOf(keys[i][k])];
      const auto thing = static_cast<std::int32_t>(i);
      if (things.empty() || things.back() != thing) things.push_back(thing);
    }
  }
  return index;
}

// The things a choice file names, in its order. `what` is "language" or
// "meaning", `keysText` the keys in words ("ID, name or Glottocode"). Keys
// compare composed (a file written with a and U+0308 names the ä of the
// dataset); with `othersWithoutCase`, a key other than the ID that matches
// none as written is looked for without regard to case ("ashes" finds
// "Ashes").
bool Chosen(const std::string& file, const Keys& keys, const std::string& what, const std::string& keysText,
            bool othersWithoutCase, std::vector<std::int32_t>& chosen, InputProblem& problem) {
  if (std::optional<std::string> none = NoFileToRead(file, "no such file")) {
    problem = {file, 0, *none};
    return false;
  }
  std::unordered_map<std::string, std::int32_t> byId;
  for (std::size_t i = 0; i < keys.size(); ++i) byId.emplace(Nfc(keys[i][0]), static_cast<std::int32_t>(i));
  const KeyIndex byOther = OtherKeys(keys, Nfc);
  const KeyIndex byFolded = othersWithoutCase ? OtherKeys(keys, NfcFolded) : KeyIndex();
  std::unordered_map<std::int32_t, std::int32_t> lineOf;
  chosen.clear();
  for (const Entry& entry : EntriesOf(file)) {
    std::int32_t thing = -1;
    const std::vector<std::int32_t>* named = nullptr;
    if (auto other = byOther.find(entry.text); other != byOther.end()) {
      named = &other->second;
    } else if (othersWithoutCase) {
      if (auto folded = byFolded.find(NfcFolded(entry.text)); folded != byFolded.end()) named = &folded->second;
    }
    if (auto id = byId.find(entry.text); id != byId.end()) {
      thing = id->second;
    } else if (named != nullptr) {
      if (named->size() > 1) {
        std::string ids;
        for (std::int32_t i : *named) ids += (ids.empty() ? "" : ", ") + keys[static_cast<std::size_t>(i)][0];
        problem = {file, entry.line, std::to_string(named->size()) + " " + what + "s are called " +
                                         Quoted(entry.text) + " (IDs " + ids + "): give the ID"};
        return false;
      }
      thing = named->front();
    } else {
      problem = {file, entry.line, "no " + what + " has the " + keysText + " " + Quoted(entry.text)};
      return false;
    }
    auto [earlier, added] = lineOf.emplace(thing, entry.line);
    if (!added) {
      problem = {file, entry.line, Quoted(entry.text) + " is the " + what + " of line " +
                                       std::to_string(earlier->second) + " again"};
      return false;
    }
    chosen.push_back(thing);
  }
  if (chosen.empty()) {
    problem = {file, 0, "the file names no " + what};
    return false;
  }
  return true;
}

// The indices in table order: a count of 3 gives 0, 1, 2.
std::vector<std::int32_t> Everything(std::size_t count) {
  std::vector<std::int32_t> all(count);
  for (std::size_t i = 0; i < count; ++i) all[i] = static_cast<std::int32_t>(i);
  return all;
}

// The first form of every language and item, language by language, and the
// chain of the forms that follow it.
std::vector<std::int32_t> FirstForms(const Dataset& dataset, const std::vector<std::int32_t>& languages,
                                     const std::vector<std::int32_t>& meanings,
                                     std::vector<std::int32_t>& nextForm) {
  // These two turn the choice round, from an index in the dataset to a row or item of the study;
  // -1 marks what was not chosen.
  std::vector<std::int32_t> rowOf(dataset.languages.size(), -1);
  std::vector<std::int32_t> itemOf(dataset.meanings.size(), -1);
  for (std::size_t row = 0; row < languages.size(); ++row) {
    rowOf[static_cast<std::size_t>(languages[row])] = static_cast<std::int32_t>(row);
  }
  for (std::size_t item = 0; item < meanings.size(); ++item) {
    itemOf[static_cast<std::size_t>(meanings[item])] = static_cast<std::int32_t>(item);
  }
  std::vector<std::int32_t> forms(languages.size() * meanings.size(), kNoForm);
  // The latest form of each cell so far, to which the next one is linked.
  std::vector<std::int32_t> last(forms.size(), kNoForm);
  // Sized by all forms of the dataset, as the chain is followed by form index and not by cell.
  nextForm.assign(dataset.forms.size(), kNoForm);
  for (std::size_t f = 0; f < dataset.forms.size(); ++f) {
    const CldfForm& form = dataset.forms[f];
    // The language and meaning of a form are used as indices unchecked, so the dataset must hold
    // valid ones.
    std::int32_t row = rowOf[static_cast<std::size_t>(form.language)];
    std::int32_t item = itemOf[static_cast<std::size_t>(form.meaning)];
    // A row without a word is passed over here, so it can neither be the first form nor stand in a
    // chain.
    if (row < 0 || item < 0 || form.word.empty()) continue;
    // With 4 meanings, row 2 and item 1 give cell 9.
    std::size_t cell = static_cast<std::size_t>(row) * meanings.size() + static_cast<std::size_t>(item);
    if (forms[cell] == kNoForm) {
      forms[cell] = static_cast<std::int32_t>(f);
    } else {
      // If forms 0 and 4 share a cell, the cell keeps 0, nextForm[0] becomes 4 and nextForm[4]
      // stays kNoForm.
      nextForm[static_cast<std::size_t>(last[cell])] = static_cast<std::int32_t>(f);
    }
    last[cell] = static_cast<std::int32_t>(f);
  }
  return forms;
}

}  // namespace

bool ChooseStudy(const Dataset& dataset, const StudyChoice& choice, Study& study, InputProblem& problem) {
  study = Study{};
  if (choice.meaningsFile.empty()) {
    study.meanings = Everything(dataset.meanings.size());
  } else {
    Keys keys;
    for (const CldfMeaning& meaning : dataset.meanings) keys.push_back({meaning.id, meaning.name});
    if (!Chosen(choice.meaningsFile, keys, "meaning", "ID or name", true, study.meanings, problem)) return false;
  }
  Keys languageKeys;
  for (const CldfLanguage& language : dataset.languages) {
    languageKeys.push_back({language.id, language.name, language.glottocode});
  }
  std::vector<std::int32_t> candidates;
  if (choice.languagesFile.empty()) {
    candidates = Everything(dataset.languages.size());
  } else if (!Chosen(choice.languagesFile, languageKeys, "language", "ID, name or Glottocode", false, candidates,
                     problem)) {
    return false;
  }
  if (!choice.excludeFile.empty()) {
    if (!Chosen(choice.excludeFile, languageKeys, "language", "ID, name or Glottocode", false, study.excluded,
                problem)) {
      return false;
    }
    std::vector<bool> out(dataset.languages.size(), false);
    for (std::int32_t language : study.excluded) out[static_cast<std::size_t>(language)] = true;
    std::erase_if(candidates, [&](std::int32_t language) { return out[static_cast<std::size_t>(language)]; });
  }
  std::vector<std::int32_t> forms = FirstForms(dataset, candidates, study.meanings, study.nextForm);
  const std::size_t items = study.meanings.size();
  const double needed = choice.minCoverage * static_cast<double>(items);
  for (std::size_t row = 0; row < candidates.size(); ++row) {
    std::size_t covered = 0;
    for (std::size_t item = 0; item < items; ++item) covered += forms[row * items + item] != kNoForm ? 1 : 0;
    if (static_cast<double>(covered) < needed) {
      study.leftOut.push_back(candidates[row]);
      continue;
    }
    study.languages.push_back(candidates[row]);
    study.forms.insert(study.forms.end(), forms.begin() + static_cast<std::ptrdiff_t>(row * items),
                       forms.begin() + static_cast<std::ptrdiff_t>((row + 1) * items));
  }
  return true;
}
