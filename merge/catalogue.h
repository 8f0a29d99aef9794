// The first half of a merge: which vocabularies of the study take part (the
// catalogue), the names file that records them for the cognate percentage
// program, and the memory plan that decides how many items one pass merges.
//
// Names file (base name + ".NAM"), CR LF lines: the name line of every
// vocabulary that takes part, unchanged, in catalogue order. It is in the
// vocabularies' encoding, as the merged lists are; vocabularies of both
// encodings make both UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/study_size.h"
#include "common/vocabulary_files.h"

constexpr ItemCountRange kMergeItemRange{kFewestItems, kMostItems};
// Fewer items than this in one pass would take very long: the merge is refused.
constexpr std::int32_t kFewestItemsPerPass = 5;
// Bytes of the largest free block kept back for everything but the slices.
constexpr std::int32_t kMemoryReserve = 4000;

struct CatalogueEntry {
  std::string fileName;       // directory part + name part + ".VOC"
  std::int32_t fileSize = 0;  // bytes, measured when the catalogue is built
  TextEncoding encoding = TextEncoding::kAscii;  // the file's
};

// A vocabulary of the list that does not take part, and why: "not found",
// "cannot be read", "is a directory", "is not a file", "declares 21 items,
// the study has 20", "declares 5 items, outside 10 to 10000", "beyond the
// 10000th".
struct LeftOutVocabulary {
  std::string fileName;
  std::string why;
};

struct Catalogue {
  std::vector<CatalogueEntry> languages;  // L, numbered 1 .. L in list order
  std::int16_t items = 0;                 // n, fixed by the first vocabulary taken
  // The sum of the file sizes: 64-bit, as 10,000 vocabularies of up to 2 GB
  // each can hold more than 2^31 bytes together.
  std::int64_t totalSize = 0;
  std::int32_t leftOut = 0;               // vocabularies that took part beyond the 10000th
  TextEncoding encoding = TextEncoding::kAscii;  // gathered from the vocabularies taken
  std::vector<LeftOutVocabulary> leftOutFiles;   // every one left out, in list order
};

// Reads the list base name + ".LST" and every vocabulary it names, writes the
// names file and answers the catalogue. Vocabularies that are absent, cannot
// be read or declare a count that does not fit the study are passed over,
// each with its reason; the first 10,000 that fit take part, the rest are
// counted and passed over too. No file is opened that is not a file (a FIFO
// would keep the merge waiting for ever).
Catalogue BuildCatalogue(Outputs& outputs, const std::string& baseName);

// The figures are 64-bit: a study of 10,000 languages of 10,000 items can
// need more than 2^31 bytes in one pass. The largest free block is the
// machine's 32-bit figure (at most 2^31 - 1): a study that needs more is
// merged in several passes, planned as before.
struct MemoryPlan {
  std::int64_t memoryNeed = 0;       // bytes one single pass over all items would need
  std::int64_t availableMemory = 0;  // the largest free block less the reserve
  std::int32_t itemsPerPass = 0;     // below kFewestItemsPerPass: refused
};

// Plans the passes for the largest block that can still be allocated.
MemoryPlan PlanMemory(const Catalogue& catalogue, std::int32_t largestBlock);

// The message of a merge refused for lack of memory.
std::vector<std::string> MemoryRefusal(const MemoryPlan& plan);
