// The names of the languages as the field's other tools take them.
//
// NEXUS readers take a label as a word: letters, digits and a few signs,
// blanks written as underscores (which they read back as blanks). A quoted
// label would keep any name, but MrBayes refuses quotes ("Expecting '<name>
// or <number>'") and every character beyond ASCII, so a name that cannot be
// such a word is given its code instead (below); so is a name that another
// language's name matches once case is set aside (NEXUS labels are taken
// without regard to case), and a name that is a number (a reader would take
// it for a language's number).
//
// PHYLIP keeps 10 characters of a name, and readers of relaxed PHYLIP end a
// name at a blank: every language gets a code of at most 10 ASCII letters,
// digits and underscores, unlike every other language's code (case set
// aside), made from its name; a .TAX file maps the codes back to the names.
#pragma once

#include <string>
#include <vector>

inline constexpr std::size_t kCodeLength = 10;

struct LanguageLabels {
  std::vector<std::string> nexus;  // one per language, in order: a NEXUS word
  std::vector<std::string> codes;  // one per language: at most 10 characters
};

// The labels of the names (UTF-8), languages in order.
LanguageLabels LabelsOf(const std::vector<std::string>& names);
