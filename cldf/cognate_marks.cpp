/*
 * AssignMarks gives each cognate set that counts in the study a mark unlike the others, and MarkOf
 * then looks up the mark of one form. Whole IDs claim their marks first, then cuts that clash with
 * nothing, and numbered marks fill what is still empty. MarkOf repeats the loan and unjudged
 * choices stored in the marks, so it needs the same dataset and study they were assigned for.
 */
#include "cldf/cognate_marks.h"

#include <set>

#include "common/item_lists.h"
#include "platform/characters.h"

namespace {

constexpr std::string_view kNoFormMark = "*";
constexpr std::string_view kLoneMark = "-";
constexpr std::string_view kOwnMarkPrefix = "#";

// The set a form counts in, or kNoCognateSet.
std::int32_t SetCounted(const CldfForm& form, Loans loans) {
  // Both other choices take a borrowed form out of its set, so a set with borrowed forms alone
  // gets no mark and uses up no number.
  if (loans != Loans::kKeep && form.borrowed) return kNoCognateSet;
  return form.cognateSet;
}

bool CanStandAsMark(std::string_view id) {
  if (id.empty() || id == kNoFormMark || id == kLoneMark) return false;
  for (char c : id) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Compared unsigned, because the bytes of a UTF-8 letter are 0x80 or above and would be
    // negative, hence below a blank, in a signed char.
    if (byte <= ' ' || byte == 0x7F || byte == 0xFF || c == '(' || c == ')') return false;
  }
  return true;
}

bool NeedsCut(std::string_view id) { return CharacterCount(id) > kMaxMarkLength; }

// What the cognate percentage program keeps of the mark.
std::string CutMark(std::string_view id) { return std::string(FirstCharacters(id, kMaxMarkLength)); }

}  // namespace

CognateMarks AssignMarks(const Dataset& dataset, const Study& study, Loans loans, Unjudged unjudged) {
  CognateMarks marks;
  marks.loans = loans;
  marks.unjudged = unjudged;
  marks.ofSet.assign(dataset.cognateSets.size(), std::string());

  // The sets of the series in the order they first appear in it.
  std::vector<std::int32_t> used;
  std::vector<bool> seen(dataset.cognateSets.size(), false);
  for (std::size_t item = 0; item < study.meanings.size(); ++item) {
    for (std::size_t language = 0; language < study.languages.size(); ++language) {
      std::int32_t form = study.FormOf(language, item);
      if (form == kNoForm) continue;
      std::int32_t set = SetCounted(dataset.forms[static_cast<std::size_t>(form)], loans);
      if (set == kNoCognateSet || seen[static_cast<std::size_t>(set)]) continue;
      seen[static_cast<std::size_t>(set)] = true;
      used.push_back(set);
    }
  }

  std::set<std::string, std::less<>> taken;
  // A multiset, so that two long IDs with the same cut count 2 and neither receives it.
  std::multiset<std::string, std::less<>> cuts;
  for (std::int32_t set : used) {
    const std::string& id = dataset.cognateSets[static_cast<std::size_t>(set)];
    if (!CanStandAsMark(id)) continue;
    if (!NeedsCut(id)) {
      marks.ofSet[static_cast<std::size_t>(set)] = id;
      taken.insert(id);
    } else {
      cuts.insert(CutMark(id));
    }
  }
  // Cuts wait until all whole IDs are in, or a cut could claim the mark of a set that appears
  // later.
  for (std::int32_t set : used) {
    const std::string& id = dataset.cognateSets[static_cast<std::size_t>(set)];
    if (!CanStandAsMark(id) || !NeedsCut(id)) continue;
    std::string cut = CutMark(id);
    if (cuts.count(cut) == 1 && taken.count(cut) == 0) {
      marks.ofSet[static_cast<std::size_t>(set)] = cut;
      taken.insert(cut);
      ++marks.cut;
    }
  }
  std::int32_t number = 0;
  for (std::int32_t set : used) {
    std::string& mark = marks.ofSet[static_cast<std::size_t>(set)];
    if (!mark.empty()) continue;
    // The number runs on from set to set: with "#1" taken as an ID, the first own mark is "#2".
    do {
      mark = std::string(kOwnMarkPrefix) + std::to_string(++number);
    } while (taken.count(mark) > 0);
    ++marks.replaced;
  }
  return marks;
}

// The view may point into marks, which must outlive it.
std::string_view MarkOf(const Dataset& dataset, const CognateMarks& marks, std::int32_t form) {
  if (form == kNoForm) return kNoFormMark;
  const CldfForm& entry = dataset.forms[static_cast<std::size_t>(form)];
  if (entry.borrowed && marks.loans == Loans::kMissing) return kNoFormMark;
  if (entry.borrowed && marks.loans == Loans::kUnique) return kLoneMark;
  std::int32_t set = entry.cognateSet;
  if (set == kNoCognateSet) return marks.unjudged == Unjudged::kMissing ? kNoFormMark : kLoneMark;
  return marks.ofSet[static_cast<std::size_t>(set)];
}
