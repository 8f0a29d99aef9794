// Comparing every pair of the languages of a study, when memory may hold only
// some of the loaded vocabularies at once: the runner that carries out the
// comparison plan (lpp/comparison_plan.h) on the vocabularies of a run; the
// progress screen that shows it; the similarity matrix that collects the
// results and its file.
//
// Similarity file (base name + ".LPP"): the triangular percentage matrix file
// of kind "Lexicophonological percentages", width 4, the vocabularies' name
// lines written whole:
//   3 lists
//   Lexicophonological percentages
//   Latin
//   2 Italian
//     48
//   3 Spanish
//     41  55
#pragma once

#include <cstdint>

#include "common/percentage_matrix.h"
#include "lpp/similarity_run.h"

// Bytes of the similarity matrix of `languages` languages, taken off the
// budget when it is allocated: cells of 16 bits, 180 x 180 of them up to 180
// languages (the table a small study always had), languages x languages
// beyond; at 10,000 languages 200,000,000 bytes, within 32 bits.
constexpr std::int32_t SimilarityMatrixBytes(int languages) {
  const std::int32_t side = languages > 180 ? languages : 180;
  return side * side * 2;
}
static_assert(SimilarityMatrixBytes(kMaxLanguages) == 200'000'000);

// Where the progress screen puts things, from the screen's size.
struct ProgressGeometry {
  int barRow = 8;      // rows div 3
  int barWidth = 60;   // (columns x 3) div 4
  int barColumn = 10;  // (columns - bar width) div 2
  int pairLine = 10;   // bar row + 2
};

ProgressGeometry GeometryOf(const TextScreen& screen);

// Hides the cursor, clears the screen, writes "Be patient: this might take a
// while..." and "Free memory: " (the cursor left after it), and the bar as a
// row of dashes that keep the screen's attributes.
void DrawProgressScreen(TextScreen& screen);

// The names of languages i and j on the pair line, from the bar column; the
// rest of the line cleared. Nothing without the screen.
void ShowPair(SimilarityRun& run, int i, int j);

// The memory figures after "Free memory: " (the budget, which stands for both
// the total free memory and the largest free block), the bar filled to done
// of total, and the percentage before it. Without the screen, the
// percentage alone, on the batch log.
void ShowProgress(SimilarityRun& run, std::int32_t done, std::int32_t total);

// Carries out the comparison plan and fills cell (i, j), i > j, of the
// matrix with 100 times the similarity of languages i and j, rounded; the
// pair line and the bar follow the comparisons. A streamed vocabulary that
// cannot be loaded is told on the screen ("Could not read list k") and its
// cells stay 0. When the budget admits only one vocabulary at a time the
// schedule cannot go on: the languages not compared are told, and their
// cells stay 0. Answers whether every pair was compared.
//
// With one thread the pairs are compared one after another and the screen
// shows every one. With more, that many threads compare the pairs at once,
// those of a block already while its vocabularies are being loaded, and the
// screen shows them in the order of the plan, passing over those that were
// done while it drew; it always ends on the last pair and the true count.
// The tables of the threads beyond the first are taken off the budget while
// the comparisons run (the first stands where the program's own table always
// was), so the matrix, the files and the console lines are those of one
// thread with that much less memory: with room for every vocabulary, the
// same.
bool CompareAll(SimilarityRun& run, PercentageMatrix& similarities, int threads);

// Bytes that CompareAll takes off the budget for that many threads.
std::int32_t ThreadBytes(int threads);

// Writes base name + ".LPP" from the matrix and the languages' names.
void WriteSimilarities(SimilarityRun& run, PercentageMatrix& similarities);
