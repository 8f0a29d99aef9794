// Item lists with marked cognate groups, and the names file.
//
// A list is the vocabulary of one language, an item one meaning of the word
// list. For every item each list carries one mark telling to which cognate
// group its word belongs:
//   "*"            the list has no form for this item
//   blank or TAB   no form either (plain layout only: elsewhere blanks separate
//                  marks); a word that was never marked counts as none
//   "-"            a form, cognate with no other list's form (not even another "-")
//   anything else  the cognate group: two lists whose marks are equal are
//                  cognate for this item
// With CHARACTERS marks every mark is one character and case matters (A and a
// are two groups); with STRINGS marks every mark is a word, cut to 30
// characters.
//
// A data set is kept in one of three layouts, in a series of numbered files
// (common/series.h); only the first file holds a header.
//
// Plain item-by-item layout (.000, .001 ...), with a names file:
//   every item is a block of 1 + L lines: the item line "item #12", then one
//   line per list in list order whose first character is the mark (an empty
//   line is a blank mark); the rest of the line, the word, is not read.
//
// Names file (the base name + ".NAM"): one list name per line, in list order;
//   the number of lines is the number of lists L. Readers keep 20 characters
//   of each name.
//
// Item-by-item layout with a header (.S00 or .C00, then .S01 ...):
//   1      "CHARACTERS" or "STRINGS" at the start (any case), then anything
//   2      L, the number of lists, alone on its line
//   3..    L list names
//   then   items: a line that begins with "item " or is "item" starts one; the
//          rest of it after its first four characters, and every line up to
//          the next item line, hold the item's marks, one per list.
//
// List-by-list layout with a header (.G00 ...):
//   1      the keyword line as above
//   2      the number of items at the start of the line, the rest ignored
//   3      L
//   4..    L list names
//   then   lists: a line that begins with "list " or is "list" starts one; its
//          rest after four characters and the following lines hold the list's
//          marks for items 1, 2, 3 ... in order.
//
// In both header layouts, text from "(" to the next ")" of the same line is a
// comment (an unclosed "(" comments out the rest of the line). CHARACTERS:
// every character (platform/characters.h: a letter with its combining marks
// is one) but a blank, a TAB, the character 0 and the no-break blank (FFh of
// code page 437) is one mark.
// STRINGS: marks are words separated by blanks and TABs (and the byte 0, which
// could not be told from the end of a stored word).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"

enum class MarkKind { kCharacters, kStrings };

constexpr std::size_t kMaxMarkLength = 30;  // characters of a STRINGS mark kept
constexpr char kLoneFormMark = '-';         // a form cognate with no other

// The keyword line of a header: answers false when it begins (after
// upper-casing) with neither "CHARACTERS" nor "STRINGS".
bool MarkKindOfKeywordLine(std::string_view line, MarkKind& kind);

// The line is the keyword itself or begins with the keyword and a blank:
// "item" for the items of the header layout, "list" for the lists of the
// list-by-list layout. The plain layout's item lines begin with "item #".
bool IsKeywordLine(std::string_view line, std::string_view keyword);
bool IsPlainItemLine(std::string_view line);

// The text without its comments: every "(" up to the next ")" is removed, an
// unclosed "(" removes the rest.
std::string WithoutComments(std::string_view text);

// Appends the marks of a text without comments, and answers how many.
// CHARACTERS marks go one after another into one text.
std::int32_t AppendCharacterMarks(std::string_view text, std::string& marks);
// Appends one character as a mark. A combining mark with no letter before it
// (after a comment, at the start of a line) is stored on U+25CC, the dotted
// circle that stands for a missing letter, so that it cannot join the mark
// before it once the marks stand one after another.
void AppendCharacterMark(std::string_view character, std::string& marks);
void AppendStringMarks(std::string_view text, std::vector<std::string>& marks);
// The text with every run of STRINGS separators reduced to one blank.
std::string WithSingleSeparators(std::string_view text);

// Whether a list has a form for the item. Plain and CHARACTERS marks (one
// character each): not "*", a blank or a TAB. STRINGS marks: not "*".
bool HasCharacterForm(std::string_view mark);
bool HasStringForm(std::string_view mark);

// The lines of a names file, at most maxLines of them, each kept whole up to
// 255 characters; the rest of the file is not read.
struct NamesFileLines {
  std::vector<std::string> lines;
  TextEncoding encoding = TextEncoding::kAscii;
};
NamesFileLines ReadNamesFileLines(const std::string& fileName, std::size_t maxLines);

// A list name as a reader keeps it: the first 20 characters of its line.
std::string ListNameOfLine(std::string_view line);
