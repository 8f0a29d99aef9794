// Vocabulary list files and vocabulary files: where a study starts.
//
// A study is one vocabulary file per language (.VOC), each holding the same
// numbered list of meanings (items) in the same order, and one vocabulary
// list file (.LST) naming the vocabulary files in the order in which the
// languages appear in every output. The merge and the similarity programs
// read both; both take the list file as their one argument.
//
// Vocabulary list file, one entry per line:
//   hindi.voc  remark     the entry ends at its first blank; the rest is a remark
//   . a remark line       "." lines, empty lines and lines that begin with a
//                         blank are skipped
//   mydata\urdu           drive and directory allowed (relative to the current
//                         directory, else to the list file's); the extension
//                         may be left out
//   notes.txt             an entry with another extension than .VOC is skipped
// The same file may be named twice: it then takes part as two languages.
//
// Vocabulary file:
//   1           the name of the language, up to 255 characters, kept as it is
//   2           the declared number of items n, a whole number in free format
//               (the rest of its line is skipped)
//   3 .. n + 2  item 1 .. item n, the words of the language, one line each
//               ("*" alone: no word for that item)
// Lines after item n are never read, so a file may carry notes at its end.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_queries.h"
#include "platform/program.h"
#include "platform/text_file.h"

// FileExists (platform/text_file.h) answers whether a file of the study can be
// opened for reading; a directory counts as absent.

struct VocabularyHeader {
  std::string name;            // line 1, up to 255 characters, unchanged
  std::int16_t itemCount = 0;  // n as declared; 0 when the file ends before it
  TextEncoding encoding = TextEncoding::kAscii;  // the file's
};

// The item counts a program accepts for the first vocabulary of a study.
struct ItemCountRange {
  std::int16_t lowest = 0;
  std::int16_t highest = 0;
};

// The usage text of a program that takes a list file, with the program's own
// name in it.
void PrintListUsage(std::string_view programName, std::ostream& out);

// What the words of the command line of a program that takes a list file,
// one word, name: the base name (directory part as typed, upper-cased name
// part, no extension), or the refusal of the word ("MYDATA.TXT: extension
// must be .LST or none", "OTHER.LST not found."). Neither: the command line
// is not one word, and the usage text answers it. Without a base name the
// program ends with exit code 1.
struct ListArgument {
  std::optional<std::string> baseName;
  std::optional<std::string> refusal;
};
ListArgument ReadListArgument(const Arguments& arguments);

// The vocabulary file one line of a list file names, or nothing when the line
// is skipped (empty, a remark, or an entry with another extension).
std::optional<std::string> VocabularyFileOfLine(std::string_view line);

// The vocabulary files base name + ".LST" names, in list order, whether they
// exist or not, and the list file's encoding. A file name is looked for as
// the list spells it; a code page 437 list whose name is not found so may
// name a file written with the code page's bytes, as DOS wrote it. An entry
// is taken from the current directory; one that is not there is looked for
// beside the list file too (study/hindi.voc for the entry hindi of
// study/mydata.lst), since a study is often kept in a folder of its own. A
// file found nowhere keeps the name the list gives it.
struct StudyList {
  std::vector<std::string> files;
  TextEncoding encoding = TextEncoding::kAscii;
  // The list file's folder as typed ("study/"), empty for the current one.
  std::string listFolder;
};
StudyList ListEntries(const std::string& baseName);

// Where a vocabulary of the list that is not found was looked for, to follow
// "not found": empty when only the current directory was searched (the list
// is there, or the entry starts at the root), else " in the current folder
// or in study/".
std::string WhereNotFound(const StudyList& study, std::string_view file);

// Reads the name line and the declared count from an open vocabulary file and
// leaves the reader at the first item line. A count that is not a whole
// number (or does not fit 16 bits) ends the program with error 106.
VocabularyHeader ReadVocabularyHeaderFrom(TextReader& reader);

// Opens the file, reads its header as above and closes it.
VocabularyHeader ReadVocabularyHeader(const std::string& fileName);

// The header check: the first file whose declared count lies within the range
// takes part and fixes the study's count (fixedCount, 0 while none is fixed);
// every later file takes part only if it declares exactly the fixed count.
bool TakesPart(const VocabularyHeader& header, ItemCountRange range, std::int16_t& fixedCount);
