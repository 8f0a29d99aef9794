/*
 * Runs CompareAll on six small generated vocabularies under tight budgets and several thread
 * counts, and checks the order of the pairs, the matrix, the final screen and the budget given
 * back. ScheduleFixture writes the study, reads it and draws the progress screen; a test then sets
 * the budget and compares, while the recording terminal keeps the pair texts. Runs with more
 * threads are held to the results of one thread. The last tests call the screen functions and
 * WriteSimilarities directly, without comparing anything.
 */
#include "lpp/comparison_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lpp/similarity.h"
#include "lpp/study_list.h"
#include "lpp/vocabulary_coding.h"
#include "lpp/lpp_fixtures.h"

namespace {

// Six languages L1 .. L6 of 30 items, all of one text size, on the progress
// screen of an 80 x 25 terminal.
struct ScheduleFixture {
  ScheduleFixture() : screen(terminal), run(outputs, screen, "STUDY") {
    // The fixed seed starts each fixture on the same random sequence, so matrices and screens of
    // separate fixtures can be compared.
    std::mt19937 random(7);
    std::vector<std::string> list;
    for (int i = 1; i <= 6; ++i) {
      WriteVocabulary("L" + std::to_string(i) + ".VOC", "L" + std::to_string(i), 30,
                      RandomItems(random, 30, 4, 5));
      list.push_back("l" + std::to_string(i));
    }
    WriteLines("STUDY.LST", list);
    // Ample while the list is read, since ReadStudyList answers false when memory runs out; a test
    // may lower it afterwards with RoomFor.
    run.memoryBudget = 1 << 30;
    EXPECT_TRUE(ReadStudyList(run));
    InitScreen(screen);
    DrawProgressScreen(screen);
    textSize = run.At(1).textSize;
  }
  // A budget with room for that many vocabularies at once.
  void RoomFor(int vocabularies) {
    // This is vocabularies + 1 shares of textSize + 256, less one byte: RoomFor(2) gives 3 *
    // (textSize + 256) - 1, the largest budget that still cannot hold a third share.
    run.memoryBudget = vocabularies * (textSize + 256) + textSize + 255;
  }

  // The order of the members matters: run is built on outputs and screen, and screen on terminal,
  // so those must be declared before it. The directory, declared first, is destroyed last.
  ScratchDir scratch;
  PairLineRecorder terminal;
  TextScreen screen;
  Outputs outputs{Outputs::Placing::kAtOnce};
  SimilarityRun run;
  PercentageMatrix similarities{0, 0, ""};
  std::int32_t textSize = 0;
};

std::vector<std::string> PairTexts(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<std::string> texts;
  for (auto [i, j] : pairs) texts.push_back("L" + std::to_string(i) + " vs L" + std::to_string(j));
  return texts;
}

// Whether every text of `shown` comes in `order`, in that order.
bool InOrder(const std::vector<std::string>& shown, const std::vector<std::string>& order) {
  auto next = order.begin();
  for (const std::string& text : shown) {
    // The search goes on from the last match: with the order 2-1, 3-1, 3-2, the texts 2-1, 3-2
    // pass, but 3-1, 2-1 fail because 2-1 already lies behind.
    next = std::find(next, order.end(), text);
    if (next == order.end()) return false;
    ++next;
  }
  return true;
}

// One comes first: it compares without workers, and OrderOfTheComparisons keeps its screen as the
// reference for the later counts.
const int kThreadCounts[] = {1, 2, 3, 8};

// The memory figures of row 2 are part of the text, so two screens are equal only if the budget
// was the same when progress was last drawn.
std::string ShownScreen(const ScriptedTerminal& terminal) {
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += terminal.ShownRow(row) + "\n";
  return rows;
}

}  // namespace

// With room for four, 1 to 3 stay loaded while 5 and then 6 take the place of 4, so the pairs of 4
// with them wait for the second block: 6 + 6 + 3 = 15 pairs. With room for two, one language stays
// while the later ones pass: 5 + 4 + 3 + 2 + 1 = 15.
TEST(CompareAll, OrderOfTheComparisons) {
  struct Case {
    const char* what;
    int room;
    std::vector<std::string> order;
  };
  // clang-format off
  const Case cases[] = {
      {"room for all: one block", 6,
       PairTexts({{2, 1}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 3}, {5, 1}, {5, 2},
                  {5, 3}, {5, 4}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}})},
      {"room for four", 4,
       PairTexts({{2, 1}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 3},   // the block 1 .. 4
                  {5, 1}, {5, 2}, {5, 3}, {6, 1}, {6, 2}, {6, 3},   // streamed
                  {5, 4}, {6, 4}, {6, 5}})},                         // the block 4 .. 6
      {"room for two", 2,
       PairTexts({{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {3, 2}, {4, 2}, {5, 2},
                  {6, 2}, {4, 3}, {5, 3}, {6, 3}, {5, 4}, {6, 4}, {6, 5}})},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string oneThread;
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
      ScheduleFixture f;
      // The tables of the further threads come off the budget: the same room.
      f.RoomFor(c.room);
      f.run.memoryBudget += ThreadBytes(threads);
      const std::int32_t budget = f.run.memoryBudget;
      CompareAll(f.run, f.similarities, threads);
      if (threads == 1) {
        EXPECT_EQ(f.terminal.pairs, c.order);
        oneThread = ShownScreen(f.terminal);
      } else {
        EXPECT_EQ(ShownScreen(f.terminal), oneThread);  // the screen ends the same
        // Pairs done while the screen drew may be passed over, never shown
        // out of order; the last one is always shown.
        EXPECT_TRUE(InOrder(f.terminal.pairs, c.order)) << ::testing::PrintToString(f.terminal.pairs);
        // InOrder accepts an empty list, and back() below needs at least one element.
        ASSERT_FALSE(f.terminal.pairs.empty());
        EXPECT_EQ(f.terminal.pairs.back(), c.order.back());
      }
      EXPECT_EQ(f.run.memoryBudget, budget);  // every vocabulary unloaded, the tables given back
      for (int i = 1; i <= 6; ++i) EXPECT_FALSE(f.run.At(i).loaded);
      // The bar is full and the percentage reads 100%.
      EXPECT_EQ(f.terminal.ShownRow(8), "    100% " + std::string(60, 'O') + std::string(11, ' '));
    }
  }
}

TEST(CompareAll, EveryScheduleAndThreadCountGivesTheSameSimilarities) {
  ScheduleFixture all;
  CompareAll(all.run, all.similarities, 1);
  // Starts at 2, because room for one vocabulary compares no pair at all.
  for (int room : {2, 3, 4, 5, 6}) {
    for (int threads : kThreadCounts) {
      SCOPED_TRACE("room " + std::to_string(room) + ", threads " + std::to_string(threads));
      ScheduleFixture f;
      f.RoomFor(room);
      f.run.memoryBudget += ThreadBytes(threads);
      CompareAll(f.run, f.similarities, threads);
      // The diagonal and the upper triangle are compared too, so a result stored in cell (j, i)
      // would be noticed.
      for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j)
          EXPECT_EQ(f.similarities.Cell(i, j), all.similarities.Cell(i, j));
      }
    }
  }
  // Six languages make 6 * 5 / 2 = 15 pairs; without this count, matrices left entirely at 0 would
  // also pass as equal.
  int filled = 0;
  for (int i = 2; i <= 6; ++i) {
    for (int j = 1; j < i; ++j) filled += all.similarities.Cell(i, j) > 0 ? 1 : 0;
  }
  EXPECT_EQ(filled, 15);
  EXPECT_EQ(all.similarities.Cell(1, 2), 0);  // only the lower triangle is filled
}

TEST(CompareAll, TheTablesOfTheThreadsComeOffTheBudget) {
  EXPECT_EQ(ThreadBytes(1), 0);
  EXPECT_EQ(ThreadBytes(3), 2 * kComparisonBytes);
  // Room for three vocabularies on one thread is room for two on three
  // threads: the screen ends as that of one thread with room for two (the
  // memory figure tells what was loaded for the last pair).
  ScheduleFixture two;
  two.RoomFor(2);
  CompareAll(two.run, two.similarities, 1);
  ScheduleFixture three;
  three.RoomFor(3);
  CompareAll(three.run, three.similarities, 1);
  // If these screens were alike, the last check could not tell room for two from room for three.
  ASSERT_NE(ShownScreen(two.terminal), ShownScreen(three.terminal));

  ScheduleFixture f;
  f.RoomFor(3);
  // RoomFor(3) less one share equals RoomFor(2); the two tables added here are what CompareAll
  // takes off for three threads, so the vocabularies get exactly the room for two.
  f.run.memoryBudget += 2 * kComparisonBytes - (f.textSize + 256);
  CompareAll(f.run, f.similarities, 3);
  EXPECT_EQ(ShownScreen(f.terminal), ShownScreen(two.terminal));
}

TEST(CompareAll, RoomForOneVocabularyComparesNothingAndEnds) {
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    ScheduleFixture f;
    f.RoomFor(1);
    f.run.memoryBudget += ThreadBytes(threads);
    const std::int32_t budget = f.run.memoryBudget;
    CompareAll(f.run, f.similarities, threads);
    EXPECT_TRUE(f.terminal.pairs.empty());
    EXPECT_EQ(f.run.memoryBudget, budget);
    // DrawProgressScreen leaves the cursor in row 2 at column 14, so WriteOwnLine ends that row
    // first and the message lands in row 3.
    EXPECT_EQ(f.terminal.ShownRow(3).substr(0, 71),
              "Too little memory: lists 1 to 6 were not compared with one another     ");
    // ShowProgress runs only after a comparison, so the bar is still dashes and no percentage
    // stands before it.
    EXPECT_EQ(f.terminal.ShownRow(8), "         " + std::string(60, '-') + std::string(11, ' '));
  }
}

TEST(ProgressScreen, Geometry) {
  struct Case {
    int rows, columns;
    ProgressGeometry expected;
  };
  // Divisions drop the remainder: 50 rows put the bar at 50 / 3 = 16 and the pair at 18; 40
  // columns give a width of 120 / 4 = 30 and a start of (40 - 30) / 2 = 5.
  const Case cases[] = {
      {25, 80, {8, 60, 10, 10}},
      {50, 80, {16, 60, 10, 18}},
      {24, 40, {8, 30, 5, 10}},
      {25, 132, {8, 60, 10, 10}},  // the screen has 80 columns however wide the terminal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    ScriptedTerminal terminal({3, c.rows, c.columns, 0x76});
    TextScreen screen(terminal);
    InitScreen(screen);
    const ProgressGeometry g = GeometryOf(screen);
    EXPECT_EQ(g.barRow, c.expected.barRow);
    EXPECT_EQ(g.barWidth, c.expected.barWidth);
    EXPECT_EQ(g.barColumn, c.expected.barColumn);
    EXPECT_EQ(g.pairLine, c.expected.pairLine);
  }
}

TEST(ProgressScreen, DrawnOnceThenThePairAndTheProgress) {
  LppRunFixture f;
  f.run.languages.resize(2);
  f.run.At(1).name = "Alpha";
  f.run.At(2).name = "Beta";
  InitScreen(f.screen);
  DrawProgressScreen(f.screen);
  EXPECT_EQ(f.terminal.ShownRow(1).substr(0, 40), "Be patient: this might take a while...  ");
  EXPECT_EQ(f.terminal.ShownRow(2).substr(0, 14), "Free memory:  ");
  EXPECT_EQ(f.terminal.ShownRow(8),
            std::string(9, ' ') + std::string(60, '-') + std::string(11, ' '));
  EXPECT_EQ(f.terminal.ShownCursor(), (Cursor{2, 14, 0x01}));  // hidden, after "Free memory: "
  EXPECT_EQ(f.terminal.Shown().At(8, 10).attribute, 0x07);     // the dashes keep the attributes

  // The longer text is drawn first, so the shorter one must clear the 13 characters left beyond
  // its end.
  f.run.At(1).name = "A much longer name";
  ShowPair(f.run, 2, 1);
  f.run.At(1).name = "Alpha";
  ShowPair(f.run, 2, 1);
  EXPECT_EQ(f.terminal.ShownRow(10), std::string(9, ' ') + "Beta vs Alpha" + std::string(58, ' '));

  struct Case {
    std::int32_t budget, done, total;
    const char* memory;  // row 2 from column 14
    const char* bar;     // row 8 from column 5
  };
  // A third of 60 cells is 20. A budget of 7 digits overflows the first field of 6, and one of 10
  // digits widens the second from 8 to 11, which keeps the blank between the figures.
  const Case cases[] = {
      {5000, 1, 3, "  5000    5000", " 33% OOOOOOOOOOOOOOOOOOOO--"},
      {123456, 1, 8, "123456  123456", " 13% OOOOOOOO--"},  // 7.5 and 12.5 round up
      {1234567, 1, 2, "1234567 1234567", " 50% OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO--"},
      {2147418000, 3, 3, "2147418000 2147418000", "100% OOOOO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    // ShowProgress only adds filled cells, so without fresh dashes the 20 cells of the first case
    // would hide the 8 of the second.
    FillBox(f.screen, 8, 10, 1, 60, kKeepAttr, '-');
    f.run.memoryBudget = c.budget;
    ShowProgress(f.run, c.done, c.total);
    const std::string memory = c.memory;
    const std::string bar = c.bar;
    EXPECT_EQ(f.terminal.ShownRow(2).substr(13, memory.size() + 1), memory + " ");
    EXPECT_EQ(f.terminal.ShownRow(8).substr(4, bar.size()), bar);
  }
}

TEST(WriteSimilarities, TheMatrixFile) {
  LppRunFixture f;
  f.run.languages.resize(3);
  f.run.At(1).name = "Latin";
  f.run.At(2).name = "Italian of the Tuscan hills, as spoken";
  f.run.At(3).name = "Spanish";
  // WriteSimilarities sets the rows, the columns and the kind from the run, so an empty size and
  // kind suffice here.
  PercentageMatrix similarities{0, 0, ""};
  similarities.Cell(2, 1) = 48;
  similarities.Cell(3, 1) = 101;
  similarities.Cell(3, 2) = 0;
  WriteSimilarities(f.run, similarities);
  // Each value is right-aligned in 4 columns, and a similarity of 0 is written as a figure, not
  // left blank.
  EXPECT_EQ(ReadBytes("STUDY.LPP"),
            "3 lists\r\nLexicophonological percentages\r\nLatin\r\n"
            "2 Italian of the Tuscan hills, as spoken\r\n  48\r\n"
            "3 Spanish\r\n 101   0\r\n");
}
