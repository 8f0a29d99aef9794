// The files of a study as a linguist writes them, for the tests of the
// programs that read them: vocabulary files, list files, invented words.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/random_text.h"
#include "tests/support/scratch_dir.h"

// A vocabulary file: the name line, the declared count, the item lines, all
// ended with CR LF.
inline std::string VocabularyText(const std::string& name, int declared,
                                  const std::vector<std::string>& items) {
  std::string text = name + "\r\n" + std::to_string(declared) + "\r\n";
  for (const std::string& item : items) text += item + "\r\n";
  return text;
}

inline void WriteVocabulary(const std::string& path, const std::string& name, int declared,
                            const std::vector<std::string>& items) {
  WriteBytes(path, VocabularyText(name, declared, items));
}

// Lines ended with CR LF.
inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(path, text);
}

// The same word n times.
inline std::vector<std::string> Repeated(const std::string& word, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), word);
}

inline std::vector<std::string> Joined(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Items of `length` letters each, drawn from the first `letters` of the alphabet.
inline std::vector<std::string> RandomItems(std::mt19937& random, int items, int length,
                                            int letters) {
  const std::string_view alphabet =
      std::string_view("abcdefghijklmnopqrstuvwxyz").substr(0, static_cast<std::size_t>(letters));
  std::vector<std::string> words;
  for (int k = 0; k < items; ++k) {
    words.push_back(RandomText(random, static_cast<std::size_t>(length), alphabet));
  }
  return words;
}
