/*
 * Inserts, deletes and restores a language by shifting names and cells in place. The values that
 * count lie below the diagonal, so a language's values are its row up to the diagonal, then its
 * column below it.
 */
#include "editor/language_edits.h"

#include <algorithm>

#include "common/arithmetic.h"

void InsertLanguage(EditedMatrix& edited, int p) {
  const int n = Languages(edited) + 1;
  PercentageMatrix& matrix = edited.matrix;
  // The table grows by an eighth at a time: a run of insertions into a
  // large matrix copies it now and then, not at every one.
  if (static_cast<std::size_t>(n) > matrix.Room()) {
    matrix.MakeRoom(std::min(kMaxLanguages, n + n / 8));
  }
  matrix.rows = CheckedInt16(n);
  matrix.columns = matrix.rows;
  for (int i = n; i > p; --i) edited.names[i] = edited.names[i - 1];
  edited.names[p] = kUnnamed;
  // From the last row upward, so that each row is copied before it is overwritten. With p == n
  // nothing moves: the language is appended.
  for (int i = n; i > p; --i) {
    for (int j = 1; j < p; ++j) matrix.Cell(i, j) = matrix.Cell(i - 1, j);
    for (int j = n; j > p; --j) matrix.Cell(i, j) = matrix.Cell(i - 1, j - 1);
  }
  for (int k = 1; k <= n; ++k) {
    matrix.Cell(p, k) = 0;
    matrix.Cell(k, p) = 0;
  }
}

void KeepDeleted(EditedMatrix& edited, int d) {
  const int n = Languages(edited);
  edited.deletedIndex = CheckedInt16(d);
  edited.deletedName = edited.names[d];
  for (int k = 1; k < d; ++k) {
    edited.deletedValues.at(static_cast<std::size_t>(k)) = edited.matrix.Cell(d, k);
  }
  // Slots are numbered by the languages that remain, so the values fit any later position. With n
  // = 5 and d = 3, slots 1 and 2 come from row 3, slots 3 and 4 from rows 4 and 5.
  for (int k = d + 1; k <= n; ++k) {
    edited.deletedValues.at(static_cast<std::size_t>(k - 1)) = edited.matrix.Cell(k, d);
  }
}

void DeleteLanguage(EditedMatrix& edited, int d) {
  KeepDeleted(edited, d);
  const int n = Languages(edited) - 1;
  PercentageMatrix& matrix = edited.matrix;
  matrix.rows = CheckedInt16(n);
  matrix.columns = matrix.rows;
  for (int i = d; i <= n; ++i) edited.names[i] = edited.names[i + 1];
  // Ascending, since each row takes its values from the one below; the last pass reads the old
  // last row, n + 1.
  for (int i = d; i <= n; ++i) {
    for (int j = 1; j < d; ++j) matrix.Cell(i, j) = matrix.Cell(i + 1, j);
    for (int j = d; j <= n; ++j) matrix.Cell(i, j) = matrix.Cell(i + 1, j + 1);
  }
}

void RestoreDeleted(EditedMatrix& edited, int p) {
  const int n = Languages(edited);
  edited.names[p] = edited.deletedName;
  for (int k = 1; k < p; ++k) {
    edited.matrix.Cell(p, k) = edited.deletedValues.at(static_cast<std::size_t>(k));
  }
  for (int k = p + 1; k <= n; ++k) {
    edited.matrix.Cell(k, p) = edited.deletedValues.at(static_cast<std::size_t>(k - 1));
  }
}
