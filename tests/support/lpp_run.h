// Test helpers for the similarity program: vocabulary and list files as a
// linguist writes them, and a run on a scripted terminal.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "common/text_screen.h"
#include "lpp/similarity_run.h"
#include "platform/scripted_terminal.h"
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
  std::vector<std::string> words;
  for (int k = 0; k < items; ++k) {
    std::string word;
    for (int c = 0; c < length; ++c)
      word.push_back(static_cast<char>('a' + random() % static_cast<unsigned>(letters)));
    words.push_back(word);
  }
  return words;
}

// Keeps the pair line (row 10 from the bar column, on an 80 x 25 screen) of
// every frame shown, each text once in a row: the order of the comparisons.
class PairLineRecorder : public ScriptedTerminal {
 public:
  void Show(const CellGrid& grid, const Cursor& cursor) override {
    ScriptedTerminal::Show(grid, cursor);
    const std::string line = grid.TrimmedRowText(10);
    const std::string pair = line.size() > 9 ? line.substr(9) : "";
    if (!pair.empty() && (pairs.empty() || pairs.back() != pair)) pairs.push_back(pair);
  }
  std::vector<std::string> pairs;
};

// A run of the similarity program on a scripted 80 x 25 colour terminal, in
// a scratch directory, with its error file.
struct LppRunFixture {
  explicit LppRunFixture(std::string baseName = "STUDY", TerminalFacts facts = {3, 25, 80, 0x76})
      : terminal(facts), screen(terminal), run(screen, std::move(baseName)) {
    run.memoryBudget = 1 << 30;
  }
  // A key, then a pause: the next key is not waiting when this one is read.
  void Type(char key) {
    terminal.AddBytes(std::string(1, key));
    terminal.AddPause();
  }

  ScratchDir scratch;
  ScriptedTerminal terminal;
  TextScreen screen;
  SimilarityRun run;
};
