// The neighbour-joining of the tree program alone, timed in the process:
// the lexical distances of a matrix file (as FENKTREE computes them), then
// NeighbourJoin on them, several times; prints the fastest and the median.
//
//   joining_bench MATRIX.PC [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/percentage_matrix.h"
#include "tree/distances.h"
#include "tree/neighbour_joining.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: joining_bench MATRIX.PC [RUNS]\n");
    return 1;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  LanguageNames names;
  const std::optional<PercentageMatrix> observed = ReadTriangular(argv[1], names);
  if (!observed || observed->rows < 3) {
    std::fprintf(stderr, "%s: not a matrix of 3 to %d languages\n", argv[1], kMatrixSize);
    return 1;
  }
  const PercentageMatrix distances = LexicalDistances(*observed);
  std::vector<double> seconds;
  int exactSteps = 0;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    const JoinedTree tree = NeighbourJoin(distances);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    exactSteps = tree.exactSteps;
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%.3f %.3f %d\n", seconds.front(), seconds[seconds.size() / 2], exactSteps);
  return 0;
}
