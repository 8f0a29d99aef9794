/*
 * Turns a chosen study into the files that the other programs read. Names come first: the
 * vocabularies of earlier and of other runs are looked up in the directory, and
 * VocabularyFileNames then makes one name per language, which WriteVocabularies uses by position.
 * The list, the vocabularies, the series and the item index are written through the Outputs object
 * the caller hands in. Language and item numbers are positions in study.languages and
 * study.meanings throughout, which keeps the files in step with each other.
 */
#include "cldf/study_files.h"

#include "common/series.h"
#include "common/vocabulary_files.h"
#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/file_queries.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kListExtension = ".LST";
constexpr std::string_view kVocabularyExtension = ".VOC";
constexpr std::string_view kFirstSeriesExtension = ".S00";
constexpr std::string_view kItemIndexExtension = ".ITM";
constexpr std::string_view kNoWord = "*";
constexpr std::string_view kStringsKeyword = "strings";
constexpr std::string_view kItemKeyword = "item ";
constexpr std::string_view kContinuation = "     ";
constexpr std::string_view kFallbackNamePart = "LANGUAGE";
// The readers keep 255 characters of a line (a letter with its combining
// marks is one).
constexpr std::size_t kLongestLine = 255;
// A line of marks ends once it is longer than this.
constexpr std::size_t kMarksLineWidth = 70;


// A remark ends at the first ")", so the other forms keep theirs as brackets.
std::string AsRemark(std::string_view word) {
  std::string remark(word);
  for (char& c : remark) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  return remark;
}

// A list name that begins like an item line would end the header of the
// series too early: its first letter goes up.
std::string SeriesName(std::string_view name) {
  std::string line(FirstCharacters(name, kLongestLine));
  // "item one" becomes "Item one"; "items" stays, as no blank follows its fourth letter.
  if (line == "item" || line.rfind("item ", 0) == 0) line[0] = 'I';
  return line;
}

}  // namespace

std::set<std::string> EarlierVocabularies(const std::string& name) {
  std::set<std::string> listed;
  // This must run before a new NAME.LST replaces the old one, since the old list is what tells
  // which files the earlier run wrote. Without a list the answer is empty.
  if (FileExists(name + std::string(kListExtension))) {
    for (const std::string& file : ListEntries(name).files) listed.insert(file);
  }
  std::set<std::string> earlier;
  for (const std::string& file : FileNamesIn("")) {
    DosName split = SplitDosName(file);
    // A name counts when it is both listed and present, and only with .VOC, so a list line for
    // some other kind of file cannot lead to its removal.
    if (split.extension == kVocabularyExtension && listed.count(split.name + split.extension) > 0) {
      earlier.insert(split.name + split.extension);
    }
  }
  return earlier;
}

std::set<std::string> ForeignVocabularies(const std::string& name) {
  const std::set<std::string> own = EarlierVocabularies(name);
  std::set<std::string> foreign;
  for (const std::string& file : FileNamesIn("")) {
    DosName split = SplitDosName(file);
    if (split.extension != kVocabularyExtension || own.count(split.name + split.extension) > 0) continue;
    foreign.insert(split.name);
  }
  return foreign;
}

std::vector<std::string> RemoveEarlierVocabularies(Outputs& outputs, const std::set<std::string>& earlier,
                                                   const std::vector<std::string>& written) {
  const std::set<std::string> kept(written.begin(), written.end());
  std::vector<std::string> removed;
  for (const std::string& file : earlier) {
    // A file that is written again must stay: with GERMAN.VOC and SWEDISH.VOC from earlier and
    // GERMAN.VOC written now, SWEDISH.VOC alone is removed.
    if (kept.count(file) > 0) continue;
    RemoveOutput(outputs, file);
    removed.push_back(file);
  }
  return removed;
}

std::vector<std::string> VocabularyFileNames(const Dataset& dataset, const Study& study,
                                             const std::set<std::string>& taken) {
  std::vector<std::string> parts;
  for (std::int32_t language : study.languages) {
    const CldfLanguage& entry = dataset.languages[static_cast<std::size_t>(language)];
    std::string part = NamePartOf(entry.name);
    // A part is added even when name and ID both give nothing, so that the names stay in step with
    // study.languages; such a part gets the fallback.
    parts.push_back(part.empty() ? NamePartOf(entry.id) : part);
  }
  std::vector<std::string> names = UniqueNameParts(parts, kFallbackNamePart, taken);
  for (std::string& name : names) name += kVocabularyExtension;
  return names;
}

std::string VocabularyLine(const Dataset& dataset, const Study& study, std::size_t language, std::size_t item) {
  std::int32_t form = study.FormOf(language, item);
  if (form == kNoForm) return std::string(kNoWord);
  std::string line(FirstCharacters(dataset.forms[static_cast<std::size_t>(form)].word, kLongestLine));
  std::string others;
  for (std::int32_t next = study.nextForm[static_cast<std::size_t>(form)]; next != kNoForm;
       next = study.nextForm[static_cast<std::size_t>(next)]) {
    std::string word = AsRemark(dataset.forms[static_cast<std::size_t>(next)].word);
    std::string longer = others.empty() ? " (" + word : others + ", " + word;
    // The 1 is for the closing bracket. After a first form of 200 characters, one of 40 gives 200
    // + 42 + 1 = 243 and fits; a further one of 20 gives 265 and ends the loop. Later, shorter
    // forms are not tried, so the remark holds the others in table order without a gap.
    if (CharacterCount(line) + CharacterCount(longer) + 1 > kLongestLine) break;
    others = std::move(longer);
  }
  if (!others.empty()) line += others + ")";
  return line;
}

void WriteVocabularies(Outputs& outputs, const std::string& name, const Dataset& dataset,
                       const Study& study, const std::vector<std::string>& fileNames) {
  TextWriter list(outputs, name + std::string(kListExtension), TextEncoding::kUtf8);
  const std::string items = std::to_string(study.meanings.size());
  // fileNames must hold one name for each language of the study, in the same order.
  for (std::size_t language = 0; language < study.languages.size(); ++language) {
    const CldfLanguage& entry = dataset.languages[static_cast<std::size_t>(study.languages[language])];
    std::string remark = entry.id + (entry.glottocode.empty() ? "" : " " + entry.glottocode);
    list.WriteLine(fileNames[language] + "  " + OneLine(remark));
    TextWriter vocabulary(outputs, fileNames[language], TextEncoding::kUtf8);
    vocabulary.WriteLine(FirstCharacters(entry.name, kLongestLine));
    vocabulary.WriteLine(items);
    // An item without a form still gets its line, so item n is on line n + 2 of every vocabulary
    // and the count above holds.
    for (std::size_t item = 0; item < study.meanings.size(); ++item) {
      vocabulary.WriteLine(VocabularyLine(dataset, study, language, item));
    }
    vocabulary.Close();
  }
  list.Close();
}

std::optional<std::string> WriteCognateSeries(Outputs& outputs, const std::string& name,
                                              const Dataset& dataset, const Study& study,
                                              const CognateMarks& marks, std::int64_t fileBytes) {
  std::string extension(kFirstSeriesExtension);
  TextWriter file(outputs, name + extension, TextEncoding::kUtf8);
  file.WriteLine(kStringsKeyword);
  file.WriteLine(std::to_string(study.languages.size()));
  for (std::int32_t language : study.languages) {
    file.WriteLine(SeriesName(dataset.languages[static_cast<std::size_t>(language)].name));
  }
  std::string line;
  for (std::size_t item = 0; item < study.meanings.size(); ++item) {
    // The size is looked at between items, so a file may pass the limit by part of one item, but
    // no item is split. A header that reaches the limit by itself leaves the first file without
    // items.
    if (file.BytesWritten() >= fileBytes) {
      // This comes before the next extension is asked for: the numbering would come round to names
      // this series has already used.
      if (IsLastSeriesExtension(extension, SeriesKind::kS)) {
        file.Discard();
        return std::nullopt;
      }
      file.Close();
      extension = NextSeriesExtension(extension, SeriesKind::kS);
      file.Create(outputs, name + extension, TextEncoding::kUtf8);
    }
    line = kItemKeyword;
    for (std::size_t language = 0; language < study.languages.size(); ++language) {
      line += MarkOf(dataset, marks, study.FormOf(language, item));
      line += ' ';
      // Measured in bytes after the mark and its blank are added, so a line has at most 71 bytes
      // plus the length of its last mark.
      if (line.size() > kMarksLineWidth) {
        file.WriteLine(line);
        line = kContinuation;
      }
    }
    // When the last mark has just ended a line, only the five blanks of a continuation are left,
    // and they are not written.
    if (line != kContinuation) file.WriteLine(line);
  }
  file.Close();
  RemoveSeriesAfter(outputs, name, extension, SeriesKind::kS);
  return extension;
}

void WriteItemIndex(Outputs& outputs, const std::string& name, const Dataset& dataset,
                    const Study& study) {
  TextWriter index(outputs, name + std::string(kItemIndexExtension), TextEncoding::kUtf8);
  for (std::size_t item = 0; item < study.meanings.size(); ++item) {
    const CldfMeaning& meaning = dataset.meanings[static_cast<std::size_t>(study.meanings[item])];
    index.WriteLine(std::to_string(item + 1) + "\t" + OneLine(meaning.id) + "\t" + meaning.name);
  }
  index.Close();
}
