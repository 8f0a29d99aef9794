// Fixtures shared by the CLDF program's tests: datasets built in a test,
// without their tables, languages and meanings by ID, forms in table order.
#pragma once

#include <string>
#include <vector>

#include "cldf/dataset.h"

struct FormRow {
  std::string language;  // ID
  std::string meaning;   // ID
  std::string word;
  std::string set = "";  // "" for none
  bool borrowed = false;
};

inline Dataset MakeDataset(std::vector<CldfLanguage> languages, std::vector<CldfMeaning> meanings,
                           const std::vector<FormRow>& forms) {
  Dataset dataset;
  dataset.languages = std::move(languages);
  dataset.meanings = std::move(meanings);
  dataset.hasCognates = true;
  auto indexOf = [](const auto& things, const std::string& id) {
    for (std::size_t i = 0; i < things.size(); ++i) {
      if (things[i].id == id) return static_cast<std::int32_t>(i);
    }
    throw std::invalid_argument("no such ID in the fixture: " + id);
  };
  for (const FormRow& row : forms) {
    CldfForm form;
    form.language = indexOf(dataset.languages, row.language);
    form.meaning = indexOf(dataset.meanings, row.meaning);
    form.word = row.word;
    form.borrowed = row.borrowed;
    if (!row.set.empty()) {
      std::size_t set = 0;
      while (set < dataset.cognateSets.size() && dataset.cognateSets[set] != row.set) ++set;
      if (set == dataset.cognateSets.size()) dataset.cognateSets.push_back(row.set);
      form.cognateSet = static_cast<std::int32_t>(set);
    }
    dataset.forms.push_back(form);
  }
  return dataset;
}
