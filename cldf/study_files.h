// The files of a study made from a dataset, written into the current
// directory for the rest of the suite: the vocabularies for the merge and the
// similarity programs, the marked series for the cognate percentage program,
// and the index that traces every item back to the dataset. Text is written
// as the dataset gives it (UTF-8), lines end with CR LF.
//
// NAME.LST, one line per language: its vocabulary file, then as a remark
//   (after two blanks) its ID in the dataset and its Glottocode:
//     SOUTHSAA.VOC  101 sout2674
// One vocabulary file per language, named after it (see VocabularyFileNames):
//   1      the language's name
//   2      the number of items
//   3 ..   one line per item: the language's first form for the meaning, then
//          its other forms in parentheses, a remark to the programs (so the
//          similarity program compares the first form, the one the cognate
//          marks are of); "*" where it has none:
//            tuli (l'amoi)
// NAME.S00, then NAME.S01 ... (a next file after about 64000 bytes, always
//   between items): item lists with a header and STRINGS marks (see
//   cognate_marks.h):
//     strings
//     26
//     South Saami              (the names, one a line)
//     ...
//     item 1-a 1-a * - 1-b     (long items go on in lines of five blanks)
// NAME.ITM, one line per item: its number, a TAB, the meaning's ID in the
//   dataset, a TAB, the meaning's name:
//     1<TAB>1<TAB>fire
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cldf/cognate_marks.h"
#include "cldf/dataset.h"
#include "cldf/study_choice.h"
#include "platform/output_file.h"

// The vocabulary files in the current directory ("SOUTHSAA.VOC") that an
// earlier run of the study NAME wrote: those its NAME.LST names.
std::set<std::string> EarlierVocabularies(const std::string& name);

// The name parts of the vocabulary files in the current directory that are
// not of an earlier run of the study NAME (which its NAME.LST names): files
// of other studies, which the new vocabularies must not overwrite.
std::set<std::string> ForeignVocabularies(const std::string& name);

// Removes the earlier run's vocabulary files that this run does not write
// (when the run's outputs take their places), so that no language left out
// stays behind under the study's name; answers them in order.
std::vector<std::string> RemoveEarlierVocabularies(Outputs& outputs, const std::set<std::string>& earlier,
                                                   const std::vector<std::string>& written);

// One vocabulary file name per language of the study: its name's letters
// (its ID's when the name has none), cut to 8, made unique and unlike every
// part `taken`, and ".VOC".
std::vector<std::string> VocabularyFileNames(const Dataset& dataset, const Study& study,
                                             const std::set<std::string>& taken = {});

// The item line of a language's vocabulary file (without its line end).
std::string VocabularyLine(const Dataset& dataset, const Study& study, std::size_t language, std::size_t item);

// Writes NAME.LST and the vocabulary files.
void WriteVocabularies(Outputs& outputs, const std::string& name, const Dataset& dataset,
                       const Study& study, const std::vector<std::string>& fileNames);

// A next file of the series begins once a file holds this many bytes.
constexpr std::int64_t kSeriesFileBytes = 64000;

// Writes the series and removes the files of an earlier, longer one that
// follow it; answers the extension of its last file (".S00" ...). Nothing
// when the series would need a file after .SZ9, the last name of its
// numbering: it stops there, and the run's outputs are to be dropped.
std::optional<std::string> WriteCognateSeries(Outputs& outputs, const std::string& name,
                                              const Dataset& dataset, const Study& study,
                                              const CognateMarks& marks,
                                              std::int64_t fileBytes = kSeriesFileBytes);

// Writes NAME.ITM.
void WriteItemIndex(Outputs& outputs, const std::string& name, const Dataset& dataset,
                    const Study& study);
