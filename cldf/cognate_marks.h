// The cognate marks of a study, as the series of item lists carries them
// (STRINGS marks): for every language and item, the cognate set of its form.
//
//   "*"   the language has no form for the item, or its form is borrowed
//         (--loans missing) or in no cognate set (--unjudged missing): it
//         counts as no word
//   "-"   its form is in no cognate set, or (--loans unique) is borrowed
//   else  the ID of the form's cognate set: two languages whose forms are in
//         one set get equal marks
//
// A mark is a word with no blank, TAB, parenthesis or control character in
// it, of which the cognate percentage program keeps 30 characters (a letter
// with its combining marks is one), and "*" and "-" mean what they mean
// above. An ID longer than that is cut to 30 characters where the cut leaves
// it unlike every other mark; an ID the cut would make equal to another mark,
// and an ID that cannot stand as a mark at all, gets a short mark of its
// own instead, "#1", "#2" ..., in the order the sets first appear in the
// series, passing over any mark a set has already.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cldf/dataset.h"
#include "cldf/study_choice.h"

// A borrowed form counts in its cognate set (keep), with no other (unique),
// or as no word (missing).
enum class Loans { kKeep, kUnique, kMissing };
// A form in no cognate set is cognate with no other (unique) or no word
// (missing).
enum class Unjudged { kUnique, kMissing };

struct CognateMarks {
  Loans loans = Loans::kKeep;
  Unjudged unjudged = Unjudged::kUnique;
  std::vector<std::string> ofSet;  // per cognate set of the dataset; "" for a set the study does not use
  std::int32_t cut = 0;            // sets whose mark is their ID cut short
  std::int32_t replaced = 0;       // sets that got a short mark of their own
};

CognateMarks AssignMarks(const Dataset& dataset, const Study& study, Loans loans,
                         Unjudged unjudged = Unjudged::kUnique);

// The mark of a form of the study (kNoForm for none).
std::string_view MarkOf(const Dataset& dataset, const CognateMarks& marks, std::int32_t form);
