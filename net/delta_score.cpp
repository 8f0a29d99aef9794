#include "net/delta_score.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

DeltaScores ComputeDeltaScores(const SquareTable& distances) {
  const int n = distances.size;
  DeltaScores scores;
  scores.ofLanguage.assign(static_cast<std::size_t>(n), 0.0);
  if (n < 4) return scores;
  // The quartets i < j < k < l, the innermost loop over l running along
  // rows of the table so that the compiler makes it a loop over vectors.
  std::vector<double> ofLanguage(static_cast<std::size_t>(n), 0.0);
  std::vector<double> deltas(static_cast<std::size_t>(n), 0.0);
  double total = 0;
  for (int i = 0; i < n; ++i) {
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
          const double middle = a + b + c - high - low;
          // Where the three are equal, so are the two largest: 0 / 1.
          const double spread = high - low;
          const double delta = (high - middle) / (spread + (spread == 0 ? 1.0 : 0.0));
          deltas[static_cast<std::size_t>(l)] += delta;
          sumK += delta;
        }
        ofLanguage[static_cast<std::size_t>(k)] += sumK;
        sumIJ += sumK;
      }
      ofLanguage[static_cast<std::size_t>(i)] += sumIJ;
      ofLanguage[static_cast<std::size_t>(j)] += sumIJ;
      total += sumIJ;
    }
  }
  for (int l = 0; l < n; ++l) ofLanguage[static_cast<std::size_t>(l)] += deltas[static_cast<std::size_t>(l)];
  const double m = n;
  const double quartets = m * (m - 1) * (m - 2) * (m - 3) / 24;
  const double perLanguage = (m - 1) * (m - 2) * (m - 3) / 6;
  scores.whole = total / quartets;
  for (int l = 0; l < n; ++l) {
    scores.ofLanguage[static_cast<std::size_t>(l)] = ofLanguage[static_cast<std::size_t>(l)] / perLanguage;
  }
  return scores;
}
