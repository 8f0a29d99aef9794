// The second half of a merge: the passes that read a run of items from every
// vocabulary into memory and write them out as merged item lists.
//
// Merged item list, as written (base name + ".000", ".001", ...; CR LF, in
// the encoding of the names file, merge/catalogue.h):
//   item #1                 for every item k in order: "item #" and k,
//     hand                  then one line per language in catalogue order:
//   *                       two blanks and the language's item line (cut to
//     kasi                  255 characters in all), or "*" alone for an item
//   item #2                 line that is exactly "*"
//   ...
// The linguist overwrites the first blank of a line with the cognate mark.
// A file is closed after the first whole item that brings its byte count to
// 60000 or more (an item line counts 12, a language line its length in
// characters plus 2),
// so every file holds whole items and a new one begins with an "item #" line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "merge/catalogue.h"
#include "platform/text_file.h"

constexpr std::int32_t kMergedFileBytes = 60000;
constexpr std::string_view kFirstMergedExtension = ".000";
constexpr std::string_view kLastMergedExtension = ".Z99";

// One language's item texts of the current pass.
struct Slice {
  std::string texts;                // the texts one after another
  std::vector<std::size_t> ends;    // where each text ends in `texts`
  std::size_t readPosition = 0;     // the next text to write
  bool fileEnded = false;           // the file ran out of item lines in this pass
};

// A vocabulary that holds fewer item lines than it declares: its missing
// items are merged as "*".
struct ShortVocabulary {
  std::string fileName;
  std::int16_t itemLines = 0;
};

struct MergeRun {
  Outputs* outputs = nullptr;  // of the run: the merged lists are among them
  std::string baseName;
  const Catalogue* catalogue = nullptr;
  std::int16_t itemsPerPass = 0;
  std::int32_t byteCount = 0;  // bytes counted in the current merged list file
  std::int32_t fileBytes = kMergedFileBytes;  // the count that closes a file
  // A file after .Z99 was due: the merge stops there, its lists unfinished.
  bool seriesFull = false;
  std::string extension{kFirstMergedExtension};
  TextWriter output;
  std::vector<Slice> slices;   // one per language, during one pass
  std::vector<std::int16_t> itemLines;  // per language: item lines held, -1 while not short
};

// The bytes a language's slice may take in a pass: the average item of its
// file (its size less one byte per item, divided by n) times the items per
// pass, rounded. Not limited to 16 bits.
std::int64_t SliceSize(std::int32_t fileSize, std::int16_t items, std::int16_t itemsPerPass);

// Reads items first .. plannedLast of every language into its slice and
// answers the last item that every language holds.
std::int16_t ReadSlices(MergeRun& run, std::int16_t first, std::int16_t plannedLast);

// Writes items first .. lastRead from the slices, starting new files as they
// fill up; closes the last file after item n. Where a file is due after
// .Z99, the last name of the numbering, it sets seriesFull and writes no
// more: the run's outputs are to be dropped.
void WriteItems(MergeRun& run, std::int16_t first, std::int16_t lastRead);

// The passes run from item 1 to item n, each reading the items it plans and
// writing those every language holds, the next starting after them:
//
//   StartPasses(run);
//   for (std::int16_t first = 1;;) {
//     const std::int16_t lastRead = ReadSlices(run, first, PlannedLast(run, first));
//     WriteItems(run, first, lastRead);
//     if (run.seriesFull || lastRead == run.catalogue->items) break;
//     first = lastRead + 1;
//   }
//
// After the last, run.extension is the last extension written.
void StartPasses(MergeRun& run);
// The last item the pass from `first` plans to read, at most n.
std::int16_t PlannedLast(const MergeRun& run, std::int16_t first);

// The extension of the next merged list file: .000 .. .009, .010 .. .999,
// then .A00, .A01 ...
std::string NextExtension(std::string_view extension);

// The vocabularies whose missing items were merged as "*", in catalogue order,
// each file once.
std::vector<ShortVocabulary> ShortVocabularies(const MergeRun& run);
