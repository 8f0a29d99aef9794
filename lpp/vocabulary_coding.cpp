#include "lpp/vocabulary_coding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/characters.h"

namespace {

constexpr std::size_t kSubjectLength = 20;

void StoreMarker(LoadedVocabulary& vocabulary) {
  vocabulary.items.push_back(kMissingMarker);
  vocabulary.items.push_back(0);
}

std::uint8_t NewCode(LoadedVocabulary& vocabulary) {
  if (vocabulary.codeCount < kMaxCode) ++vocabulary.codeCount;
  return vocabulary.codeCount;
}

std::uint8_t CodeOf(LoadedVocabulary& vocabulary, std::uint8_t character) {
  std::uint8_t& entry = vocabulary.characterTable[character];
  if (entry == 0) entry = NewCode(vocabulary);
  return entry;
}

// A character of several bytes: a letter beyond ASCII, or one with marks.
std::uint8_t CodeOf(LoadedVocabulary& vocabulary, std::string_view character) {
  if (character.size() <= sizeof(std::uint64_t)) {
    // No byte of UTF-8 is 0, so the packed bytes tell every such character apart.
    std::uint64_t packed = 0;
    std::memcpy(&packed, character.data(), character.size());
    const auto [entry, added] = vocabulary.packedCharacters.try_emplace(packed, 0);
    if (added) entry->second = NewCode(vocabulary);
    return entry->second;
  }
  const auto found = vocabulary.longerCharacters.find(character);
  if (found != vocabulary.longerCharacters.end()) return found->second;
  const std::uint8_t code = NewCode(vocabulary);
  vocabulary.longerCharacters.emplace(std::string(character), code);
  return code;
}

void Charge(SimilarityRun& run, LoadedVocabulary& vocabulary, std::int32_t bytes) {
  run.memoryBudget -= bytes;
  vocabulary.charged += bytes;
}

}  // namespace

std::string Normalise(std::string_view line) {
  if (!line.empty() && line[0] == '*' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t')) {
    return "*";
  }
  std::string kept;
  std::string_view rest = line;
  while (!rest.empty()) {
    const std::size_t open = rest.find('(');
    kept += rest.substr(0, open);
    if (open == std::string_view::npos) break;
    const std::size_t close = rest.find(')', open + 1);
    if (close == std::string_view::npos) break;
    rest.remove_prefix(close + 1);
  }
  std::erase_if(kept, [](char c) { return c == ' ' || c == '\t'; });
  return kept;
}

bool AddItem(LoadedVocabulary& vocabulary, std::string_view line) {
  const std::string word = Normalise(line);
  if (word.empty() || word[0] == '*') {
    StoreMarker(vocabulary);
    return true;
  }
  ForEachCharacter(word, [&](std::string_view character) {
    // A character of one byte by the table, longer ones (beyond ASCII, or
    // with marks) by their bytes.
    vocabulary.items.push_back(character.size() == 1
                                   ? CodeOf(vocabulary, static_cast<std::uint8_t>(character[0]))
                                   : CodeOf(vocabulary, character));
  });
  vocabulary.items.push_back(0);
  return false;
}

void AddMissingItem(LoadedVocabulary& vocabulary) { StoreMarker(vocabulary); }

bool LoadVocabulary(SimilarityRun& run, int i) {
  if (run.memoryBudget < run.largest + kCharacterTableBytes) return false;
  Language& language = run.At(i);
  language.loaded.emplace();
  LoadedVocabulary& vocabulary = *language.loaded;
  // A text size below 0 (a file far shorter than its count) allocates nothing.
  const std::int32_t blockSize = std::max(language.textSize, 0);
  vocabulary.items.reserve(static_cast<std::size_t>(blockSize));
  Charge(run, vocabulary, blockSize + kCharacterTableBytes);

  TextReader file(language.fileName);
  ReadVocabularyHeaderFrom(file);
  const std::int32_t n = run.items;
  std::int32_t k = 0;
  std::int32_t missing = 0;
  std::string line;
  // The first item line is read even from a file that has ended: it is then
  // an empty line, item 1, missing.
  do {
    file.ReadLine(line);
    ++k;
    if (AddItem(vocabulary, line)) ++missing;
  } while (!file.AtEnd() && k < n);

  const std::string subject(FirstCharacters(language.fileName, kSubjectLength));
  if (k < n) {
    for (std::int32_t item = k + 1; item <= n; ++item) AddMissingItem(vocabulary);
    if (!language.warned) Report(run, ReportKind::kWarning, subject, kShort, k, kShortSuffix);
  }
  // More than a fifth missing: missing / k > 0.2, in whole numbers.
  if (missing * 5 > k && !language.warned) {
    Report(run, ReportKind::kWarning, subject, kManyMissing, missing, kManyMissingSuffix);
  }
  language.warned = true;
  // The block grows to hold every stored item when the text size falls short
  // (padding, or lines that end in one byte): the budget follows it.
  const auto stored = static_cast<std::int32_t>(vocabulary.items.size());
  if (stored > blockSize) Charge(run, vocabulary, stored - blockSize);
  return true;
}

void UnloadVocabulary(SimilarityRun& run, int i) {
  Language& language = run.At(i);
  if (!language.loaded) return;
  run.memoryBudget += language.loaded->charged;
  language.loaded.reset();
}

[[noreturn]] void WordOutsideBlock(std::int32_t position) {
  std::fprintf(stderr, "internal error: word position %d outside the item block\n", position);
  std::abort();
}
