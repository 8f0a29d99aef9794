#include "merge/passes.h"

#include <algorithm>
#include <limits>

#include "common/arithmetic.h"
#include "common/series.h"
#include "platform/characters.h"

namespace {

constexpr std::int32_t kItemLineBytes = 12;  // counted for every "item #" line, whatever its digits
constexpr std::string_view kItemLine = "item #";
constexpr std::string_view kNoForm = "*";
constexpr std::string_view kIndent = "  ";

std::string_view TextAt(const Slice& slice, std::size_t index) {
  std::size_t begin = index == 0 ? 0 : slice.ends[index - 1];
  return std::string_view(slice.texts).substr(begin, slice.ends[index] - begin);
}

// Writes one language's line for the current item and answers the bytes it
// counts: its characters, so that a study counts the same in either encoding
// and its files end at the same items.
std::int32_t WriteLanguageLine(TextWriter& output, std::string_view text) {
  if (text == kNoForm) {
    output.WriteLine(kNoForm);
    return static_cast<std::int32_t>(kNoForm.size()) + 2;
  }
  std::string_view kept = FirstCharacters(text, kMaxTextLength - kIndent.size());
  output.Write(kIndent);
  output.WriteLine(kept);
  return static_cast<std::int32_t>(kIndent.size() + CharacterCount(kept)) + 2;
}

}  // namespace

std::int64_t SliceSize(std::int32_t fileSize, std::int16_t items, std::int16_t itemsPerPass) {
  std::int64_t spread = (std::int64_t{fileSize} - items) * itemsPerPass;
  if (spread <= 0 || items <= 0) return 0;
  return RoundHalfAway(static_cast<double>(spread) / items);
}

std::int16_t ReadSlices(MergeRun& run, std::int16_t first, std::int16_t plannedLast) {
  const Catalogue& catalogue = *run.catalogue;
  const bool singlePass = run.itemsPerPass == catalogue.items;
  std::int16_t lastRead = std::numeric_limits<std::int16_t>::max();
  run.slices.assign(catalogue.languages.size(), Slice{});
  std::string line;
  for (std::size_t i = 0; i < catalogue.languages.size(); ++i) {
    const CatalogueEntry& language = catalogue.languages[i];
    Slice& slice = run.slices[i];
    // When the whole study fits, a slice takes every item of its file: the
    // average-based size would fall short for files whose lines end in a
    // single byte, and the pass would end early for nothing.
    const std::int64_t size = singlePass ? std::numeric_limits<std::int64_t>::max()
                                         : SliceSize(language.fileSize, catalogue.items,
                                                     run.itemsPerPass);
    TextReader reader(language.fileName);
    ReadVocabularyHeaderFrom(reader);
    std::int16_t j = 0;
    while (j < first - 1 && !reader.AtEnd()) {
      reader.SkipLine();
      ++j;
    }
    slice.fileEnded = j < first - 1;
    std::int64_t used = 0;
    while (!slice.fileEnded && j < plannedLast) {
      if (!reader.ReadLine(line)) {
        slice.fileEnded = true;
        break;
      }
      // The text in its file's bytes and its byte 0.
      const std::int64_t length =
          static_cast<std::int64_t>(EncodedSize(line, language.encoding)) + 1;
      // A slice always takes the first item of its pass, however long:
      // otherwise one long item in a file of short ones would stop every
      // pass before its first item and the merge would never end.
      if (used + length > size && !slice.ends.empty()) break;
      slice.texts += line;
      slice.ends.push_back(slice.texts.size());
      used += length;
      ++j;
    }
    if (slice.fileEnded) {
      // Its missing items are merged as "*": the file does not hold the pass back.
      run.itemLines[i] = j;
    } else {
      lastRead = std::min(lastRead, j);
    }
  }
  return std::min(lastRead, plannedLast);
}

void WriteItems(MergeRun& run, std::int16_t first, std::int16_t lastRead) {
  const std::int16_t n = run.catalogue->items;
  for (Slice& slice : run.slices) slice.readPosition = 0;
  std::string itemLine;
  for (std::int32_t k = first; k <= lastRead; ++k) {
    itemLine.assign(kItemLine);
    itemLine += std::to_string(k);
    run.output.WriteLine(itemLine);
    run.byteCount += kItemLineBytes;
    for (Slice& slice : run.slices) {
      std::string_view text =
          slice.readPosition < slice.ends.size() ? TextAt(slice, slice.readPosition) : kNoForm;
      ++slice.readPosition;
      run.byteCount += WriteLanguageLine(run.output, text);
    }
    if (run.byteCount >= run.fileBytes && k != n) {
      if (IsLastSeriesExtension(run.extension, SeriesKind::kPlain)) {
        run.seriesFull = true;
        break;
      }
      run.output.Close();
      run.extension = NextExtension(run.extension);
      run.output.Create(*run.outputs, run.baseName + run.extension, run.catalogue->encoding);
      run.byteCount = 0;
    }
  }
  run.slices.clear();
  if (lastRead == n && !run.seriesFull) run.output.Close();
}

void StartPasses(MergeRun& run) {
  run.extension = kFirstMergedExtension;
  run.itemLines.assign(run.catalogue->languages.size(), -1);
  run.output.Create(*run.outputs, run.baseName + run.extension, run.catalogue->encoding);
  run.byteCount = 0;
}

std::int16_t PlannedLast(const MergeRun& run, std::int16_t first) {
  return CheckedInt16(
      std::min<std::int32_t>(std::int32_t{first} + run.itemsPerPass - 1, run.catalogue->items));
}

std::string NextExtension(std::string_view extension) {
  // The plain series numbering. WriteItems never asks for a name after
  // .Z99, where it would come round to .Z00.
  return NextSeriesExtension(extension, SeriesKind::kPlain);
}

std::vector<ShortVocabulary> ShortVocabularies(const MergeRun& run) {
  std::vector<ShortVocabulary> found;
  for (std::size_t i = 0; i < run.itemLines.size(); ++i) {
    if (run.itemLines[i] < 0) continue;
    const std::string& file = run.catalogue->languages[i].fileName;
    bool listed = std::any_of(found.begin(), found.end(),
                              [&](const ShortVocabulary& v) { return v.fileName == file; });
    if (!listed) found.push_back(ShortVocabulary{file, run.itemLines[i]});
  }
  return found;
}
