#include "net/delta_score.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

// The quartets are shared out by their first language i in this many
// fixed groups (i, i + kGroups, i + 2 kGroups, ...: each group takes small
// and large i alike, so all cost about the same). Each group sums on its
// own and the groups' sums are added in group order: the scores do not
// depend on the number of threads nor on which thread took which group.
constexpr int kGroups = 64;

struct GroupSums {
  std::vector<double> ofLanguage;
  std::vector<double> deltas;
  double total = 0;
};

// The quartets i < j < k < l whose first language is i, the innermost loop
// over l running along rows of the table so that the compiler makes it a
// loop over vectors.
void SumQuartetsFrom(const SquareTable& distances, int i, GroupSums& sums) {
  const int n = distances.size;
  double* ofLanguage = sums.ofLanguage.data();
  double* deltas = sums.deltas.data();
  double total = sums.total;
  const double* rowI = &distances.cells[static_cast<std::size_t>(i) * static_cast<std::size_t>(n)];
  for (int j = i + 1; j < n; ++j) {
    const double* rowJ = &distances.cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
    double sumIJ = 0;
    for (int k = j + 1; k < n; ++k) {
      const double* rowK = &distances.cells[static_cast<std::size_t>(k) * static_cast<std::size_t>(n)];
      const double ij = rowI[j];
      const double ik = rowI[k];
      const double jk = rowJ[k];
      double sumK = 0;
#pragma omp simd reduction(+ : sumK)
      for (int l = k + 1; l < n; ++l) {
        const double a = ij + rowK[l];
        const double b = ik + rowJ[l];
        const double c = jk + rowI[l];
        const double ab = a > b ? a : b;
        const double high = ab > c ? ab : c;
        const double aB = a < b ? a : b;
        const double low = aB < c ? aB : c;
        // The middle of the three by comparisons alone (exact, and two
        // operations instead of four sums).
        const double abC = ab < c ? ab : c;
        const double middle = aB > abC ? aB : abC;
        // Where the three are equal, so are the two largest: 0 / 1.
        const double spread = high - low;
        const double delta = (high - middle) / (spread + (spread == 0 ? 1.0 : 0.0));
        deltas[l] += delta;
        sumK += delta;
      }
      ofLanguage[k] += sumK;
      sumIJ += sumK;
    }
    ofLanguage[i] += sumIJ;
    ofLanguage[j] += sumIJ;
    total += sumIJ;
  }
  sums.total = total;
}

}  // namespace

DeltaScores ComputeDeltaScores(const SquareTable& distances, int threads) {
  const int n = distances.size;
  DeltaScores scores;
  scores.ofLanguage.assign(static_cast<std::size_t>(n), 0.0);
  if (n < 4) return scores;
  const int groups = std::min(kGroups, n);
  std::vector<GroupSums> sums(static_cast<std::size_t>(groups));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int group = next++; group < groups; group = next++) {
      GroupSums& own = sums[static_cast<std::size_t>(group)];
      own.ofLanguage.assign(static_cast<std::size_t>(n), 0.0);
      own.deltas.assign(static_cast<std::size_t>(n), 0.0);
      for (int i = group; i < n; i += groups) SumQuartetsFrom(distances, i, own);
    }
  };
  {
    std::vector<std::jthread> workers;
    for (int t = 1; t < std::clamp(threads, 1, groups); ++t) workers.emplace_back(work);
    work();
  }
  std::vector<double> ofLanguage(static_cast<std::size_t>(n), 0.0);
  double total = 0;
  for (const GroupSums& group : sums) {
    for (std::size_t l = 0; l < ofLanguage.size(); ++l) ofLanguage[l] += group.ofLanguage[l] + group.deltas[l];
    total += group.total;
  }
  const double m = n;
  const double quartets = m * (m - 1) * (m - 2) * (m - 3) / 24;
  const double perLanguage = (m - 1) * (m - 2) * (m - 3) / 6;
  scores.whole = total / quartets;
  for (int l = 0; l < n; ++l) {
    scores.ofLanguage[static_cast<std::size_t>(l)] = ofLanguage[static_cast<std::size_t>(l)] / perLanguage;
  }
  return scores;
}
