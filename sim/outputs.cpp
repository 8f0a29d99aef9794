#include "sim/outputs.h"

#include <set>
#include <vector>

#include "common/arithmetic.h"
#include "common/series.h"
#include "platform/characters.h"
#include "platform/dos_names.h"
#include "platform/io_error.h"
#include "platform/output_file.h"
#include "platform/plain_text.h"
#include "platform/text_file.h"

namespace {

constexpr std::string_view kVowels = "aeiou";
constexpr std::string_view kConsonants = "mnptkbcdfghjlqrsvwyz";
constexpr std::string_view kSimulatedKind = "% Simulated cognate percentages";
constexpr std::size_t kLongestWord = 6;
constexpr std::size_t kItemLineWidth = 70;
constexpr std::string_view kContinuation = "     ";
constexpr std::int32_t kDiskReserve = 1000;

char Vowel(int position) { return kVowels[static_cast<std::size_t>(position - 1)]; }
char Consonant(int position) { return kConsonants[static_cast<std::size_t>(position - 1)]; }

const std::uint16_t* FormsOf(const Family& family, int i) {
  return family.Language(i).forms.data();
}

// A full disk is an output's own failure, said on the console: these answer
// false for it. Anything else (a directory of that name, a folder that cannot
// be written) is the I/O error report.
bool CreatedUnlessDiskFull(TextWriter& file, Outputs& outputs, const std::string& name,
                           TextEncoding encoding) {
  if (file.TryCreate(outputs, name, encoding)) return true;
  RaiseUnlessDiskFull(file.Failure());
  return false;
}

bool ClosedUnlessDiskFull(TextWriter& file) {
  if (file.TryClose()) return true;
  RaiseUnlessDiskFull(file.Failure());
  return false;
}

}  // namespace

int WordWidth(std::uint16_t accuracy) {
  if (accuracy <= 5) return 1;
  if (accuracy <= 100) return 2;
  if (accuracy <= 2000) return 3;
  if (accuracy <= 10000) return 4;
  return 5;
}

std::string WordForm(std::uint16_t form, int width) {
  std::string word;
  int r = form;
  if (r == 0) {
    word.push_back('*');
  } else if (r <= 5) {
    word = Vowel(r);
  } else if (r <= 100) {
    word = {Consonant(r / 5), Vowel(r % 5 + 1)};
  } else {
    while (r > 0) {
      word += Consonant(r % 20 + 1);
      r /= 20;
      if (r > 0) {
        word += Vowel(r % 5 + 1);
        r /= 5;
      }
    }
  }
  if (word.size() > kLongestWord) word.resize(kLongestWord);
  if (word.size() < static_cast<std::size_t>(width)) word.resize(static_cast<std::size_t>(width), ' ');
  return word;
}

namespace {

// Three digits 0-9 and A-Z: 46656 numbers, more than a family's languages.
std::string Base36(int number) {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string digits(3, '0');
  for (int k = 2; k >= 0; --k, number /= 36) digits[static_cast<std::size_t>(k)] = kDigits[static_cast<std::size_t>(number % 36)];
  return digits;
}

}  // namespace

std::string VocabularyFileName(std::string_view name, int i) {
  // A character at a time: a letter beyond ASCII is one "#".
  std::string stem;
  const std::string upper = UpperCaseDos(name);
  for (std::size_t at = 0; at < upper.size() && stem.size() < 5; at = CharacterEnd(upper, at)) {
    const char c = upper[at];
    const bool single = CharacterEnd(upper, at) == at + 1;
    bool kept = single && (IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '(' || c == ')');
    stem += kept ? c : '#';
  }
  stem.resize(5, '#');
  // 27, not 26: the digit and the letter do not count together, so
  // languages 27 and 53 with names alike in 5 characters share a file name.
  // Beyond language 269 the digits come round again.
  stem += "0123456789"[(i / 27) % 10];
  stem += i % 26 == 0 ? 'Z' : static_cast<char>('A' + i % 26 - 1);
  return stem + "$.VOC";
}

std::vector<std::string> VocabularyFileNames(const Family& family) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (int i = 1; i <= family.languageCount; ++i) {
    std::string name = VocabularyFileName(family.Language(i).name, i);
    // A name an earlier language has: the first digit and letter after the
    // same five characters that no language has yet.
    for (char digit = '0'; taken.count(name) > 0 && digit <= '9'; ++digit) {
      for (char letter = 'A'; taken.count(name) > 0 && letter <= 'Z'; ++letter) {
        name.replace(5, 2, {digit, letter});
      }
    }
    // All 260 of them taken (a family of more than 260 languages named
    // alike): the first four characters and a number of three base-36
    // digits, the language's own or the first one after it that is free.
    for (int number = i; taken.count(name) > 0; ++number) {
      name = name.substr(0, 4) + Base36(number) + "$.VOC";
    }
    taken.insert(name);
    names.push_back(std::move(name));
  }
  return names;
}

PercentageMatrix ComputePercentages(const Family& family, const SimSettings& settings) {
  int items = settings.items;
  const auto n = static_cast<std::int16_t>(family.languageCount);
  PercentageMatrix matrix(n, n, kSimulatedKind);
  for (int i = 2; i <= family.languageCount; ++i) {
    const std::uint16_t* a = FormsOf(family, i);
    for (int j = 1; j < i; ++j) {
      const std::uint16_t* b = FormsOf(family, j);
      std::int32_t equal = 0;
      // a form of 0 is no word at all, and shares nothing
      for (int k = 1; k <= items; ++k) equal += a[k] == b[k] && a[k] != 0;
      matrix.Cell(i, j) = CheckedInt16(RoundHalfAway(static_cast<double>(equal * 100) / items));
    }
  }
  return matrix;
}

bool WriteSimulatedPercentages(Outputs& outputs, const PercentageMatrix& matrix,
                               const Family& family, const std::string& resultBaseName,
                               DiskGauge& disk) {
  std::string fileName = resultBaseName + ".PC";
  TextWriter file;
  if (!CreatedUnlessDiskFull(file, outputs, fileName, family.encoding)) return false;
  std::int32_t n = family.languageCount;
  if (disk.Free() < 32 * n + 5 * (n * n / 2) + kDiskReserve) {
    file.Discard();
    return false;
  }
  LanguageNames names;
  names.encoding = family.encoding;
  for (int i = 1; i <= family.languageCount; ++i) names[i] = family.Language(i).name;
  WriteTriangular(matrix, names, file, LayoutOfWidth(4));
  return ClosedUnlessDiskFull(file);
}

bool WriteItemLists(Outputs& outputs, const Family& family, const SimSettings& settings,
                    const std::string& resultBaseName, DiskGauge& disk,
                    std::string& lastListExtension, bool& tooManyFiles,
                    std::int32_t fileBytes) {
  tooManyFiles = false;
  int width = WordWidth(settings.accuracy);
  std::int32_t items = settings.items;
  std::int32_t n = family.languageCount;
  if (disk.Free() < 10 * items + width * items * n + 32 * n + kDiskReserve) return false;

  // The files of the series take their names together, or none does.
  Outputs series(outputs);
  std::string extension = ".S00";
  TextWriter file;
  const auto start = [&] {
    return CreatedUnlessDiskFull(file, series, resultBaseName + extension, family.encoding);
  };
  const auto finish = [&] { return ClosedUnlessDiskFull(file); };
  if (!start()) return false;
  // The byte count decides where a file ends; it counts the number line as
  // 5 bytes whatever its length, and a name by its characters, so that a
  // family ends its files at the same items in either encoding.
  std::int32_t bytes = 0;
  auto line = [&](const std::string& text) {
    file.WriteLine(text);
    bytes += static_cast<std::int32_t>(CharacterCount(text)) + 2;
  };
  if (width == 1) {
    file.WriteLine("characters");
    bytes = 12;
  } else {
    file.WriteLine("strings");
    bytes = 9;
  }
  file.WriteLine(std::to_string(n));
  bytes += 5;
  for (int i = 1; i <= n; ++i) line(family.Language(i).name);

  std::string buffer;
  for (int j = 1; j <= items; ++j) {
    if (bytes >= fileBytes) {
      if (IsLastSeriesExtension(extension, SeriesKind::kS)) {
        // The next would come round to .SZ0: the series keeps none of its files.
        file.Discard();
        tooManyFiles = true;
        return false;
      }
      if (!finish()) return false;
      extension = NextSeriesExtension(extension, SeriesKind::kS);
      if (!start()) return false;
      bytes = 0;
    }
    buffer = "item ";
    for (int i = 1; i <= n; ++i) {
      buffer += WordForm(FormsOf(family, i)[j], width);
      buffer += ' ';
      if (buffer.size() > kItemLineWidth) {
        line(buffer);
        buffer = kContinuation;
      }
    }
    if (buffer != kContinuation) line(buffer);
    if (file.Failed()) break;
  }
  if (!finish()) return false;
  lastListExtension = extension;

  // Files further along the series are from an earlier, longer run.
  RemoveSeriesAfter(series, resultBaseName, extension, SeriesKind::kS);
  series.Commit();
  return true;
}

bool WriteVocabularies(Outputs& outputs, const Family& family, const SimSettings& settings,
                       const std::string& resultBaseName, DiskGauge& disk,
                       const VocabularySaving& told) {
  int width = WordWidth(settings.accuracy);
  std::int32_t n = family.languageCount;
  if (disk.Free() <= 129 * n + 4000) return false;

  // The list and the vocabularies take their names together, or none does:
  // a list never names vocabularies of another run.
  Outputs vocabularies(outputs);
  const std::vector<std::string> fileNames = VocabularyFileNames(family);
  TextWriter file;
  const auto start = [&](const std::string& name) {
    return CreatedUnlessDiskFull(file, vocabularies, name, family.encoding);
  };
  const auto finish = [&] { return ClosedUnlessDiskFull(file); };
  if (!start(resultBaseName + ".LST")) return false;
  for (const std::string& name : fileNames) file.WriteLine(name);
  if (!finish()) return false;

  for (int i = 1; i <= n; ++i) {
    const LanguageRecord& language = family.Language(i);
    told.starting(language.name);
    if (!start(fileNames[static_cast<std::size_t>(i - 1)])) return false;
    file.WriteLine(language.name);
    file.WriteLine(std::to_string(settings.items));
    for (int j = 1; j <= settings.items; ++j) {
      file.WriteLine(WordForm(language.forms[static_cast<std::size_t>(j)], width));
      if (disk.Free() <= kDiskReserve || file.Failed()) {
        file.Discard();
        return false;
      }
    }
    if (!finish()) return false;
    told.saved();
  }
  vocabularies.Commit();
  return true;
}
