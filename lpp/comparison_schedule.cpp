#include "lpp/comparison_schedule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include <fmt/format.h>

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
// The two languages compared.
constexpr std::string_view kVersus = "{} vs {}";
// The list's number.
constexpr std::string_view kCouldNotRead = "Could not read list {}";
// The first and the last list not compared.
constexpr std::string_view kTooLittleMemory =
    "Too little memory: lists {} to {} were not compared with one another";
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

// The comparisons of the plan on the workers. A block's pairs are handed to
// them as its vocabularies are loaded: a vocabulary loaded right after
// others of its block meets every one of them there, later in the plan.
// The results are taken and shown in the order of the plan: the screen shows
// the last pair taken and the count, and passes over the pairs that were done
// while it drew.
class ParallelComparisons {
 public:
  ParallelComparisons(SimilarityRun& run, PercentageMatrix& similarities, ComparisonWorkers& workers,
                      std::int32_t& done, std::int32_t total)
      : run_(run),
        similarities_(similarities),
        workers_(workers),
        done_(done),
        total_(total),
        side_(run.LanguageCount() + 1),
        handed_(static_cast<std::size_t>(side_ * side_), kNotHanded) {}

  void Loaded(int language) {
    for (int earlier : loadedInARow_) Hand(language, earlier);
    loadedInARow_.push_back(language);
  }
  void OtherStep() { loadedInARow_.clear(); }

  // A compare step of the plan; its result is shown by Finish.
  void Compare(int i, int j) {
    std::size_t& index = handed_[Pair(i, j)];
    if (index == kNotHanded) Hand(i, j);
    waiting_.push_back({i, j, index});
  }

  // Every result taken and shown, so that vocabularies may be unloaded.
  void Finish() {
    Show();
    if (taken_ != handedCount_) {
      std::fprintf(stderr, "internal error: %zu comparisons handed and not asked for\n",
                   handedCount_ - taken_);
      std::abort();
    }
  }

 private:
  static constexpr std::size_t kNotHanded = static_cast<std::size_t>(-1);
  struct Waiting {
    int i = 0;
    int j = 0;
    std::size_t index = 0;
  };

  std::size_t Pair(int i, int j) const { return static_cast<std::size_t>(i * side_ + j); }
  void Hand(int i, int j) {
    handed_[Pair(i, j)] = workers_.Add({&*run_.At(i).loaded, &*run_.At(j).loaded});
    ++handedCount_;
  }

  // Takes every result, in the order of the plan, waiting for the first one
  // not done yet, and shows the last one taken each time.
  void Show() {
    while (!waiting_.empty()) {
      Waiting shown;
      do {
        shown = waiting_.front();
        waiting_.pop_front();
        similarities_.Cell(shown.i, shown.j) = workers_.Result(shown.index);
        ++done_;
        ++taken_;
      } while (!waiting_.empty() && workers_.IsDone(waiting_.front().index));
      DeferDrawing oneFrame(run_.screen);
      ShowPair(run_, shown.i, shown.j);
      ShowProgress(run_, done_, total_);
    }
  }

  SimilarityRun& run_;
  PercentageMatrix& similarities_;
  ComparisonWorkers& workers_;
  std::int32_t& done_;
  std::int32_t total_;
  int side_;
  std::vector<std::size_t> handed_;  // the number of pair (i, j), or kNotHanded
  std::size_t handedCount_ = 0;
  std::size_t taken_ = 0;
  std::vector<int> loadedInARow_;  // the languages loaded since the plan's last other step
  std::deque<Waiting> waiting_;    // compare steps of the plan not shown yet, in its order
};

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
  WriteText(screen, fmt::format(kVersus, run.At(i).name, run.At(j).name));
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
  if (threads > 1) workers.emplace(threads, run.items, static_cast<std::size_t>(std::max(total, 0)));
  if (workers && workers->Count() == 0) workers.reset();
  std::optional<ParallelComparisons> parallel;
  if (workers) parallel.emplace(run, similarities, *workers, done, total);
  run.memoryBudget -= ThreadBytes(threads);
  ComparisonPlan plan(languages);
  bool everyPair = true;
  while (const std::optional<ScheduleStep> step = plan.Next()) {
    if (parallel && step->kind != StepKind::kLoad) parallel->OtherStep();
    if (parallel && step->kind != StepKind::kLoad && step->kind != StepKind::kCompare) {
      parallel->Finish();
    }
    switch (step->kind) {
      case StepKind::kLoad: {
        const bool loaded = LoadVocabulary(run, step->i);
        plan.Loaded(loaded);
        if (parallel) {
          if (loaded) {
            parallel->Loaded(step->i);
          } else {
            parallel->OtherStep();
          }
        }
        break;
      }
      case StepKind::kCompare:
        if (parallel) {
          parallel->Compare(step->i, step->j);
        } else {
          Compare(run, similarities, step->i, step->j, done, total);
        }
        break;
      case StepKind::kUnload:
        UnloadVocabulary(run, step->i);
        break;
      case StepKind::kNotRead:
        everyPair = false;
        WriteOwnLine(run.screen, fmt::format(kCouldNotRead, step->i));
        break;
      case StepKind::kStopped:
        everyPair = false;
        WriteOwnLine(run.screen, fmt::format(kTooLittleMemory, step->i, step->j));
        break;
    }
  }
  if (parallel) parallel->Finish();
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
  WriteTriangular(run.outputs, similarities, names, run.baseName + std::string(kExtension),
                  LayoutOfWidth(kValueWidth));
}
