// What a simulation leaves for the rest of the suite: the simulated cognate
// percentages (result base name + ".PC"), and on request the word lists a
// field linguist would have collected from the living languages, as item
// lists with a header (result base name + ".S00", ".S01", ...) and as one
// vocabulary file per language with a vocabulary list file (".LST").
//
// A word is spelled from its form number with the vowels "aeiou" and the
// consonants "mnptkbcdfghjlqrsvwyz", so equal forms give equal words:
//   3 i    6 me    10 na    100 za    101 nan    150 hin    2000 mame    50000 mamab
// Every output checks the free disk space first and reports a failure
// instead of filling the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/percentage_matrix.h"
#include "sim/disk_gauge.h"
#include "sim/family.h"
#include "sim/settings.h"

// The width of a word: 1 letter up to 5 forms, 2 up to 100, 3 up to 2000,
// 4 up to 10000, 5 above.
int WordWidth(std::uint16_t accuracy);

// The word of form number `form` (1 and up), at most 6 letters, padded with
// blanks to `width`. A form of 0 (a language the simulation never reached)
// has no word: "*", the mark of a missing item.
std::string WordForm(std::uint16_t form, int width);

// The vocabulary file of language i: its name upper-cased, characters other
// than digits, A to Z and parentheses turned into "#", cut or filled with
// "#" to 5 characters, then a digit and a letter from i, "$" and ".VOC":
// Proto as language 1 gives PROTO0A$.VOC, Old Norse as language 27 OLD#N1A$.VOC.
std::string VocabularyFileName(std::string_view name, int i);
// The file names of every language's vocabulary, each its own: a language
// whose name gives the name of an earlier one (180 languages sharing their
// first five letters) takes the first digit and letter after those five
// characters that no earlier language has; when all 260 are taken, its
// first four characters and three base-36 digits of its number (or of the
// first number after it that gives a name no language has).
std::vector<std::string> VocabularyFileNames(const Family& family);

// v(i, j) = the share of items whose forms are equal in i and j, in percent;
// kind line "% Simulated cognate percentages".
PercentageMatrix ComputePercentages(const Family& family, const SimSettings& settings);

// The triangular matrix file with the names written whole. Answers false
// (the earlier file under the name left as it was) when the disk is too full
// for it or fills while it is written; any other failure (a directory under
// the name) is the I/O error report.
bool WriteSimulatedPercentages(Outputs& outputs, const PercentageMatrix& matrix,
                               const Family& family, const std::string& resultBaseName,
                               DiskGauge& disk);

// The item lists: "characters" (one-letter words) or "strings", the number
// of languages, their names, then "item " and one word per language for
// every item, long items continued on lines that begin with 5 blanks. A file
// that has reached 64000 bytes is followed by the next of the series; files
// of the series left over from an earlier run are removed. Answers false,
// having written nothing, when the disk is too full for them or fills while
// they are written, and likewise, setting tooManyFiles, when they would need
// a file after .SZ9, the last name of the series' numbering.
constexpr std::int32_t kListFileBytes = 64000;
bool WriteItemLists(Outputs& outputs, const Family& family, const SimSettings& settings,
                    const std::string& resultBaseName, DiskGauge& disk,
                    std::string& lastListExtension, bool& tooManyFiles,
                    std::int32_t fileBytes = kListFileBytes);

// What WriteVocabularies tells as it goes, for the console: the language
// whose vocabulary it starts, and that it was saved.
struct VocabularySaving {
  std::function<void(const std::string& language)> starting;
  std::function<void()> saved;
};

// The list file and one vocabulary file per language, in the current
// directory, each told as it is saved. Answers false, having written none
// of them, when the disk is too full for them or fills while they are
// written: the run then stops at the language it was saving.
bool WriteVocabularies(Outputs& outputs, const Family& family, const SimSettings& settings,
                       const std::string& resultBaseName, DiskGauge& disk,
                       const VocabularySaving& told);
