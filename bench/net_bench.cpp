// The network's core at a given size, without files: NeighborNet's order,
// the split weights and the delta scores of a family grown as a tree with
// noise on every distance (so that many splits compete), timed apart.
//
//   net_bench N [N ...]        prints one line per size (and a second
//                              where the weights' threads were used)
//   net_bench --matrix N FILE  writes the family's percentages,
//                              100 e^(-d/1000), as a matrix file
//   net_bench --on-order FILE LANGUAGE...
//                              the weights of the circular splits of the
//                              given order (languages from 1) for the square
//                              table of distances in FILE: one line per kept
//                              split, its weight and its side without 1
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/circular_order.h"
#include "common/percentage_matrix.h"
#include "common/arithmetic.h"
#include "platform/output_file.h"
#include "net/delta_score.h"
#include "net/neighbor_net.h"
#include "net/split_weights.h"

namespace {

std::uint64_t state = 12345;
double Uniform() {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<double>(state >> 11) / 9007199254740992.0;
}

// Languages [first, last) split in two, neither under a third, each half
// at a lower height; two languages are twice their clade's height apart.
void Grow(SquareTable& d, int first, int last, double height) {
  const int size = last - first;
  if (size < 2) return;
  const int least = std::max(1, size / 3);
  const int middle = first + least + static_cast<int>(Uniform() * (size - 2 * least + 1));
  for (int i = middle; i < last; ++i) {
    for (int j = first; j < middle; ++j) d(i, j) = d(j, i) = 2 * height;
  }
  Grow(d, first, middle, height * (0.45 + Uniform() * 0.3));
  Grow(d, middle, last, height * (0.45 + Uniform() * 0.3));
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

SquareTable Family(int n) {
  SquareTable d(n);
  Grow(d, 0, n, 900);
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) d(i, j) = d(j, i) = std::round(d(i, j) * (0.9 + 0.2 * Uniform()));
  }
  return d;
}

int WriteMatrix(int n, const std::string& file) {
  const SquareTable d = Family(n);
  PercentageMatrix matrix(CheckedInt16(n), CheckedInt16(n), "% (cognates per hundred)");
  LanguageNames names;
  for (int i = 1; i <= n; ++i) {
    names[i] = "LANGUAGE" + std::to_string(i);
    for (int j = 1; j <= n; ++j) {
      matrix.Cell(i, j) = CheckedInt16(RoundHalfAway(100 * std::exp(-d(i - 1, j - 1) / 1000)));
    }
  }
  Outputs outputs;
  WriteTriangular(outputs, matrix, names, file);
  outputs.Commit();
  return 0;
}

int OnOrder(int argc, char** argv) {
  std::ifstream in(argv[2]);
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream values(line);
    rows.emplace_back();
    for (double v; values >> v;) rows.back().push_back(v);
  }
  const int n = static_cast<int>(rows.size());
  SquareTable d(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) d(i, j) = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  std::vector<int> order;
  for (int a = 3; a < argc; ++a) order.push_back(std::atoi(argv[a]) - 1);
  const Network network = NeighborNetOnOrder(d, order);
  for (const NetworkSplit& split : network.splits) {
    std::vector<bool> inSide(static_cast<std::size_t>(n), false);
    for (int l : split.side) inSide[static_cast<std::size_t>(l)] = true;
    std::printf("%.9f", split.weight);
    for (int l = 0; l < n; ++l) {
      if (inSide[static_cast<std::size_t>(l)] != inSide[0]) std::printf(" %d", l + 1);
    }
    std::printf("\n");
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--on-order") return OnOrder(argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--matrix") return WriteMatrix(std::atoi(argv[2]), argv[3]);
  for (int a = 1; a < argc; ++a) {
    const int n = std::atoi(argv[a]);
    const SquareTable d = Family(n);
    std::vector<int> order;
    FittedSplits fitted;
    DeltaScores delta;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const double orderTime = Seconds([&] { order = CircularOrder(d); });
    const SquareTable byPosition = ByPosition(d, order);
    const double weightTime = Seconds([&] { fitted = FitSplitWeights(byPosition, threads); });
    const double deltaTime = Seconds([&] { delta = ComputeDeltaScores(d, threads); });
    int kept = 0;
    for (double w : fitted.weights) kept += w > 0 ? 1 : 0;
    std::printf("%5d languages: order %.3f s, weights %.3f s (%d splits, fit %.2f %%, optimality %.1e)",
                n, orderTime, weightTime, kept, fitted.fitPercent,
                OptimalityViolation(byPosition, fitted.weights));
    std::printf(", delta %.3f s on %d threads; the core %.3f s\n", deltaTime, threads,
                orderTime + weightTime + deltaTime);
    // The threads share the weights' work only where the factor is large
    // (from a thousand splits): a check too slow for the tests' build.
    if (threads > 1 && kept > 1024) {
      const FittedSplits alone = FitSplitWeights(byPosition, 1);
      const bool same = alone.weights == fitted.weights && alone.fitPercent == fitted.fitPercent;
      std::printf("%5d languages: the weights on 1 thread %s\n", n, same ? "the same, bit for bit" : "DIFFER");
      if (!same) return 1;
    }
  }
  return 0;
}
