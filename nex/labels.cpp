#include "nex/labels.h"

#include <set>
#include <string_view>

namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedText(std::string_view text) {
  std::string folded;
  for (char c : text) folded += Folded(c);
  return folded;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// MrBayes keeps names of at most 99 characters.
constexpr std::size_t kLongestWord = 99;

// The name as a NEXUS word (blanks as underscores), or nothing when it
// cannot be one: only ASCII letters, digits, single blanks between them and
// the signs every reader takes inside a word (. and ! and ?, not the NEXUS
// punctuation, not an underscore, which would read back as a blank).
std::string WordOf(std::string_view name) {
  if (name.empty() || name.size() > kLongestWord || name.front() == ' ' || name.back() == ' ')
    return {};
  std::string word;
  char before = 0;
  for (char c : name) {
    if (c == ' ') {
      if (before == ' ') return {};
      word += '_';
    } else if (IsAsciiLetterOrDigit(c) || c == '.' || c == '!' || c == '?') {
      word += c;
    } else {
      return {};
    }
    before = c;
  }
  if (AllDigits(word)) return {};
  return word;
}

// The name's ASCII letters and digits, every stretch of other characters
// between them one underscore.
std::string CodeStem(std::string_view name) {
  std::string stem;
  bool gap = false;
  for (char c : name) {
    if (IsAsciiLetterOrDigit(c)) {
      if (gap && !stem.empty()) stem += '_';
      stem += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return stem;
}

std::string CutCode(std::string code) {
  if (code.size() > kCodeLength) code.resize(kCodeLength);
  while (!code.empty() && code.back() == '_') code.pop_back();
  return code;
}

std::vector<std::string> CodesOf(const std::vector<std::string>& names) {
  const std::size_t n = names.size();
  std::vector<std::string> codes(n);
  for (std::size_t i = 0; i < n; ++i) codes[i] = CutCode(CodeStem(names[i]));
  // A code that another language's code matches, case set aside, or that
  // is empty or a number: the language's number takes the code's end.
  std::vector<std::size_t> count(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (FoldedText(codes[i]) == FoldedText(codes[j])) ++count[i];
    }
  }
  std::set<std::string> taken;
  for (std::size_t i = 0; i < n; ++i) {
    if (count[i] == 1 && !codes[i].empty() && !AllDigits(codes[i]))
      taken.insert(FoldedText(codes[i]));
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (count[i] == 1 && !codes[i].empty() && !AllDigits(codes[i])) continue;
    const std::string number = std::to_string(i + 1);
    std::string stem = CodeStem(names[i]);
    if (stem.empty() || (stem.front() >= '0' && stem.front() <= '9')) stem = "L" + stem;
    // A stem that ends in a digit keeps an underscore before the number.
    const std::size_t room = kCodeLength - number.size();
    std::string code = CutCode(stem.substr(0, room));
    if (!code.empty() && code.back() >= '0' && code.back() <= '9') {
      code = CutCode(code.substr(0, room - 1)) + "_";
    }
    code += number;
    // A code so made may still be another's (a name that is a stem and a
    // number): then a letter and the number, zeros before it, the first of
    // these that no other code is. Of 26 letters and 7 widths one is free,
    // as there are fewer codes than that.
    for (char letter = 'L'; taken.count(FoldedText(code)) != 0;
         letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1)) {
      for (std::string padded = number; padded.size() < kCodeLength; padded = "0" + padded) {
        code = std::string(1, letter) + padded;
        if (taken.count(FoldedText(code)) == 0) break;
      }
    }
    taken.insert(FoldedText(code));
    codes[i] = code;
  }
  return codes;
}

}  // namespace

LanguageLabels LabelsOf(const std::vector<std::string>& names) {
  LanguageLabels labels;
  labels.codes = CodesOf(names);
  const std::size_t n = names.size();
  std::vector<std::string> words(n);
  for (std::size_t i = 0; i < n; ++i) words[i] = WordOf(names[i]);
  // A word is kept where no other language's word or code reads as it.
  for (std::size_t i = 0; i < n; ++i) {
    bool alike = words[i].empty();
    for (std::size_t j = 0; j < n && !alike; ++j) {
      if (j == i) continue;
      const std::string folded = FoldedText(words[i]);
      alike = folded == FoldedText(words[j]) || folded == FoldedText(labels.codes[j]);
    }
    labels.nexus.push_back(alike ? labels.codes[i] : words[i]);
  }
  return labels;
}
