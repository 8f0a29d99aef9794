// The state of one run of the similarity program, shared by its stages: the
// language table that the study list fills, the memory budget that every
// allocation of the run is taken off, and the error file with its reports.
//
// Error file (base name + ".ERR"), CR LF lines, one per report in the order
// of the reports: the subject, the message, the number when there is one and
// the suffix, e.g.
//   HINDI not found
//   BIG skipped. Too large: 65537 bytes (max: 65536).
//   DATA\URDU.VOC is short: 95 items.
// The file is made anew by every run and removed again when the run ends
// without a report, however it ends (common/error_file.h), when the earlier
// one is the similarity program's own: its first line a report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_file.h"
#include "common/study_size.h"
#include "common/text_screen.h"
#include "common/vocabulary_files.h"
#include "lpp/batch_log.h"
#include "platform/text_file.h"

constexpr ItemCountRange kLppItemRange{kFewestItems, kMostItems};
// Bytes of a language's character table, taken off the budget with its items.
constexpr std::int32_t kCharacterTableBytes = 256;

// A vocabulary in memory, coded symbol by symbol. Every character of the
// language (platform/characters.h: a letter with its combining marks, so ɔ̃
// is one symbol and ɔ another) gets a code 1 .. 121, in the order in which
// the characters first appear in its file (from the 121st distinct character
// on, all share 121). The item block holds items 1 .. n one after another,
// each its codes followed by a byte 0; an item without a word is the marker
// 122 alone.
struct LoadedVocabulary {
  std::vector<std::uint8_t> items;                 // the item block
  std::array<std::uint8_t, 256> characterTable{};  // a character of one byte -> code, 0 not seen yet
  // The characters of several bytes (beyond ASCII) and their codes: those of
  // up to 8 bytes (a letter and a mark or two) by their bytes packed into one
  // number, the longer ones by their text.
  std::unordered_map<std::uint64_t, std::uint8_t> packedCharacters;
  std::map<std::string, std::uint8_t, std::less<>> longerCharacters;
  std::uint8_t codeCount = 0;                      // codes given so far
  std::int32_t charged = 0;                        // bytes taken off the budget for it
};

struct Language {
  std::string fileName;  // directory part + name part + ".VOC"
  std::string name;      // line 1 of the vocabulary file
  TextEncoding encoding = TextEncoding::kAscii;  // the vocabulary file's
  // The file's size less its name line and n: what the coded items take.
  std::int32_t textSize = 0;
  // What the file name and the name took off the budget.
  std::int32_t storedBytes = 0;
  std::optional<LoadedVocabulary> loaded;  // only while the language is loaded
  // Its file's warnings are told: at its first load, not again when the
  // comparison in blocks loads it once more.
  bool warned = false;
};

enum class ReportKind { kError, kWarning };

// The warnings made while comparing: "DATA\URDU.VOC is short: 95 items.",
// "HINDI.VOC: many loanword or missing items (31)".
constexpr std::string_view kShort = " is short: ";
constexpr std::string_view kShortSuffix = " items.";
constexpr std::string_view kManyMissing = ": many loanword or missing items (";
constexpr std::string_view kManyMissingSuffix = ")";

// An error file of the similarity program, by its first line: a vocabulary
// left out ("GHOST not found", "BIG skipped. Too large: ...", its subject a
// name part without a blank) or a warning ("DATA\URDU.VOC is short: 95
// items.", "HINDI.VOC: many loanword or missing items (31)").
bool IsSimilarityErrorFile(std::span<const std::string> firstLines);

struct SimilarityRun {
  // Creates the error file, base name + ".ERR", one of the outputs.
  SimilarityRun(Outputs& runOutputs, TextScreen& runScreen, std::string runBaseName)
      : outputs(runOutputs),
        screen(runScreen),
        baseName(std::move(runBaseName)),
        errorFile(outputs, baseName + ".ERR", IsSimilarityErrorFile) {}

  Outputs& outputs;  // the error file and the matrix are among them
  TextScreen& screen;
  // A run without the screen (--batch): the reports, the question and the
  // progress go to this log, and nothing waits for a key.
  BatchLog* batch = nullptr;
  // The question whether to go on after errors is answered no without a key
  // (--stop-on-errors); otherwise a run without the screen answers yes.
  bool stopOnErrors = false;
  std::string baseName;
  std::vector<Language> languages;  // languages 1 .. L, in list order
  std::int16_t items = 0;           // n, fixed by the first vocabulary taken
  std::int32_t largest = 0;         // the largest and second largest text size
  std::int32_t second = 0;
  // Bytes the run may still allocate: starts as the largest free block and
  // follows every allocation and release of the run.
  std::int32_t memoryBudget = 0;
  bool outOfMemory = false;  // a name did not fit in the budget

  // Every report is one record of the error file; the run tells its errors
  // and its warnings apart. Counted in 32 bits: a count that wrapped to 0
  // would pass a long list of errors off as a clean one.
  ErrorFile errorFile;
  std::uint32_t errors = 0;
  std::uint32_t warnings = 0;

  int LanguageCount() const { return static_cast<int>(languages.size()); }
  // Language i, 1 <= i <= L.
  Language& At(int i);
};

// One error or warning. An error sounds the alarm, shows the report on the
// console and waits for a key; both go to the error file. Without the screen
// both are a line of the batch log, without alarm or key. The subject is cut
// to 20 characters, the message to 80 and the suffix to 20; a negative number
// means the report has none.
void Report(SimilarityRun& run, ReportKind kind, std::string_view subject, std::string_view message,
            std::int32_t number, std::string_view suffix);

// A copy of the text, when the budget holds its length + 1 bytes (its length
// in the file it came from, of that encoding): they are taken off the budget
// and added to `stored`. Else sets outOfMemory and answers false.
bool StoreText(SimilarityRun& run, std::string_view text, TextEncoding encoding,
               std::string& copy, std::int32_t& stored);

// Releases the names in reverse order, giving their bytes back to the budget.
void ReleaseLanguages(SimilarityRun& run);
