/*
 * Reads a run's working files back into matrices; a read that yields no matrix ends the program,
 * so callers get no failure to handle.
 */
#include "tree/tree_run.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

PercentageMatrix Held(std::optional<PercentageMatrix> matrix, const std::string& fileName) {
  if (!matrix) {
    std::fprintf(stderr, "internal error: %s no longer holds the languages of the run\n",
                 fileName.c_str());
    std::abort();
  }
  // Reached only with a matrix present; moving empties just this function's own by-value
  // parameter.
  return std::move(*matrix);
}

}  // namespace

PercentageMatrix ReadBackTriangular(TreeRun& run, std::string_view extension) {
  const std::string fileName = run.File(extension);
  return Held(ReadTriangular(fileName, run.names), fileName);
}

PercentageMatrix ReadBackSquare(const TreeRun& run, std::string_view extension) {
  const std::string fileName = run.File(extension);
  return Held(ReadSquare(fileName), fileName);
}
