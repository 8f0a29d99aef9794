/*
 * Turns the entries of a run's study list into its language table, then words the question that
 * follows errors. An entry is checked for being a readable file, for room in the table, for its
 * size and last for the count in its header; the first check it fails gives one report and the
 * loop goes on. What passes is charged to the memory budget and appended. The question quotes
 * run.errors, which the reports have raised by then, so the list is read first.
 */
#include "lpp/study_list.h"

#include <limits>

#include <fmt/format.h>

#include "common/input_file.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/plain_text.h"

namespace {

// Each message starts with a blank because it is joined straight to the vocabulary's name; those
// ending in a colon and a blank are followed by a number.
constexpr std::string_view kNotFound = " not found";
constexpr std::string_view kIsADirectory = " skipped. It is a directory.";
constexpr std::string_view kNotAFile = " skipped. It is not a file.";
constexpr std::string_view kCannotBeRead = " skipped. It cannot be read.";
constexpr std::string_view kTooLarge = " skipped. Too large: ";
constexpr std::string_view kTooFewItems = " skipped. Too few items: ";
constexpr std::string_view kTooManyItems = " skipped. Too many items: ";
constexpr std::string_view kWrongItems = " skipped. Wrong number of items: ";
constexpr std::string_view kOneError = " error";
constexpr std::string_view kErrors = " errors";
constexpr std::string_view kContinue = " encountered. Continue (y/n)? ";
constexpr std::string_view kAnswerYes = "y";
constexpr std::string_view kAnswerNo = "n";

constexpr std::int32_t kNoNumber = -1;

// Caps the upper end only: a file of 3,000,000,000 bytes is reported as 2147483647 instead of
// wrapping to a negative number.
std::int32_t Saturated32(std::int64_t value) {
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value > kHighest ? kHighest : value);
}

void ReportError(SimilarityRun& run, std::string_view subject, std::string_view message,
                 std::int32_t number = kNoNumber, std::string_view suffix = {}) {
  Report(run, ReportKind::kError, subject, message, number, suffix);
}

// Why a vocabulary whose header does not fit the study is skipped: by its
// declared count, the range first.
void ReportItemCount(SimilarityRun& run, std::string_view name, std::int16_t declared) {
  if (declared < kLppItemRange.lowest) {
    ReportError(run, name, kTooFewItems, declared);
  } else if (declared > kLppItemRange.highest) {
    ReportError(run, name, kTooManyItems, declared);
  } else {
    // Reached only by a count within the range, such as 150 in a study already fixed at 200.
    ReportError(run, name, kWrongItems, declared);
  }
}

// The old largest moves down before it is overwritten. Two equal sizes fill both places: after 46
// and 46 the second is 46 too, because it is compared with run.second.
void CountTextSize(SimilarityRun& run, std::int32_t textSize) {
  if (textSize > run.largest) {
    run.second = run.largest;
    run.largest = textSize;
  } else if (textSize > run.second) {
    run.second = textSize;
  }
}

}  // namespace

bool ReadStudyList(SimilarityRun& run) {
  run.languages.clear();
  // 0 stands for a count not fixed yet.
  run.items = 0;
  run.largest = 0;
  run.second = 0;
  const StudyList study = ListEntries(run.baseName);
  // The reports name the list's files: the error file is in the list's encoding.
  run.errorFile.Quoting(study.encoding);
  for (const std::string& file : study.files) {
    // Reports name the vocabulary by its name part alone.
    const std::string name = SplitDosName(file).name;
    // Only a file is opened: a FIFO would keep the run waiting for ever.
    const std::string_view why =
        WhyNoFile(ProbeFile(file), {kNotFound, kIsADirectory, kNotAFile, kCannotBeRead});
    if (!why.empty()) {
      // A vocabulary looked for in two folders says in which.
      const std::string where = WhereNotFound(study, file);
      // Compares the text, so the folder is added only for an absent file, not for a directory or
      // an unreadable one.
      if (why == kNotFound && !where.empty()) {
        ReportError(run, name, std::string(kNotFound) + where + ".");
      } else {
        ReportError(run, name, why);
      }
      continue;
    }
    const std::int64_t size = FileSizeOf(file);
    // Skipped entries take up no room, since only the table's length is tested. Once it is full,
    // each further file gets this report without being opened for its header.
    if (run.LanguageCount() >= kMaxLanguages) {
      ReportError(run, name, fmt::format(" skipped. Too many languages (max: {}).", kMaxLanguages));
      continue;
    }
    // Must come before the header is read and before the size is narrowed to 32 bits below, which
    // loses nothing up to this limit.
    if (size > kMaxVocabularyBytes) {
      ReportError(run, name, kTooLarge, Saturated32(size),
                  fmt::format(" bytes (max: {}).", kMaxVocabularyBytes));
      continue;
    }
    const VocabularyHeader header = ReadVocabularyHeader(file);
    if (!TakesPart(header, kLppItemRange, run.items)) {
      ReportItemCount(run, name, header.itemCount);
      continue;
    }
    Language language;
    language.encoding = header.encoding;
    // Each text is charged in the encoding of the file it came from. If the first does not fit,
    // the second is not tried, and the half-filled language never enters the table.
    if (!StoreText(run, file, study.encoding, language.fileName, language.storedBytes) ||
        !StoreText(run, header.name, header.encoding, language.name, language.storedBytes)) {
      return false;
    }
    // The name line's length as the file holds it.
    const auto nameBytes = static_cast<std::int32_t>(EncodedSize(header.name, header.encoding));
    // Taking one byte off per item leaves, with two-byte line ends, a word and one closing byte
    // for each. A file much shorter than its declared count gives a negative size.
    language.textSize = static_cast<std::int32_t>(size) - (nameBytes + run.items);
    CountTextSize(run, language.textSize);
    run.languages.push_back(std::move(language));
  }
  return true;
}

bool AskToContinue(SimilarityRun& run) {
  TextScreen& screen = run.screen;
  const std::string question = std::to_string(run.errors) +
                               std::string(run.errors == 1 ? kOneError : kErrors) +
                               std::string(kContinue);
  if (run.batch != nullptr || run.stopOnErrors) {
    // Answered for the user, who reads the answer after the question.
    const bool goOn = !run.stopOnErrors;
    const std::string answered = question + std::string(goOn ? kAnswerYes : kAnswerNo);
    if (run.batch != nullptr) {
      run.batch->Line(answered);
    } else {
      WriteLine(screen, answered);
    }
    return goOn;
  }
  WriteText(screen, question);
  std::uint8_t answer = 0;
  while (answer != 'Y' && answer != 'N') {
    answer = UpperCaseAscii(ReadKey(screen));
    // Without the reset, an N with another key behind it would end the loop. Keys go in pairs: of
    // three waiting, two are dropped and the third is judged alone.
    if (KeyPressed(screen)) {
      ReadKey(screen);
      answer = 0;
    }
  }
  WriteLine(screen);
  return answer == 'Y';
}
