/*
 * Builds the one-line reports of a similarity run, recognises an error file by such a line, and
 * keeps the run's languages and memory budget in step. A report is cut and joined once, and that
 * same text goes to the batch log or the screen and to the error file before it is counted. Stored
 * names are charged to the budget, and releasing the languages gives those bytes back.
 */
#include "lpp/similarity_run.h"

#include <cstdio>
#include <cstdlib>

#include "platform/characters.h"
#include "platform/plain_text.h"

namespace {

constexpr std::size_t kSubjectLength = 20;
constexpr std::size_t kMessageLength = 80;
constexpr std::size_t kSuffixLength = 20;
constexpr std::string_view kPressAKey = "   Press a key ";

std::string ReportLine(std::string_view subject, std::string_view message, std::int32_t number,
                       std::string_view suffix) {
  std::string line(FirstCharacters(subject, kSubjectLength));
  line += FirstCharacters(message, kMessageLength);
  // Zero is still printed; only a negative number is left out.
  if (number >= 0) line += std::to_string(number);
  line += FirstCharacters(suffix, kSuffixLength);
  return line;
}

// The line ends with digits and then the suffix.
bool EndsWithNumberAnd(std::string_view line, std::string_view suffix) {
  if (!line.ends_with(suffix)) return false;
  line.remove_suffix(suffix.size());
  return !line.empty() && IsDigit(line.back());
}

}  // namespace

bool IsSimilarityErrorFile(std::span<const std::string> firstLines) {
  if (firstLines.empty()) return false;
  const std::string_view line = firstLines[0];
  const std::size_t blank = line.find(' ');
  // Each report form holds a blank after its subject, so a line without one, or with an empty
  // subject, is none of them.
  if (blank == 0 || blank == std::string_view::npos) return false;
  const std::string_view rest = line.substr(blank);
  if (rest.starts_with(" not found") || rest.starts_with(" skipped. ")) return true;
  // A warning's subject is a file name, which may hold a blank in its folder.
  const std::size_t shortAt = line.find(kShort);
  // In "DATA\URDU.VOC is short: 95 items." the suffix comes off and the 5 before it is the digit
  // required.
  if (shortAt != std::string_view::npos && shortAt > 0 && EndsWithNumberAnd(line, kShortSuffix)) {
    return true;
  }
  const std::size_t missingAt = line.find(kManyMissing);
  return missingAt != std::string_view::npos && missingAt > 0 &&
         EndsWithNumberAnd(line, kManyMissingSuffix);
}

Language& SimilarityRun::At(int i) {
  if (i < 1 || i > LanguageCount()) {
    std::fprintf(stderr, "internal error: language %d outside the table\n", i);
    std::abort();
  }
  return languages[static_cast<std::size_t>(i - 1)];
}

void Report(SimilarityRun& run, ReportKind kind, std::string_view subject, std::string_view message,
            std::int32_t number, std::string_view suffix) {
  const std::string line = ReportLine(subject, message, number, suffix);
  // Without a batch log a warning shows nothing on the screen; it is only recorded and counted.
  if (run.batch != nullptr) {
    // The first report ends the line that still says which list is read.
    if (kind == ReportKind::kError && run.errors == 0) WriteLine(run.screen);
    run.batch->Line(line);
  } else if (kind == ReportKind::kError) {
    TextScreen& screen = run.screen;
    Beep(screen);
    LowBeep(screen);
    Beep(screen);
    // The first report ends the line that still says which list is read.
    if (run.errors == 0) WriteLine(screen);
    WriteText(screen, line + std::string(kPressAKey));
    // Waits for one key, then drains those still queued so that they cannot answer a later prompt.
    GetKey(screen);
    while (KeyPressed(screen)) GetKey(screen);
    WriteLine(screen);
  }
  run.errorFile.Record({line});
  // Counted last, because the tests for the first report above need the number of errors before
  // this one.
  if (kind == ReportKind::kError) {
    ++run.errors;
  } else {
    ++run.warnings;
  }
}

bool StoreText(SimilarityRun& run, std::string_view text, TextEncoding encoding,
               std::string& copy, std::int32_t& stored) {
  const std::int32_t bytes = static_cast<std::int32_t>(EncodedSize(text, encoding)) + 1;
  // Tested before anything changes: on failure the copy, `stored` and the budget stay as they
  // were. A text that takes exactly the remaining bytes still fits.
  if (run.memoryBudget < bytes) {
    run.outOfMemory = true;
    return false;
  }
  copy.assign(text);
  run.memoryBudget -= bytes;
  stored += bytes;
  return true;
}

void ReleaseLanguages(SimilarityRun& run) {
  for (auto language = run.languages.rbegin(); language != run.languages.rend(); ++language) {
    // Must come before the clear, which destroys the recorded sizes.
    run.memoryBudget += language->storedBytes;
  }
  run.languages.clear();
}
