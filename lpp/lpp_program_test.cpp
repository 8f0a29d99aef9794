#include "lpp/lpp_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "lpp/comparison_schedule.h"
#include "lpp/similarity.h"
#include "platform/io_error.h"
#include "platform/machine_figures.h"
#include "lpp/lpp_fixtures.h"
#include "tests/support/error_files.h"
#include "tests/support/random_text.h"
#include "tests/support/program_run.h"

namespace {

constexpr std::int32_t kBudget = 200000;

// A run of the program as main starts it, on the scripted terminal.
// `cores` is the number of threads unless the arguments say otherwise.
int RunFenklpp(ScriptedTerminal& terminal, const Arguments& arguments,
               std::int32_t budget = kBudget, int cores = 1) {
  std::ostringstream out;
  Console console{out, terminal};
  Figures figures;
  figures.memory = budget;
  figures.cores = cores;
  return RunProgram([&] { return RunLpp(arguments, MachineWith(figures), console); });
}

// One, two, three and every core: the thread counts the runs are repeated with.
std::vector<int> ThreadCounts() { return {1, 2, 3, std::max(CoreCount(), 4)}; }

void Type(ScriptedTerminal& terminal, const std::string& keys) {
  for (char key : keys) {
    terminal.AddBytes(std::string(1, key));
    terminal.AddPause();
  }
}

// Four vocabularies of 20 items of one or two symbols, whose similarities can
// be worked out by hand: Beta follows Alpha symbol for symbol (100), Gamma
// goes across both (0), Delta pairs two symbols with each of Alpha's and
// Beta's (100) and goes across Gamma (0).
void WriteFourLanguages() {
  WriteVocabulary("ALPHA.VOC", "Alpha", 20, Joined(Repeated("x", 10), Repeated("y", 10)));
  WriteVocabulary("BETA.VOC", "Beta", 20, Joined(Repeated("p", 10), Repeated("q", 10)));
  WriteVocabulary("GAMMA.VOC", "Gamma", 20,
                  Joined(Joined(Repeated("m", 5), Repeated("n", 5)),
                         Joined(Repeated("m", 5), Repeated("n", 5))));
  WriteVocabulary("DELTA.VOC", "Delta", 20, Joined(Repeated("ab (note)", 10), Repeated("c d", 10)));
}

const std::string kFourLanguagesMatrix =
    "4 lists\r\nLexicophonological percentages\r\nAlpha\r\n"
    "2 Beta\r\n 100\r\n3 Gamma\r\n   0   0\r\n4 Delta\r\n 100 100   0\r\n";

// The closing lines of a run (and the lines that follow them).
std::string ClosingLines(const std::vector<std::string>& more) {
  std::string text =
      "Lexicophonological similarities are in file STUDY.LPP\n\n"
      "To view them issue the command:\n  FENKED STUDY.LPP\n\n"
      "To classify the languages and reconstruct their tree:\n  FENKTREE STUDY.LPP\n";
  for (const std::string& line : more) text += line + "\n";
  return text;
}

// What stays on the screen after a run: the rows of the progress screen
// under the closing lines.
std::string ScreenAfterRun(const std::string& memory, const std::vector<std::string>& more) {
  return "\n" + memory + "\n\n\n\n\n\n    100% " + std::string(60, 'O') + "\n\n" +
         ClosingLines(more);
}

}  // namespace

TEST(RunLpp, ACleanStudy) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {". four invented languages", "alpha", "beta", "gamma  the third",
                           "delta.voc", "notes.txt"});
  ScriptedTerminal terminal;
  EXPECT_EQ(RunFenklpp(terminal, {"study"}), 0);

  // The budget after the names (62 bytes) and the matrix (64,800), with the
  // four vocabularies loaded for the last pair: 3 x (46 + 256) + 146 + 256.
  EXPECT_EQ(terminal.console,
            "\nReading STUDY.LST..." + ScreenAfterRun("Free memory: 133830  133830", {}));
  EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
  EXPECT_FALSE(Exists("STUDY.ERR"));
  EXPECT_TRUE(terminal.closed);
  EXPECT_EQ(terminal.ShownCursor().shape, 0x76);  // the cursor shape of the start again
  EXPECT_TRUE(terminal.tones.empty());
}

TEST(RunLpp, ErrorsWarningsAndTheAnswerYes) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteVocabulary("EPS.VOC", "Epsilon", 150, Repeated("w", 150));
  // Nineteen of twenty item lines: item 20 is padded as missing. Zeta then
  // meets each of the others over items 1 .. 19, where some cells are
  // expected fewer than 5 times (65 with Alpha, Beta and Delta, 5 with Gamma).
  WriteVocabulary("ZETA.VOC", "Zeta", 20, Joined(Repeated("x", 10), Repeated("y", 9)));
  WriteLines("STUDY.LST", {"alpha", "ghost", "beta", "gamma", "eps", "delta", "zeta"});
  ScriptedTerminal terminal;
  Type(terminal, "  y");
  // The matrix is written, without the languages that were left out.
  EXPECT_EQ(RunFenklpp(terminal, {"study.lst"}), 1);
  EXPECT_EQ(terminal.KeysLeft(), 0u);

  EXPECT_EQ(terminal.console,
            "\nReading STUDY.LST...\n"
            "GHOST not found   Press a key \n"
            "EPS skipped. Wrong number of items: 150   Press a key \n"
            "2 errors encountered. Continue (y/n)? \n" +
                ScreenAfterRun("Free memory: 133517  133517",
                               {"", "Errors encountered reading STUDY.LST: 2",
                                "Errors or warnings reading .VOC files: 1",
                                "They have been saved in file STUDY.ERR"}));
  EXPECT_EQ(ReadBytes("STUDY.LPP"),
            "5 lists\r\nLexicophonological percentages\r\nAlpha\r\n"
            "2 Beta\r\n 100\r\n3 Gamma\r\n   0   0\r\n4 Delta\r\n 100 100   0\r\n"
            "5 Zeta\r\n  65  65   5  65\r\n");
  EXPECT_EQ(ReadBytes("STUDY.ERR"),
            "GHOST not found\r\n"
            "EPS skipped. Wrong number of items: 150\r\n"
            "ZETA.VOC is short: 19 items.\r\n");
  EXPECT_EQ(terminal.tones.size(), 6u);
}

TEST(RunLpp, TheAnswerNo) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "ghost", "beta", "gamma"});
  ScriptedTerminal terminal;
  Type(terminal, " n");
  EXPECT_EQ(RunFenklpp(terminal, {"study"}), 1);
  EXPECT_EQ(terminal.console,
            "\nReading STUDY.LST...\n"
            "GHOST not found   Press a key \n"
            "1 error encountered. Continue (y/n)? \n"
            "Errors have been saved in file STUDY.ERR\n");
  EXPECT_EQ(ReadBytes("STUDY.ERR"), "GHOST not found\r\n");
  EXPECT_FALSE(Exists("STUDY.LPP"));
  EXPECT_FALSE(terminal.opened);
}

TEST(RunLpp, TooFewLanguages) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::string keys;
    const char* console;
    bool errorFile;
  };
  const Case cases[] = {
      {"two, no error",
       {"alpha", "beta"},
       "",
       "\nReading STUDY.LST...Too few languages: 2 (minimum: 3). Exiting...\n\n",
       false},
      {"an empty list",
       {},
       "",
       "\nReading STUDY.LST...Too few languages: 0 (minimum: 3). Exiting...\n\n",
       false},
      {"two and an error",
       {"alpha", "ghost", "beta"},
       " y",
       "\nReading STUDY.LST...\n"
       "GHOST not found   Press a key \n"
       "1 error encountered. Continue (y/n)? \n"
       "Too few languages: 2 (minimum: 3). Exiting...\n\n"
       "Errors have been saved in file STUDY.ERR\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", c.list);
    ScriptedTerminal terminal;
    Type(terminal, c.keys);
    EXPECT_EQ(RunFenklpp(terminal, {"study"}), 1);
    EXPECT_EQ(terminal.console, c.console);
    EXPECT_EQ(Exists("STUDY.ERR"), c.errorFile);
    EXPECT_FALSE(Exists("STUDY.LPP"));
    EXPECT_FALSE(terminal.opened);
  }
}

TEST(RunLpp, TooLittleMemory) {
  // The need: 146 + 256 + 46 + 256 + 4096 = 4800 bytes after the names and the matrix.
  const std::int32_t enough = 62 + 64800 + 4800;
  {
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, {"study"}, enough - 1), 1);
    EXPECT_EQ(terminal.console,
              "\nReading STUDY.LST...Be patient: this might take a while...\n"
              "Free memory: I need about 4800 bytes of free memory\n"
              "but I sense only 4799\n"
              "Exiting....\n\n\n\n"
              "         " +
                  std::string(60, '-') + "\n");
    EXPECT_EQ(terminal.ShownCursor().shape, 0x76);
    EXPECT_FALSE(Exists("STUDY.LPP"));
    EXPECT_FALSE(Exists("STUDY.ERR"));
  }
  {
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, {"study"}, enough), 0);
    EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
  }
  {
    // The names themselves do not fit.
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, {"study"}, 16 + 14 + 10), 1);
    EXPECT_EQ(terminal.console,
              "\nReading STUDY.LST...\nOut of memory\nClosing all files and exiting...\n");
    EXPECT_FALSE(Exists("STUDY.ERR"));
    EXPECT_FALSE(terminal.opened);
  }
}

TEST(RunLpp, SeveralBlocksWriteTheSameFileAsOne) {
  ScratchDir scratch;
  std::mt19937 random(2024);
  std::vector<std::string> list;
  for (int i = 1; i <= 7; ++i) {
    WriteVocabulary("V" + std::to_string(i) + ".VOC", "Language " + std::to_string(i), 300,
                    RandomItems(random, 300, 8, 6));
    list.push_back("v" + std::to_string(i));
  }
  WriteLines("STUDY.LST", list);
  PairLineRecorder plenty;
  ASSERT_EQ(RunFenklpp(plenty, {"study"}), 0);
  const std::string oneBlock = ReadBytes("STUDY.LPP");
  // Just the need, which leaves room for three vocabularies at a time.
  const auto textSize = static_cast<std::int32_t>(ReadBytes("V1.VOC").size()) - (10 + 300);
  const std::int32_t names = 7 * (7 + 11);
  const std::int32_t need = 2 * (textSize + 256) + 4096;
  PairLineRecorder tight;
  ASSERT_EQ(RunFenklpp(tight, {"study"}, names + 64800 + need), 0);
  EXPECT_EQ(ReadBytes("STUDY.LPP"), oneBlock);
  ASSERT_EQ(tight.pairs.size(), 21u + 1);  // the last frame shows the closing line
  // After (4, 1) and (4, 2), 5 is streamed past the block 1 .. 3; in one
  // block 4 meets 3 first.
  EXPECT_EQ(tight.pairs[5], "Language 5 vs Language 1");
  EXPECT_EQ(plenty.pairs[5], "Language 4 vs Language 3");
  EXPECT_NE(tight.console.find("    100% " + std::string(60, 'O')), std::string::npos);
}

namespace {

// The runs of a study with every thread count write the same files and
// lines. Each run gets the tables of its further threads on top of the
// figure, so that all of them have the same room for vocabularies.
struct ThreadRuns {
  std::string console;
  std::string matrix;
  std::string errors;
  std::vector<std::string> pairs;
};

ThreadRuns RunWithThreads(const std::string& list, int threads, std::int32_t figure) {
  PairLineRecorder terminal;
  ThreadRuns run;
  const std::vector<std::string> arguments = {"--threads", std::to_string(threads), list};
  EXPECT_EQ(RunFenklpp(terminal, arguments, figure + ThreadBytes(threads)), 0);
  run.console = terminal.console;
  run.matrix = ReadBytes("STUDY.LPP");
  run.errors = Exists("STUDY.ERR") ? ReadBytes("STUDY.ERR") : "";
  run.pairs = terminal.pairs;
  std::filesystem::remove("STUDY.LPP");
  std::filesystem::remove("STUDY.ERR");
  return run;
}

void ExpectSameRuns(const std::string& list, std::int32_t figure) {
  const ThreadRuns one = RunWithThreads(list, 1, figure);
  ASSERT_FALSE(one.matrix.empty());
  for (int threads : ThreadCounts()) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const ThreadRuns more = RunWithThreads(list, threads, figure);
    EXPECT_EQ(more.matrix, one.matrix);
    EXPECT_EQ(more.errors, one.errors);
    EXPECT_EQ(more.console, one.console);
    // The pairs shown, in the order of one thread; the closing line last.
    auto next = one.pairs.begin();
    for (const std::string& pair : more.pairs) {
      next = std::find(next, one.pairs.end(), pair);
      ASSERT_NE(next, one.pairs.end()) << pair << " out of order";
    }
    EXPECT_EQ(more.pairs.back(), one.pairs.back());
  }
}

}  // namespace

TEST(RunLpp, EveryThreadCountWritesTheSameFilesInSeveralBlocks) {
  ScratchDir scratch;
  std::mt19937 random(31);
  std::vector<std::string> list;
  for (int i = 1; i <= 12; ++i) {
    // Two of them short of items: loaded again and again, each is told once.
    const int lines = i % 5 == 0 ? 180 : 200;
    WriteVocabulary("V" + std::to_string(i) + ".VOC", "Language " + std::to_string(i), 200,
                    RandomItems(random, lines, 3 + i % 4, 7));
    list.push_back("v" + std::to_string(i));
  }
  WriteLines("STUDY.LST", list);
  std::int32_t names = 0;
  std::vector<std::int32_t> sizes;
  for (int i = 1; i <= 12; ++i) {
    const std::string name = "Language " + std::to_string(i);
    names += static_cast<std::int32_t>(("V" + std::to_string(i) + ".VOC").size() + name.size()) + 2;
    sizes.push_back(static_cast<std::int32_t>(ReadBytes("V" + std::to_string(i) + ".VOC").size() -
                                              name.size() - 200));
  }
  std::sort(sizes.rbegin(), sizes.rend());
  // The need and two vocabularies more: room for four of the largest.
  const std::int32_t need = sizes[0] + 256 + sizes[1] + 256 + 4096;
  const std::int32_t figure = names + 64800 + need + 2 * (sizes[0] + 256);
  ExpectSameRuns("study", figure);
  // The schedule had several blocks: the pairs come in another order than in
  // one. The warnings are those of one block, one line each.
  const ThreadRuns one = RunWithThreads("study", 1, figure);
  const ThreadRuns oneBlock = RunWithThreads("study", 1, kBudget * 10);
  EXPECT_NE(one.pairs, oneBlock.pairs);
  EXPECT_EQ(one.errors, oneBlock.errors);
  EXPECT_EQ(one.errors, "V5.VOC is short: 180 items.\r\nV10.VOC is short: 180 items.\r\n");
  EXPECT_NE(one.console.find("Errors or warnings reading .VOC files: 2\n"), std::string::npos);
}

// On the published studies, where the build names them (SUITE_REALDATA).
#ifdef SUITE_REALDATA_DIR
TEST(RunLpp, EveryThreadCountWritesTheSameFilesOnPublishedStudies) {
  for (const char* folder : {"uralex", "walworth"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path source = std::filesystem::path(SUITE_REALDATA_DIR) / folder;
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    ScratchDir scratch;
    std::string list;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".VOC") std::filesystem::copy_file(entry.path(), name);
      if (entry.path().extension() == ".LST") {
        std::filesystem::copy_file(entry.path(), "STUDY.LST");
      }
    }
    // Room for all, and a figure that needs several blocks.
    ExpectSameRuns("study", 1 << 24);
    ExpectSameRuns("study", 64800 + 40000);
  }
}
#endif

namespace {

// A run without the screen, on a terminal that has no keys (a key read fails
// the test) and a steady clock that moves on by `tick` milliseconds each
// time it is read.
struct BatchRun {
  int exitCode = 0;
  std::string console;  // standard output
  std::string err;      // standard error
};

BatchRun RunBatch(const Arguments& arguments, std::int64_t tick = 0,
                  std::int32_t budget = kBudget, TerminalFacts facts = {3, 25, 80, 0x76}) {
  ScriptedTerminal terminal(facts);
  std::ostringstream out;
  std::ostringstream err;
  Console console{out, terminal, err};
  Machine machine = MachineWith({budget});
  std::int64_t now = 0;
  machine.steadyMilliseconds = [&now, tick] { return now += tick; };
  BatchRun run;
  run.exitCode = RunProgram([&] { return RunLpp(arguments, machine, console); });
  run.console = terminal.console;
  run.err = err.str();
  EXPECT_FALSE(terminal.opened);
  EXPECT_TRUE(terminal.tones.empty());
  EXPECT_EQ(out.str(), "");
  return run;
}

}  // namespace

TEST(RunLpp, WithoutATerminalTheRunIsABatchRunThatSaysSo) {
  ScratchDir scratch;
  WriteFourLanguages();
  const std::vector<std::string> clean = {"alpha", "beta", "gamma", "delta"};
  const std::vector<std::string> ghost = {"alpha", "ghost", "beta", "gamma", "delta"};
  const std::string noTerminal =
      "FENKLPP has no terminal to draw its screen on, so it runs as with --batch.\n";
  const std::string question = "GHOST not found\n1 error encountered. Continue (y/n)? ";
  const std::string closing = "\nReading STUDY.LST...\n" + ClosingLines({});
  struct Case {
    const char* what;
    std::vector<std::string> list;
    Arguments arguments;
    std::uint8_t videoMode;
    int exitCode;
    std::string console;
    std::string err;
  };
  const Case cases[] = {
      {"no terminal", clean, {"study"}, 0, 0, closing, noTerminal},
      {"no terminal and --batch", clean, {"--batch", "study"}, 0, 0, closing, ""},
      {"a terminal and --batch", clean, {"--batch", "study"}, 3, 0, closing, ""},
      {"no terminal, errors: the question answered y", ghost, {"study"}, 0, 1,
       "\nReading STUDY.LST...\n" +
           ClosingLines({"", "Errors encountered reading STUDY.LST: 1",
                         "They have been saved in file STUDY.ERR"}),
       noTerminal + question + "y\n"},
      {"no terminal, errors: the question answered n", ghost, {"study", "--stop-on-errors"}, 0, 1,
       "\nReading STUDY.LST...\nErrors have been saved in file STUDY.ERR\n",
       noTerminal + question + "n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("STUDY.LPP");
    WriteLines("STUDY.LST", c.list);
    BatchRun run = RunBatch(c.arguments, 0, kBudget, {c.videoMode, 25, 80, 0x76});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(run.err, c.err);
    // The answer y writes the matrix of the languages that were read.
    const bool answeredNo = c.arguments.size() == 2 && c.arguments[1] == "--stop-on-errors";
    EXPECT_EQ(Exists("STUDY.LPP"), !answeredNo);
    if (c.exitCode == 0) {
      EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
    }
    EXPECT_EQ(Exists("STUDY.ERR"), c.list == ghost);
  }
}

TEST(RunLpp, WithoutTheScreenTheReportsQuestionAndProgressGoToStandardError) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
  // Six pairs, a comparison every 400 ms: 17%, 33% and 50% come within the
  // first second, 67% and 83% within the next.
  BatchRun clean = RunBatch({"--batch", "study"}, 400);
  EXPECT_EQ(clean.exitCode, 0);
  EXPECT_EQ(clean.console, "\nReading STUDY.LST...\n" + ClosingLines({}));
  EXPECT_EQ(clean.err, " 50%\n100%\n");
  EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
  EXPECT_FALSE(Exists("STUDY.ERR"));

  // Errors in the list and a warning: the files of a terminal run on the same
  // study, its closing lines, and every report a line of its own.
  WriteVocabulary("EPS.VOC", "Epsilon", 150, Repeated("w", 150));
  WriteVocabulary("ZETA.VOC", "Zeta", 20, Joined(Repeated("x", 10), Repeated("y", 9)));
  WriteLines("STUDY.LST", {"alpha", "ghost", "beta", "gamma", "eps", "delta", "zeta"});
  ScriptedTerminal terminal;
  Type(terminal, "  y");
  EXPECT_EQ(RunFenklpp(terminal, {"study"}), 1);
  const std::string matrix = ReadBytes("STUDY.LPP");
  const std::string errors = ReadBytes("STUDY.ERR");
  std::filesystem::remove("STUDY.LPP");
  std::filesystem::remove("STUDY.ERR");
  BatchRun withErrors = RunBatch({"study", "--batch"});
  EXPECT_EQ(withErrors.exitCode, 1);
  EXPECT_EQ(ReadBytes("STUDY.LPP"), matrix);
  EXPECT_EQ(ReadBytes("STUDY.ERR"), errors);
  EXPECT_EQ(withErrors.err,
            "GHOST not found\n"
            "EPS skipped. Wrong number of items: 150\n"
            "2 errors encountered. Continue (y/n)? y\n"
            "ZETA.VOC is short: 19 items.\n");
  const std::string summary[] = {"", "Errors encountered reading STUDY.LST: 2",
                                 "Errors or warnings reading .VOC files: 1",
                                 "They have been saved in file STUDY.ERR"};
  EXPECT_EQ(withErrors.console,
            "\nReading STUDY.LST...\n" + ClosingLines({std::begin(summary), std::end(summary)}));
  EXPECT_NE(terminal.console.find(ClosingLines({std::begin(summary), std::end(summary)})),
            std::string::npos);
}

TEST(RunLpp, StopOnErrorsAnswersNo) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "ghost", "beta", "gamma"});
  BatchRun batch = RunBatch({"--stop-on-errors", "--batch", "study"});
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.console, "\nReading STUDY.LST...\nErrors have been saved in file STUDY.ERR\n");
  EXPECT_EQ(batch.err, "GHOST not found\n1 error encountered. Continue (y/n)? n\n");
  EXPECT_EQ(ReadBytes("STUDY.ERR"), "GHOST not found\r\n");
  EXPECT_FALSE(Exists("STUDY.LPP"));

  // On the screen the report still waits for its key; the question does not.
  ScriptedTerminal terminal;
  Type(terminal, " ");
  EXPECT_EQ(RunFenklpp(terminal, {"study", "--stop-on-errors"}), 1);
  EXPECT_EQ(terminal.KeysLeft(), 0u);
  EXPECT_EQ(terminal.console,
            "\nReading STUDY.LST...\n"
            "GHOST not found   Press a key \n"
            "1 error encountered. Continue (y/n)? n\n"
            "Errors have been saved in file STUDY.ERR\n");
  EXPECT_FALSE(Exists("STUDY.LPP"));
  EXPECT_FALSE(terminal.opened);

  // A study without errors is not stopped.
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma"});
  EXPECT_EQ(RunBatch({"--batch", "--stop-on-errors", "study"}).exitCode, 0);
  EXPECT_TRUE(Exists("STUDY.LPP"));
}

TEST(RunLpp, WithoutTheScreenTheStopsAreConsoleLines) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "beta"});
  BatchRun tooFew = RunBatch({"--batch", "study"});
  EXPECT_EQ(tooFew.exitCode, 1);
  EXPECT_EQ(tooFew.console, "\nReading STUDY.LST...Too few languages: 2 (minimum: 3). Exiting...\n\n");
  EXPECT_EQ(tooFew.err, "");

  // The need: 146 + 256 + 46 + 256 + 4096 = 4800 bytes after the names and the matrix.
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
  BatchRun memory = RunBatch({"--batch", "study"}, 0, 62 + 64800 + 4800 - 1);
  EXPECT_EQ(memory.exitCode, 1);
  EXPECT_EQ(memory.console,
            "\nReading STUDY.LST...\n"
            "I need about 4800 bytes of free memory\nbut I sense only 4799\nExiting....\n");
  EXPECT_FALSE(Exists("STUDY.LPP"));

  // Room for one vocabulary at a time once the largest is loaded.
  WriteVocabulary("BIG.VOC", "Big", 20, Repeated(std::string(400, 'b'), 20));
  WriteLines("STUDY.LST", {"big", "alpha", "beta", "gamma"});
  const auto big = static_cast<std::int32_t>(ReadBytes("BIG.VOC").size()) - (3 + 20);
  BatchRun oneAtATime =
      RunBatch({"--batch", "study"}, 0, 58 + 64800 + (big + 256) + (46 + 256) + 4096);
  EXPECT_EQ(oneAtATime.exitCode, 1);
  EXPECT_EQ(oneAtATime.console,
            "\nReading STUDY.LST...\n"
            "Too little memory: lists 1 to 4 were not compared with one another\n" +
                ClosingLines({}));
}

TEST(RunLpp, RoomForOneVocabularyAtATimeOnAnyNumberOfThreads) {
  // The first vocabulary is the largest by far: the memory check, which
  // counts the two largest, passes, but once it is loaded no other fits.
  ScratchDir scratch;
  WriteVocabulary("BIG.VOC", "Big", 20, Repeated(std::string(400, 'b'), 20));
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"big", "alpha", "beta", "gamma"});
  // Each file name and name with a byte; the text sizes of Big and Alpha.
  const std::int32_t names = 12 + 16 + 14 + 16;
  const auto big = static_cast<std::int32_t>(ReadBytes("BIG.VOC").size()) - (3 + 20);
  const std::int32_t need = (big + 256) + (46 + 256) + 4096;
  for (int threads : ThreadCounts()) {
    SCOPED_TRACE(threads);
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, {"study", "--threads", std::to_string(threads)},
                         names + 64800 + need + ThreadBytes(threads)),
              1);  // not every pair compared
    EXPECT_NE(
        terminal.console.find("Too little memory: lists 1 to 4 were not compared with one another"),
        std::string::npos);
    EXPECT_EQ(ReadBytes("STUDY.LPP"),
              "4 lists\r\nLexicophonological percentages\r\nBig\r\n"
              "2 Alpha\r\n   0\r\n3 Beta\r\n   0   0\r\n4 Gamma\r\n   0   0   0\r\n");
  }
}

TEST(RunLpp, TheThreadsOption) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* console;  // "" for a run that writes the matrix
  };
  const Case cases[] = {
      {"before the list", {"--threads", "2", "study"}, ""},
      {"after it", {"study", "--threads", "3"}, ""},
      {"one thread", {"study", "--threads", "1"}, ""},
      {"more threads than pairs", {"--threads", "256", "study"}, ""},
      {"no number", {"study", "--threads"},
       "\n--threads must be followed by a whole number from 1 to 256\n"},
      {"not a number", {"--threads", "all", "study"},
       "\n--threads must be followed by a whole number from 1 to 256\n"},
      {"none", {"--threads", "0", "study"},
       "\n--threads must be followed by a whole number from 1 to 256\n"},
      {"too many", {"--threads", "257", "study"},
       "\n--threads must be followed by a whole number from 1 to 256\n"},
      {"no list", {"--threads", "2"},
       "\n\nUsage:\nFENKLPP <file name>\nin which <file name> is the name of the file containing\n"
       "the list of sample vocabulary files. You may omit its\nextension, which is always .LST\n"
       "For instance:\n\nFENKLPP MYDATA.LST\n\nor:\n\nFENKLPP MYDATA\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, c.arguments, 1 << 24), std::string(c.console).empty() ? 0 : 1);
    if (std::string(c.console).empty()) {
      EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
    } else {
      EXPECT_EQ(terminal.console, c.console);
      EXPECT_FALSE(Exists("STUDY.LPP"));
      EXPECT_FALSE(Exists("STUDY.ERR"));
    }
  }
}

TEST(RunLpp, TheMemoryCheckCountsTheTablesOfEveryThread) {
  // The need of one thread, 4800 bytes after the names and the matrix, and
  // the tables of three threads more: set by the option, or by the cores.
  const std::int32_t need = 4800 + 3 * kComparisonBytes;
  const std::string refusal = "I need about " + std::to_string(need) +
                              " bytes of free memory\nbut I sense only " +
                              std::to_string(need - 1) + "\nExiting....\n";
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int cores;
  };
  const Case cases[] = {
      {"the option", {"study", "--threads", "4"}, 1},
      {"the cores", {"study"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal refused;
    EXPECT_EQ(RunFenklpp(refused, c.arguments, 62 + 64800 + need - 1, c.cores), 1);
    EXPECT_NE(refused.console.find(refusal), std::string::npos) << refused.console;
    EXPECT_FALSE(Exists("STUDY.LPP"));
    ScriptedTerminal enough;
    EXPECT_EQ(RunFenklpp(enough, c.arguments, 62 + 64800 + need, c.cores), 0);
    EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
  }
}

TEST(RunLpp, ACleanRunRemovesOnlyItsOwnEarlierErrorFile) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma"});
  ExpectOnlyItsOwnRemoved("STUDY.ERR", ErrorFileOwner::kSimilarities,
                          [] { EXPECT_EQ(RunBatch({"--batch", "study"}).exitCode, 0); });
}

TEST(RunLpp, BadInputEndsInAReportNotACrash) {
  // Every byte that can stand inside a line; 1Ah ends a text file.
  std::string everyByte;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != 0x1A) everyByte.push_back(static_cast<char>(b));
  }
  std::mt19937 random(99);
  const std::string noise = RandomText(random, 4000);
  const std::string longLine(60000, 'k');
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    int exitCode;
    const char* matrixStart;  // the .LPP begins so; "" for no .LPP
  };
  const Case cases[] = {
      {"a list of binary bytes",
       {{"STUDY.LST", "alpha\r\nbeta\r\ngamma\r\n" + noise}},
       1,
       "3 lists\r\n"},
      {"vocabularies of every byte value",
       {{"STUDY.LST", "alpha\r\nb1\r\nb2\r\n"},
        {"B1.VOC", "Bytes\r\n20\r\n" + everyByte + "\r\n" + everyByte + everyByte + "\r\n"},
        {"B2.VOC", "Bytes " + everyByte + "\r\n20\r\n" + noise + "\r\n"}},
       0,
       "3 lists\r\nLexicophonological percentages\r\nAlpha\r\n2 Bytes\r\n"},
      {"lines of any length",
       {{"STUDY.LST", std::string(100000, 'l') + "\r\n" + std::string(300, ' ') +
                          "x\r\nalpha\r\nlong\r\nbeta\r\n"},
        {"LONG.VOC", std::string(1000, 'N') + "\r\n20\r\n" + longLine + "\r\n(" +
                         longLine.substr(0, 4000) + "\r\n"}},
       1,
       "3 lists\r\nLexicophonological percentages\r\nAlpha\r\n2 NNNNNNNN"},
      {"a count that is not a number",
       {{"STUDY.LST", "alpha\r\nbad\r\n"}, {"BAD.VOC", "Bad\r\ntwenty\r\n"}},
       106,
       ""},
      {"a vocabulary that is a folder",
       {{"STUDY.LST", "alpha\r\nbeta\r\nfolder\r\ngamma\r\n"}, {"FOLDER.VOC/x", ""}},
       1,
       "3 lists\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteFourLanguages();
    for (const auto& [name, bytes] : c.files) WriteBytes(name, bytes);
    ScriptedTerminal terminal;
    for (int k = 0; k < 2000; ++k) Type(terminal, " ");
    Type(terminal, "y");
    EXPECT_EQ(RunFenklpp(terminal, {"study"}), c.exitCode);
    const std::string matrix = Exists("STUDY.LPP") ? ReadBytes("STUDY.LPP") : "";
    EXPECT_EQ(matrix.substr(0, std::string(c.matrixStart).size()), c.matrixStart);
  }
}

// Beyond the 180 languages a study once held: 181 and 182 are compared
// whole (the cap of 10,000 is the study list's, tested there).
TEST(RunLpp, StudiesOf181And182Languages) {
  for (const int languages : {181, 182}) {
    SCOPED_TRACE(languages);
    ScratchDir scratch;
    // Words of symbols that always go together: a vocabulary against itself gives 100.
    WriteVocabulary("A.VOC", "A", 40, Joined(Repeated("ka", 20), Repeated("ti", 20)));
    WriteLines("STUDY.LST", Repeated("a", languages));
    ScriptedTerminal terminal;
    EXPECT_EQ(RunFenklpp(terminal, {"study"}), 0);
    const std::string matrix = ReadBytes("STUDY.LPP");
    EXPECT_EQ(matrix.substr(0, 11), std::to_string(languages) + " lists\r\n");
    EXPECT_NE(matrix.find(std::to_string(languages) + " A\r\n 100 100"), std::string::npos);
    EXPECT_EQ(matrix.find("   0"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("STUDY.ERR"));
  }
}

TEST(RunLpp, ATerminalOfAnySize) {
  for (TerminalFacts facts : {TerminalFacts{3, 3, 20, 0x76}, TerminalFacts{7, 1, 1, 0xCB},
                              TerminalFacts{3, 60, 80, 0x76}}) {
    SCOPED_TRACE(std::to_string(facts.rows) + " x " + std::to_string(facts.columns));
    ScratchDir scratch;
    WriteFourLanguages();
    WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
    ScriptedTerminal terminal(facts);
    EXPECT_EQ(RunFenklpp(terminal, {"study"}), 0);
    EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
    EXPECT_EQ(terminal.ShownCursor().shape, facts.cursorShape);
  }
}

namespace {

// A study of six languages whose words are written with the letters a, e,
// i, o, u, p, t, k, m, n and s.
void WriteLetterStudy() {
  std::mt19937 random(2024);
  std::vector<std::string> base = RandomItems(random, 60, 5, 11);
  for (int language = 1; language <= 6; ++language) {
    std::vector<std::string> items;
    for (const std::string& word : base) {
      std::string changed = word;
      for (char& c : changed) {
        if (random() % 3 == 0) c = "aeioupktmns"[random() % 11];
      }
      items.push_back(random() % 15 == 0 ? "*" : changed);
    }
    WriteVocabulary("L" + std::to_string(language) + ".VOC", "Language " + std::to_string(language),
                    60, items);
  }
  WriteLines("STUDY.LST", {"l1", "l2", "l3", "l4", "l5", "l6"});
}

// Every letter of the vocabulary file written with another character, the
// same one all through the file.
void Rewrite(const std::string& file, const std::map<char, std::string>& characters) {
  const std::string bytes = ReadBytes(file);
  const std::size_t itemsStart = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
  std::string rewritten = bytes.substr(0, itemsStart);
  for (std::size_t i = itemsStart; i < bytes.size(); ++i) {
    const auto found = characters.find(bytes[i]);
    rewritten += found == characters.end() ? std::string(1, bytes[i]) : found->second;
  }
  WriteBytes(file, rewritten);
}

}  // namespace

TEST(RunLpp, WritingALanguagesSymbolsWithOtherCharactersChangesNoResult) {
  ScratchDir scratch;
  WriteLetterStudy();
  ScriptedTerminal before;
  ASSERT_EQ(RunFenklpp(before, {"study"}, 1 << 24), 0);
  const std::string matrix = ReadBytes("STUDY.LPP");
  // Letters of two bytes (ä, ɸ) and three (ẽ, ṵ), letters with a combining
  // mark (ɔ̃, t̪, and n̥ on a letter of two bytes: ŋ̥), each language its own.
  Rewrite("L1.VOC", {{'a', "\xC3\xA4"}, {'e', "\xE1\xBA\xBD"}, {'o', "\xC9\x94\xCC\x83"},
                     {'u', "\xE1\xB9\xB5"}, {'t', "t\xCC\xAA"}, {'p', "\xC9\xB8"}});
  Rewrite("L2.VOC", {{'i', "\xC9\xA8"}, {'n', "\xC5\x8B\xCC\xA5"}, {'k', "k\xCC\x9A"}});
  Rewrite("L4.VOC", {{'a', "o"}, {'o', "a"}, {'s', "\xCA\x83"}, {'m', "m\xCC\xA9\xCC\x8A"}});
  ScriptedTerminal after;
  ASSERT_EQ(RunFenklpp(after, {"study"}, 1 << 24), 0);
  EXPECT_EQ(ReadBytes("STUDY.LPP"), matrix);
}

TEST(RunLpp, ASoundSymbolComposedOrDecomposedIsOneSymbol) {
  ScratchDir scratch;
  WriteLetterStudy();
  // Every a of L1 written as ä, one code point.
  Rewrite("L1.VOC", {{'a', "\xC3\xA4"}});
  ScriptedTerminal composed;
  ASSERT_EQ(RunFenklpp(composed, {"study"}, 1 << 24), 0);
  const std::string matrix = ReadBytes("STUDY.LPP");
  // Every other one written as a and U+0308, as some editors write it: the
  // same sound symbol, so the same similarities.
  const std::string bytes = ReadBytes("L1.VOC");
  std::string mixed;
  bool decompose = false;
  for (std::size_t at = bytes.find("\xC3\xA4"), from = 0;; from = at + 2, at = bytes.find("\xC3\xA4", from)) {
    mixed += bytes.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) break;
    mixed += decompose ? "a\xCC\x88" : "\xC3\xA4";
    decompose = !decompose;
  }
  ASSERT_NE(mixed, bytes);
  WriteBytes("L1.VOC", mixed);
  ScriptedTerminal mixedRun;
  ASSERT_EQ(RunFenklpp(mixedRun, {"study"}, 1 << 24), 0);
  EXPECT_EQ(ReadBytes("STUDY.LPP"), matrix);
}

TEST(RunLpp, NamesOfBothEncodingsMakeAMatrixInUtf8) {
  ScratchDir scratch;
  WriteFourLanguages();
  // Alpha in code page 437, Beta in UTF-8, the others in ASCII.
  WriteVocabulary("ALPHA.VOC", "Fran\x87" "ais", 20, Joined(Repeated("\x82", 10), Repeated("y", 10)));
  WriteVocabulary("BETA.VOC", "\xC5\x81\xC3\xB3" "d\xC5\xBA", 20,
                  Joined(Repeated("p", 10), Repeated("\xC5\x82", 10)));
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
  PairLineRecorder terminal;
  EXPECT_EQ(RunFenklpp(terminal, {"study"}), 0);
  // The progress screen shows both names as they are written.
  EXPECT_EQ(terminal.pairs.front(), "\xC5\x81\xC3\xB3" "d\xC5\xBA vs Fran\xC3\xA7" "ais");
  EXPECT_EQ(ReadBytes("STUDY.LPP"),
            "4 lists\r\nLexicophonological percentages\r\nFran\xC3\xA7" "ais\r\n"
            "2 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n 100\r\n3 Gamma\r\n   0   0\r\n4 Delta\r\n 100 100   0\r\n");
  // A study in code page 437 alone keeps it.
  WriteVocabulary("BETA.VOC", "Beta", 20, Joined(Repeated("p", 10), Repeated("q", 10)));
  ScriptedTerminal again;
  EXPECT_EQ(RunFenklpp(again, {"study"}), 0);
  EXPECT_EQ(ReadBytes("STUDY.LPP").substr(0, 51), "4 lists\r\nLexicophonological percentages\r\nFran\x87" "ais\r\n");
}

TEST(RunLpp, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
  ScratchDir scratch;
  WriteFourLanguages();
  WriteLines("STUDY.LST", {"alpha", "beta", "gamma", "delta"});
  for (const char* file : {"STUDY.LST", "ALPHA.VOC", "BETA.VOC", "GAMMA.VOC", "DELTA.VOC"}) {
    WriteBytes(file, "\xEF\xBB\xBF" + ReadBytes(file));
  }
  ScriptedTerminal terminal;
  EXPECT_EQ(RunFenklpp(terminal, {"study"}), 0);
  EXPECT_EQ(ReadBytes("STUDY.LPP"), kFourLanguagesMatrix);
  EXPECT_FALSE(Exists("STUDY.ERR"));
}
