// The study list of a similarity run: which vocabularies named in the list
// file take part, each checked and every problem reported as an error, and
// the question whether to go on after errors.
#pragma once

#include "lpp/similarity_run.h"

// The largest vocabulary file a run takes, in bytes.
constexpr std::int64_t kMaxVocabularyBytes = 65536;

// Fills the language table from the list base name + ".LST". A vocabulary is
// taken when it exists, the table has room (10,000 languages), its file is at
// most 65536 bytes and its declared count fits the study (10 to 10,000 items;
// the first one taken fixes the count); every other one is reported with its
// name part and skipped. Answers false when a name did not fit in the memory
// budget (outOfMemory is then set and the table is incomplete).
bool ReadStudyList(SimilarityRun& run);

// "2 errors encountered. Continue (y/n)? ": waits for y or n in either case
// and answers true for y. A key read while another is already waiting is
// dropped with it, so the two halves of a function or cursor key never count.
// With stopOnErrors the answer is n, without the screen (batch) it is y
// unless stopOnErrors; either is written after the question, and no key is
// read.
bool AskToContinue(SimilarityRun& run);
