// Which languages and meanings of a dataset make the study, and which form
// stands for each language and item.
//
// By default the study takes every language in the order of the
// LanguageTable and every meaning in the order of the ParameterTable; the
// items are its meanings, numbered from 1. A choice file (--languages,
// --meanings) takes those it names instead, in its order: one a line, by
// ID, by name or (languages) by Glottocode; blanks around an entry and
// empty lines do not count. Names and IDs compare composed (Nfc: ä written
// as a and U+0308 is ä), the names of meanings also without regard to case
// ("ashes" finds "Ashes"). An exclusion file (--exclude) names languages the
// same way, which are then left out (reconstructed languages that a dataset
// lists among the others). A language with forms for fewer than a share of
// the items (--min-coverage) is left out.
//
// The form of a language for an item is its first form for that meaning in
// the order of the FormTable; a row without a word is no form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cldf/dataset.h"
#include "cldf/input_problem.h"

constexpr std::int32_t kNoForm = -1;

struct StudyChoice {
  std::string languagesFile;  // "" for every language
  std::string meaningsFile;   // "" for every meaning
  double minCoverage = 0;     // 0 to 1
  std::string excludeFile = "";  // "" for none
};

struct Study {
  std::vector<std::int32_t> languages;  // indices into the dataset's languages, in study order
  std::vector<std::int32_t> meanings;   // the items in order: indices into its meanings
  std::vector<std::int32_t> leftOut;    // languages below the coverage, in their order
  std::vector<std::int32_t> excluded;   // languages the exclusion file names, in its order
  // The form of every language and item (an index into the dataset's
  // forms, or kNoForm), language by language.
  std::vector<std::int32_t> forms;
  // For every form of the dataset, the next form of the same language and
  // meaning in the order of the FormTable, or kNoForm.
  std::vector<std::int32_t> nextForm;

  std::int32_t FormOf(std::size_t language, std::size_t item) const {
    return forms[language * meanings.size() + item];
  }
};

bool ChooseStudy(const Dataset& dataset, const StudyChoice& choice, Study& study, InputProblem& problem);
