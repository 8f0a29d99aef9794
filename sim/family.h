// The family of a simulation as the command file describes it: one language
// per line of the tree drawing, with the dates at which its branch is joined
// by others and the retention rates of the stretches between them, and the
// borrowings that happen between the languages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/study_size.h"
#include "platform/text_encoding.h"


// One line of the tree. Marks are numbered from 1, from the present back in
// time: mark k is the date (years before present) where the branch of a
// line below meets this one, or, for the last mark, where this branch itself
// joins the line above (the root: the date of the family). Stretch k is the
// part of the branch that ends at mark k; rates[k] is its retention rate.
struct LanguageRecord {
  std::string name;                    // the name field without its leading blanks
  std::vector<std::uint16_t> forms;    // the vocabulary: forms[1 .. items], 0 before the language exists
  std::vector<std::int16_t> rates;     // rates[1 .. marks], thousandths per 1000 years; [0] unused
  std::vector<std::uint16_t> dates;    // dates[1 .. marks], strictly increasing; [0] unused
  int markCount = 0;                   // marks not yet reached by the simulation
  int parent = 0;                      // the language this one splits from (0: none)
  int splitMark = 0;                   // the parent's mark at which it splits
  std::uint16_t currentDate = 0;       // how far the simulation has brought this language

  // Mark k's date and rate; 0 for a mark the line does not have.
  std::uint16_t Date(int k) const;
  std::int16_t Rate(int k) const;
  int RecordedMarks() const { return static_cast<int>(dates.size()) - 1; }
  // The date at which the language comes into being: its oldest mark.
  std::uint16_t SplitDate() const { return Date(RecordedMarks()); }
};

// At `date` the borrower takes over `amount` thousandths of the lender's
// words (1000: all of them). A before-split borrowing happens ahead of the
// splits of the tree that fall on the same date.
struct BorrowingEvent {
  int borrower = 0;
  int lender = 0;
  std::uint16_t amount = 0;
  std::uint16_t date = 0;
  bool beforeSplit = false;
};

struct Family {
  std::vector<std::string> treeLines;      // tree lines 1 .. L at [0 .. L-1], no trailing blanks
  // The same lines a column a byte (sim/tree.cpp), for the drawing's columns.
  std::vector<std::string> treeColumns;
  TextEncoding encoding = TextEncoding::kAscii;  // the command file's, and every output's
  int separatorColumn = 1;                 // the last blank of line 1; branches begin after it
  int nameWidth = 0;                       // separatorColumn - 1
  int languageCount = 0;
  std::vector<LanguageRecord> languages;   // languages[1 .. L]; [0] unused
  std::vector<BorrowingEvent> borrowings;  // in command order until sorted

  LanguageRecord& Language(int i) { return languages.at(static_cast<std::size_t>(i)); }
  const LanguageRecord& Language(int i) const { return languages.at(static_cast<std::size_t>(i)); }
};

