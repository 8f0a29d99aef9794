// The word list of a published dataset, as the suite takes it: the languages
// and the meanings in the order of their tables, and every row of the
// FormTable in its order, with its language, its meaning, its word, the
// cognate set it belongs to and whether it is borrowed.
//
// Reading checks the whole dataset before anything is written: every table
// the layout names must be there with the columns the suite needs, every ID
// must be given once, every form must point to a language and a meaning that
// exist, every cognate judgement and every borrowing to a form that exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cldf/input_problem.h"
#include "cldf/metadata.h"

constexpr std::int32_t kNoCognateSet = -1;

struct CldfLanguage {
  std::string id;
  std::string name;        // OneLine of its name; the ID where the table gives none
  std::string glottocode;  // may be ""
};

struct CldfMeaning {
  std::string id;
  std::string name;  // OneLine of its name, may be ""
};

struct CldfForm {
  std::int32_t language = 0;  // index into Dataset::languages
  std::int32_t meaning = 0;   // index into Dataset::meanings
  std::string word;           // WordOfForm of its form; "" for a row without one
  std::int32_t cognateSet = kNoCognateSet;  // index into Dataset::cognateSets
  bool borrowed = false;
};

struct Dataset {
  std::vector<CldfLanguage> languages;
  std::vector<CldfMeaning> meanings;
  std::vector<CldfForm> forms;
  std::vector<std::string> cognateSets;  // the IDs of the forms' sets, in the order they first appear
  bool hasCognates = false;     // a CognateTable, or cognate sets in the FormTable
  std::int32_t judgements = 0;  // rows of the CognateTable (or forms with a set)
  std::int32_t borrowings = 0;  // forms flagged as borrowed
  // Rows with a form but no segments, whose form stands in (kSegments only).
  std::int32_t withoutSegments = 0;
};

// Which column of the FormTable gives the words: the form as written, or its
// segments (the sounds one by one, separated by blanks, with the tone and
// morpheme-boundary marks the dataset gives them as segments) joined.
enum class WordColumn { kForm, kSegments };

// Text on one line, for the suite's line-by-line files: line breaks (CR LF,
// LF or CR) and TABs become blanks, blanks at either end go.
std::string OneLine(std::string_view text);

// A form's word as a vocabulary file holds it: line breaks and TABs become
// blanks, blanks at either end go, and so do asterisks in front (they mark a
// reconstructed form, and a vocabulary line that begins with one reads as
// "no word").
std::string WordOfForm(std::string_view form);

// Reads and checks every table of the layout. A form belongs to the first
// cognate set the CognateTable gives it (in the table's order); without a
// CognateTable, to the set in the FormTable's own cognatesetReference column
// if it has one. A form is borrowed when the BorrowingTable names it as a
// target, or when the FormTable's "Loan" column says true. With kSegments the
// FormTable must have a column of segments; a row with a form and no
// segments keeps its form.
bool ReadDataset(const DatasetLayout& layout, Dataset& dataset, InputProblem& problem,
                 WordColumn words = WordColumn::kForm);

// The word of a row's segments, joined: "n j + a m a" gives "nj+ama"; a
// segment in the slash notation gives the sound after the slash (the source
// writes "m ò/o" for the sound o, "mo").
std::string WordOfSegments(std::string_view segments);
