#include "lpp/comparison_schedule.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/arithmetic.h"
#include "lpp/comparison_plan.h"
#include "lpp/comparison_workers.h"
#include "lpp/similarity.h"
#include "lpp/vocabulary_coding.h"
#include "platform/plain_text.h"

namespace {

constexpr std::string_view kBePatient = "Be patient: this might take a while...";
constexpr std::string_view kFreeMemory = "Free memory: ";
constexpr int kMemoryRow = 2;
constexpr int kMemoryColumn = 14;
constexpr int kTotalFreeWidth = 6;
constexpr int kLargestBlockWidth = 8;
constexpr std::string_view kVersus = " vs ";
constexpr std::string_view kCouldNotRead = "Could not read list ";
constexpr std::string_view kTooLittleMemory = "Too little memory: lists ";
constexpr std::string_view kTo = " to ";
constexpr std::string_view kNotCompared = " were not compared with one another";
constexpr std::string_view kKind = "Lexicophonological percentages";
constexpr std::string_view kExtension = ".LPP";
constexpr int kValueWidth = 4;

// A message of the schedule, on a line of its own below where the cursor is
// (without the screen, the console is at the start of a line).
void WriteOwnLine(TextScreen& screen, const std::string& text) {
  int row = 0;
  int column = 0;
  WhereRC(screen, row, column);
  if (screen.up && column != 1) WriteLine(screen);
  WriteLine(screen, text);
}

void Compare(SimilarityRun& run, PercentageMatrix& similarities, int i, int j, std::int32_t& done,
             std::int32_t total) {
  ShowPair(run, i, j);
  similarities.Cell(i, j) = SimilarityValue(*run.At(i).loaded, *run.At(j).loaded, run.items);
  ++done;
  ShowProgress(run, done, total);
}

// A run of comparisons of the plan, on the workers. The results are taken in
// the order of the plan; the screen shows the last pair taken and the count,
// and passes over the pairs that were done while it drew.
void CompareBatch(SimilarityRun& run, PercentageMatrix& similarities, ComparisonWorkers& workers,
                  std::vector<ScheduleStep>& batch, std::int32_t& done, std::int32_t total) {
  if (batch.empty()) return;
  std::vector<PairToCompare> pairs;
  pairs.reserve(batch.size());
  for (const ScheduleStep& step : batch) {
    pairs.push_back({&*run.At(step.i).loaded, &*run.At(step.j).loaded});
  }
  workers.Start(std::move(pairs));
  std::size_t next = 0;
  while (next < batch.size()) {
    std::size_t shown = next;
    do {
      similarities.Cell(batch[next].i, batch[next].j) = workers.Result(next);
      ++done;
      shown = next++;
    } while (next < batch.size() && workers.IsDone(next));
    DeferDrawing oneFrame(run.screen);
    ShowPair(run, batch[shown].i, batch[shown].j);
    ShowProgress(run, done, total);
  }
  batch.clear();
}

}  // namespace

ProgressGeometry GeometryOf(const TextScreen& screen) {
  ProgressGeometry geometry;
  geometry.barRow = screen.screenRows / 3;
  geometry.barWidth = screen.screenColumns * 3 / 4;
  geometry.barColumn = (screen.screenColumns - geometry.barWidth) / 2;
  geometry.pairLine = geometry.barRow + 2;
  return geometry;
}

void DrawProgressScreen(TextScreen& screen) {
  const ProgressGeometry geometry = GeometryOf(screen);
  DeferDrawing oneFrame(screen);
  SetCursorShape(screen, screen.cursorHidden);
  ClearScreen(screen);
  WriteLine(screen, kBePatient);
  WriteText(screen, kFreeMemory);
  FillBox(screen, geometry.barRow, geometry.barColumn, 1, geometry.barWidth, kKeepAttr, '-');
}

void ShowPair(SimilarityRun& run, int i, int j) {
  if (run.batch != nullptr) return;
  TextScreen& screen = run.screen;
  const ProgressGeometry geometry = GeometryOf(screen);
  DeferDrawing oneFrame(screen);
  GotoRC(screen, geometry.pairLine, geometry.barColumn);
  WriteText(screen, run.At(i).name + std::string(kVersus) + run.At(j).name);
  ClearToEndOfLine(screen);
}

void ShowProgress(SimilarityRun& run, std::int32_t done, std::int32_t total) {
  const std::int32_t percentage =
      RoundHalfAway(static_cast<double>(done) * 100.0 / static_cast<double>(total));
  if (run.batch != nullptr) {
    run.batch->Progress(percentage);
    return;
  }
  TextScreen& screen = run.screen;
  const ProgressGeometry geometry = GeometryOf(screen);
  DeferDrawing oneFrame(screen);
  // The budget is what this program may still allocate, so it stands for
  // both figures. Figures wider than their fields (memory beyond a million
  // bytes) still keep a blank between them.
  const std::string totalFree = RightAligned(run.memoryBudget, kTotalFreeWidth);
  const std::string largestBlock = std::to_string(run.memoryBudget);
  const int largestWidth = std::max(kLargestBlockWidth, static_cast<int>(largestBlock.size()) + 1);
  GotoRC(screen, kMemoryRow, kMemoryColumn);
  WriteText(screen, totalFree + RightAligned(run.memoryBudget, largestWidth));

  // done / total times the width, multiplied first so that an exact half is one.
  const std::int32_t length =
      RoundHalfAway(static_cast<double>(done) * geometry.barWidth / static_cast<double>(total));
  for (int column = geometry.barColumn; column < geometry.barColumn + length; ++column) {
    PutCell(screen, geometry.barRow, column, kKeepAttr, 'O');
  }
  WriteAt(screen, geometry.barRow, geometry.barColumn - 5, kKeepAttr,
          RightAligned(percentage, 3) + "%");
}

std::int32_t ThreadBytes(int threads) {
  return threads > 1 ? (threads - 1) * kComparisonBytes : 0;
}

bool CompareAll(SimilarityRun& run, PercentageMatrix& similarities, int threads) {
  const int languages = run.LanguageCount();
  const std::int32_t total = std::int32_t{languages} * (languages - 1) / 2;
  std::int32_t done = 0;
  // One thread compares on its own, pair after pair.
  std::optional<ComparisonWorkers> workers;
  if (threads > 1) workers.emplace(threads, run.items);
  if (workers && workers->Count() == 0) workers.reset();
  run.memoryBudget -= ThreadBytes(threads);
  std::vector<ScheduleStep> batch;
  ComparisonPlan plan(languages);
  bool everyPair = true;
  while (const std::optional<ScheduleStep> step = plan.Next()) {
    if (step->kind == StepKind::kCompare && workers) {
      batch.push_back(*step);
      continue;
    }
    if (workers) CompareBatch(run, similarities, *workers, batch, done, total);
    switch (step->kind) {
      case StepKind::kLoad:
        plan.Loaded(LoadVocabulary(run, step->i));
        break;
      case StepKind::kCompare:
        Compare(run, similarities, step->i, step->j, done, total);
        break;
      case StepKind::kUnload:
        UnloadVocabulary(run, step->i);
        break;
      case StepKind::kNotRead:
        everyPair = false;
        WriteOwnLine(run.screen, std::string(kCouldNotRead) + std::to_string(step->i));
        break;
      case StepKind::kStopped:
        everyPair = false;
        WriteOwnLine(run.screen, std::string(kTooLittleMemory) + std::to_string(step->i) +
                                     std::string(kTo) + std::to_string(step->j) +
                                     std::string(kNotCompared));
        break;
    }
  }
  if (workers) CompareBatch(run, similarities, *workers, batch, done, total);
  run.memoryBudget += ThreadBytes(threads);
  return everyPair;
}

void WriteSimilarities(SimilarityRun& run, PercentageMatrix& similarities) {
  // The names of vocabularies of both encodings make a matrix in UTF-8.
  LanguageNames names;
  for (int i = 1; i <= run.LanguageCount(); ++i) {
    names[i] = run.At(i).name;
    names.encoding = Gathered(names.encoding, run.At(i).encoding);
  }
  similarities.rows = static_cast<std::int16_t>(run.LanguageCount());
  similarities.columns = similarities.rows;
  similarities.kind = kKind;
  WriteTriangular(similarities, names, run.baseName + std::string(kExtension),
                  LayoutOfWidth(kValueWidth));
}
