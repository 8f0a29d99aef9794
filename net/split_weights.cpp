#include "net/split_weights.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <thread>

namespace {

std::size_t At(std::int64_t index) { return static_cast<std::size_t>(index); }

// How many splits join the set in one round: an eighth of its size, so
// that a set grows in few rounds (each round costs a gradient, O(n^2)) while
// few of the splits that join leave again.
std::size_t JoiningCount(std::size_t passive) { return std::max<std::size_t>(1, passive / 8); }

// The new columns whose forward substitutions go together: eight columns
// of a few thousand rows stay in the nearer caches while the factor streams
// past.
constexpr std::size_t kAddedTogether = 8;
// The columns of the factor that a back substitution takes together.
constexpr std::size_t kSolvedTogether = 8;
// The columns that a removal turns together.
constexpr std::size_t kRotatedTogether = 16;
// The factor's size from which the new columns are shared among threads.
constexpr std::size_t kSharedFactor = 1024;

// A join below this share of the largest entry of A^T d counts as none.
constexpr double kGradientTolerance = 1e-10;
// Weights below this share of the largest distance are rounding left over
// where the fit is exact (the distances of a tree, say): they go, and the
// others are solved again without them.
constexpr double kNegligibleWeight = 1e-10;

// The sum of a[k] b[k], k < count, in four running sums (a sum in one
// waits on every addition before it, and the factor's solves are mostly
// these).
double Dot(const double* a, const double* b, std::size_t count) {
  double sums[4] = {0, 0, 0, 0};
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    sums[0] += a[k] * b[k];
    sums[1] += a[k + 1] * b[k + 1];
    sums[2] += a[k + 2] * b[k + 2];
    sums[3] += a[k + 3] * b[k + 3];
  }
  for (; k < count; ++k) sums[0] += a[k] * b[k];
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// Two doubles side by side, which the compiler keeps in one vector
// register where the machine has them: each lane is the plain arithmetic of
// doubles, so the sums are the same on every machine.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

Pair PairAt(const double* values) {
  Pair pair;
  std::memcpy(&pair, values, sizeof pair);
  return pair;
}

// Dot of a with each of b0 .. b3 at once (a read once for the four), each
// summed exactly as Dot sums it: its running sums 0, 1 are the lanes of one
// pair, 2, 3 those of another.
void FourDots(const double* a, const double* const b[4], std::size_t count, double* dots) {
  Pair low[4] = {};
  Pair high[4] = {};
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const Pair aLow = PairAt(a + k);
    const Pair aHigh = PairAt(a + k + 2);
    for (std::size_t d = 0; d < 4; ++d) {
      low[d] += aLow * PairAt(b[d] + k);
      high[d] += aHigh * PairAt(b[d] + k + 2);
    }
  }
  for (std::size_t d = 0; d < 4; ++d) {
    double first = low[d][0];
    for (std::size_t rest = k; rest < count; ++rest) first += a[rest] * b[d][rest];
    dots[d] = (first + low[d][1]) + (high[d][0] + high[d][1]);
  }
}

// Turns (x, y) by the plane rotation of that cosine and sine.
void Rotate(double cosine, double sine, double& x, double& y) {
  const double turnedX = cosine * x + sine * y;
  const double turnedY = -sine * x + cosine * y;
  x = turnedX;
  y = turnedY;
}

// The Cholesky factor R of the passive splits' block of A^T A (R^T R),
// upper triangular, kept by columns: column c holds R(0..c, c).
class PassiveFactor {
 public:
  explicit PassiveFactor(int n) : n_(n) {}

  const std::vector<std::int64_t>& Splits() const { return splits_; }
  std::size_t Size() const { return splits_.size(); }

  // Adds the splits in turn as the last columns, each with its entry of A^T
  // d (across, by split); a split whose column is (numerically) a
  // combination of the others is left out. Answers, for each, whether it
  // was added. The forward substitutions of the new columns against the
  // factor as it stands are the bulk of the work: they go a few splits at a
  // time, which read the factor once between them, on the threads. Each
  // entry is the same sum, in the same order, as one split at a time makes.
  std::vector<char> AddAll(const std::vector<std::int64_t>& splits, const std::vector<double>& across, int threads) {
    const std::size_t standing = splits_.size();
    std::vector<CircularSplit> shapes;
    for (std::int64_t split : splits) shapes.push_back(SplitAt(n_, split));
    std::vector<std::vector<double>> columns(splits.size(), std::vector<double>(standing, 0.0));
    const std::size_t groups = (splits.size() + kAddedTogether - 1) / kAddedTogether;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t group = next++; group < groups; group = next++) {
        const std::size_t begin = group * kAddedTogether;
        const std::size_t end = std::min(begin + kAddedTogether, splits.size());
        // R^T r = (A^T A)(passive, split), by forward substitution.
        for (std::size_t i = 0; i < standing; ++i) SubstituteRow(i, &shapes[begin], &columns[begin], end - begin);
      }
    };
    {
      // Threads pay where the factor is large; a small one is quicker alone.
      const bool shared = standing >= kSharedFactor;
      std::vector<std::jthread> workers;
      for (int t = 1; shared && t < std::min<int>(threads, static_cast<int>(groups)); ++t) workers.emplace_back(work);
      work();
    }
    std::vector<char> added(splits.size(), 0);
    // Each column added is a row of the substitutions of those after it.
    for (std::size_t t = 0; t < splits.size(); ++t) {
      if (!Append(splits[t], shapes[t], std::move(columns[t]), across[At(splits[t])])) continue;
      added[t] = 1;
      const std::size_t row = splits_.size() - 1;
      for (std::size_t u = t + 1; u < splits.size(); ++u) columns[u].push_back(0.0);
      SubstituteRow(row, &shapes[t + 1], &columns[t + 1], splits.size() - t - 1);
    }
    return added;
  }

  // Removes column j: the columns after it lose a row of their upper
  // triangle, which plane rotations of the rows restore.
  void Remove(std::size_t j) {
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(j));
    splits_.erase(splits_.begin() + static_cast<std::ptrdiff_t>(j));
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(j));
    // Column c (c >= j) now has entries down to row c + 1; the rotation of
    // rows (c, c + 1) that clears the entry below its diagonal turns the
    // same rows of every column after it too. Each column takes the
    // rotations before its own in their order (the same arithmetic as
    // rotation by rotation), a few columns together: each of them is read
    // once, and the columns' rotations are independent of one another.
    std::vector<double> cosines;
    std::vector<double> sines;
    for (std::size_t begin = j; begin < columns_.size(); begin += kRotatedTogether) {
      const std::size_t end = std::min(begin + kRotatedTogether, columns_.size());
      if (end - begin == kRotatedTogether) {
        RotateBlock(begin, j, cosines.data(), sines.data());
      } else {
        for (std::size_t earlier = j; earlier < begin; ++earlier) {
          for (std::size_t c = begin; c < end; ++c) {
            Rotate(cosines[earlier - j], sines[earlier - j], columns_[c][earlier], columns_[c][earlier + 1]);
          }
        }
      }
      for (std::size_t c = begin; c < end; ++c) {
        std::vector<double>& column = columns_[c];
        for (std::size_t earlier = begin; earlier < c; ++earlier) {
          Rotate(cosines[earlier - j], sines[earlier - j], column[earlier], column[earlier + 1]);
        }
        const double a = column[c];
        const double b = column[c + 1];
        const double r = std::hypot(a, b);
        cosines.push_back(a / r);
        sines.push_back(b / r);
        column.pop_back();
        column[c] = r;
      }
    }
    for (std::size_t c = j; c < columns_.size(); ++c) Rotate(cosines[c - j], sines[c - j], y_[c], y_[c + 1]);
    y_.pop_back();
  }

  // The least-squares weights of the passive splits alone: R z = y.
  std::vector<double> Weights() const { return Backward(y_); }

  // Solves (A^T A)(passive, passive) z = b: R^T y = b, then R z = y.
  std::vector<double> Solve(const std::vector<double>& b) const {
    std::vector<double> y(b);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = (y[i] - Dot(columns_[i].data(), y.data(), i)) / columns_[i][i];
    return Backward(std::move(y));
  }

  // (A^T A)(passive, passive) z, from the exact entries.
  std::vector<double> Times(const std::vector<double>& z) const {
    const std::size_t m = splits_.size();
    std::vector<double> product(m, 0.0);
    for (std::size_t i = 0; i < m; ++i) {
      double sum = 0;
      for (std::size_t k = 0; k < m; ++k) sum += PairsSeparatedByBoth(n_, shapes_[i], shapes_[k]) * z[k];
      product[i] = sum;
    }
    return product;
  }

 private:
  // Row i of the new column of `added`, its rows before i solved.
  double Substituted(std::size_t i, CircularSplit added, const std::vector<double>& column) const {
    double value = PairsSeparatedByBoth(n_, shapes_[i], added);
    value -= Dot(columns_[i].data(), column.data(), i);
    return value / columns_[i][i];
  }

  // Row i of the new columns (each solved above row i), as Substituted
  // makes it, four columns at a time: column i of R is read once for four.
  void SubstituteRow(std::size_t i, const CircularSplit* shapes, std::vector<double>* columns,
                     std::size_t count) const {
    const double* factorColumn = columns_[i].data();
    std::size_t t = 0;
    for (; t + 4 <= count; t += 4) {
      const double* const solved[4] = {columns[t].data(), columns[t + 1].data(), columns[t + 2].data(),
                                       columns[t + 3].data()};
      double dots[4];
      FourDots(factorColumn, solved, i, dots);
      for (std::size_t u = 0; u < 4; ++u) {
        double value = PairsSeparatedByBoth(n_, shapes_[i], shapes[t + u]);
        value -= dots[u];
        columns[t + u][i] = value / factorColumn[i];
      }
    }
    for (; t < count; ++t) columns[t][i] = Substituted(i, shapes[t], columns[t]);
  }

  // The new column of `added`, solved against the whole factor, goes last;
  // false, leaving the factor as it was, when it is a combination of the
  // others.
  bool Append(std::int64_t split, CircularSplit added, std::vector<double> column, double across) {
    const std::size_t m = splits_.size();
    column.resize(m + 1, 0.0);
    const double diagonal = PairsSeparatedByBoth(n_, added, added);
    double rest = diagonal;
    rest -= Dot(column.data(), column.data(), m);
    if (rest <= diagonal * 1e-12) return false;
    column[m] = std::sqrt(rest);
    double value = across;
    value -= Dot(column.data(), y_.data(), m);
    y_.push_back(value / column[m]);
    columns_.push_back(std::move(column));
    splits_.push_back(split);
    shapes_.push_back(added);
    return true;
  }

  // The rotations of rows (j, j + 1) .. (begin - 1, begin) on the columns
  // begin .. begin + kRotatedTogether - 1, in that order: the entry that
  // one rotation leaves in the lower row is the upper of the next, and it
  // goes on in a register rather than through the column. Two columns turn
  // side by side in a pair.
  void RotateBlock(std::size_t begin, std::size_t j, const double* cosines, const double* sines) {
    static_assert(kRotatedTogether % 2 == 0);
    constexpr std::size_t kPairs = kRotatedTogether / 2;
    double* left[kPairs];
    double* right[kPairs];
    Pair carried[kPairs];
    for (std::size_t t = 0; t < kPairs; ++t) {
      left[t] = columns_[begin + 2 * t].data();
      right[t] = columns_[begin + 2 * t + 1].data();
      carried[t] = Pair{left[t][j], right[t][j]};
    }
    for (std::size_t earlier = j; earlier < begin; ++earlier) {
      const double cosine = cosines[earlier - j];
      const double sine = sines[earlier - j];
      for (std::size_t t = 0; t < kPairs; ++t) {
        const Pair x = carried[t];
        const Pair y = {left[t][earlier + 1], right[t][earlier + 1]};
        const Pair turned = cosine * x + sine * y;
        left[t][earlier] = turned[0];
        right[t][earlier] = turned[1];
        carried[t] = -sine * x + cosine * y;
      }
    }
    for (std::size_t t = 0; t < kPairs; ++t) {
      left[t][begin] = carried[t][0];
      right[t][begin] = carried[t][1];
    }
  }

  // R z = y, by back substitution: z(i) = y(i) / R(i, i), then
  // R(k, i) z(i) comes off every z(k) above it, i from the last up. The
  // columns go a few at a time: their rows within the block first, then each
  // z(k) above it takes the block's terms in turn (the same subtractions, in
  // the same order, as column by column) while it stays in a register, so
  // that z is read and written once per block instead of once per column.
  std::vector<double> Backward(std::vector<double> z) const {
    double* values = z.data();
    std::size_t end = z.size();
    while (end > 0) {
      const std::size_t begin = end >= kSolvedTogether ? end - kSolvedTogether : 0;
      for (std::size_t i = end; i-- > begin;) {
        const double* column = columns_[i].data();
        const double value = values[i] / column[i];
        values[i] = value;
        for (std::size_t k = begin; k < i; ++k) values[k] -= column[k] * value;
      }
      // Only the first block (begin 0) can be short, and it has no rows above.
      if (begin > 0) SubtractBlock(begin, values);
      end = begin;
    }
    return z;
  }

  // z(k) -= R(k, i) z(i) for k < begin, i from begin + kSolvedTogether - 1
  // down to begin.
  void SubtractBlock(std::size_t begin, double* values) const {
    const double* column[kSolvedTogether];
    double value[kSolvedTogether];
    for (std::size_t t = 0; t < kSolvedTogether; ++t) {
      column[t] = columns_[begin + t].data();
      value[t] = values[begin + t];
    }
    for (std::size_t k = 0; k < begin; ++k) {
      double sum = values[k];
      for (std::size_t t = kSolvedTogether; t-- > 0;) sum -= column[t][k] * value[t];
      values[k] = sum;
    }
  }

  int n_;
  std::vector<std::int64_t> splits_;
  std::vector<CircularSplit> shapes_;
  std::vector<std::vector<double>> columns_;
  std::vector<double> y_;  // R^-T of the passive splits' entries of A^T d
};

// The least-squares weights of the passive splits alone, refined once
// against the exact entries of A^T A.
std::vector<double> RefinedWeights(const PassiveFactor& factor, const std::vector<double>& across) {
  std::vector<double> b;
  for (std::int64_t split : factor.Splits()) b.push_back(across[At(split)]);
  std::vector<double> z = factor.Weights();
  const std::vector<double> product = factor.Times(z);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] -= product[i];
  const std::vector<double> correction = factor.Solve(b);
  for (std::size_t i = 0; i < z.size(); ++i) z[i] += correction[i];
  return z;
}

// A^T (A w - d): the gradient of half the sum of squares, in storage kept
// from round to round.
struct Gradient {
  explicit Gradient(int n) : n(n), both(n), distances(n) {}
  const std::vector<double>& Of(const std::vector<double>& weights, const std::vector<double>& across) {
    DistancesOfWeights(n, weights, both, distances);
    SumsAcrossSplits(distances, within, values);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] -= across[k];
    return values;
  }
  int n;
  SquareTable both;
  SquareTable distances;
  std::vector<double> within;
  std::vector<double> values;
};

double LargestMagnitude(const std::vector<double>& values) {
  double largest = 0;
  for (double v : values) largest = std::max(largest, std::abs(v));
  return largest;
}

}  // namespace

FittedSplits FitSplitWeights(const SquareTable& byPosition, int threads) {
  const int n = byPosition.size;
  const std::int64_t count = CircularSplitCount(n);
  const std::vector<double> across = SumsAcrossSplits(byPosition);
  const double tolerance = kGradientTolerance * std::max(1.0, LargestMagnitude(across));

  FittedSplits fitted;
  std::vector<double>& w = fitted.weights;
  w.assign(At(count), 0.0);
  std::vector<char> passive(At(count), 0);
  // A split whose column the factor refused, or that left the set at once
  // after joining it, is not offered again until the weights move.
  std::vector<char> barred(At(count), 0);
  PassiveFactor factor(n);
  Gradient gradients(n);
  const std::vector<double>* gradientValues = &gradients.Of(w, across);
  // Each round lowers the sum of squares; the bound only stops a loop that
  // rounding could make.
  const std::int64_t rounds = 10 * count + 100;
  for (std::int64_t round = 0; round < rounds; ++round) {
    // The splits whose weight would lower the sum of squares the most join
    // together, a share of the set's size at a time (one at a time would
    // do; each round costs a gradient, and most of them stay).
    const std::vector<double>& gradient = *gradientValues;
    std::vector<std::int64_t> candidates;
    for (std::int64_t k = 0; k < count; ++k) {
      if (!passive[At(k)] && !barred[At(k)] && gradient[At(k)] < -tolerance) candidates.push_back(k);
    }
    if (candidates.empty()) break;
    const std::size_t joiningCount = std::min(candidates.size(), JoiningCount(factor.Size()));
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(joiningCount),
                      candidates.end(), [&](std::int64_t a, std::int64_t b) {
                        return gradient[At(a)] < gradient[At(b)] || (gradient[At(a)] == gradient[At(b)] && a < b);
                      });
    candidates.resize(joiningCount);
    std::vector<std::int64_t> joined;
    const std::vector<char> added = factor.AddAll(candidates, across, threads);
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      const std::int64_t k = candidates[c];
      if (added[c]) {
        passive[At(k)] = 1;
        joined.push_back(k);
      } else {
        barred[At(k)] = 1;
      }
    }
    if (joined.empty()) continue;
    bool moved = false;
    while (true) {
      const std::vector<double> z = factor.Weights();
      const std::vector<std::int64_t>& splits = factor.Splits();
      bool feasible = true;
      for (double v : z) feasible = feasible && v > 0;
      if (feasible) {
        for (std::size_t i = 0; i < splits.size(); ++i) w[At(splits[i])] = z[i];
        moved = true;
        break;
      }
      // Step from w towards z as far as the weights stay non-negative; the
      // weights that reach 0 leave the set (the first of them certainly).
      double step = 1;
      std::size_t blocking = 0;
      for (std::size_t i = 0; i < splits.size(); ++i) {
        if (z[i] > 0) continue;
        // A weight at 0 (one that has just joined) can take no step
        // towards a z of its own at or below 0.
        const double now = w[At(splits[i])];
        const double ratio = now > 0 ? now / (now - z[i]) : 0.0;
        if (ratio < step) {
          step = ratio;
          blocking = i;
        }
      }
      if (step > 0) moved = true;
      std::vector<std::size_t> leaving{blocking};
      for (std::size_t i = 0; i < splits.size(); ++i) {
        double& weight = w[At(splits[i])];
        weight += step * (z[i] - weight);
        // A split that has just joined stands at 0 too: it stays while its
        // weight is on its way up.
        if (i != blocking && weight <= 0 && z[i] <= 0) leaving.push_back(i);
      }
      std::sort(leaving.begin(), leaving.end());
      for (std::size_t i = leaving.size(); i-- > 0;) {
        const std::int64_t split = splits[leaving[i]];
        w[At(split)] = 0;
        passive[At(split)] = 0;
        if (!moved && std::find(joined.begin(), joined.end(), split) != joined.end()) barred[At(split)] = 1;
        factor.Remove(leaving[i]);
      }
      if (factor.Size() == 0) break;
    }
    if (moved) std::fill(barred.begin(), barred.end(), 0);
    gradientValues = &gradients.Of(w, across);
  }

  double largest = 0;
  for (double d : byPosition.cells) largest = std::max(largest, d);
  for (std::size_t i = factor.Size(); i-- > 0;) {
    const std::int64_t split = factor.Splits()[i];
    if (w[At(split)] > kNegligibleWeight * largest) continue;
    w[At(split)] = 0;
    factor.Remove(i);
  }
  if (factor.Size() > 0) {
    const std::vector<double> z = RefinedWeights(factor, across);
    if (std::all_of(z.begin(), z.end(), [](double v) { return v > 0; })) {
      for (std::size_t i = 0; i < z.size(); ++i) w[At(factor.Splits()[i])] = z[i];
    }
  }

  const SquareTable fittedDistances = DistancesOfWeights(n, w);
  double squares = 0;
  double differences = 0;
  for (int p = 0; p < n; ++p) {
    for (int q = p + 1; q < n; ++q) {
      squares += byPosition(p, q) * byPosition(p, q);
      const double difference = byPosition(p, q) - fittedDistances(p, q);
      differences += difference * difference;
    }
  }
  fitted.fitPercent = squares > 0 ? 100 * (1 - differences / squares) : 100;
  return fitted;
}

double OptimalityViolation(const SquareTable& byPosition, const std::vector<double>& weights) {
  const int n = byPosition.size;
  const std::vector<double> across = SumsAcrossSplits(byPosition);
  Gradient gradients(n);
  const std::vector<double>& gradient = gradients.Of(weights, across);
  double violation = 0;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    violation = std::max(violation, -weights[k]);
    violation = std::max(violation, weights[k] > 0 ? std::abs(gradient[k]) : -gradient[k]);
  }
  return violation / std::max(1.0, LargestMagnitude(across));
}
