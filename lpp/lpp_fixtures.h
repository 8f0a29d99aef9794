// Fixtures shared by the similarity program's tests: a run on a scripted
// terminal, with the files of a study (tests/support/study_files.h).
#pragma once

#include <string>
#include <vector>

#include "common/text_screen.h"
#include "lpp/similarity_run.h"
#include "platform/scripted_terminal.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/study_files.h"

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
      : terminal(facts), screen(terminal), run(outputs, screen, std::move(baseName)) {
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
  Outputs outputs{Outputs::Placing::kAtOnce};
  SimilarityRun run;
};
