// A square table of real numbers between the languages of a network (or the
// nodes its construction makes), cell (i, j) for i, j from 0. Sized by the
// study: no cap of its own.
#pragma once

#include <cstddef>
#include <vector>

struct SquareTable {
  SquareTable() = default;
  explicit SquareTable(int size)
      : size(size), cells(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0.0) {}

  int size = 0;
  std::vector<double> cells;  // row by row

  double& operator()(int i, int j) { return cells[Index(i, j)]; }
  double operator()(int i, int j) const { return cells[Index(i, j)]; }

 private:
  std::size_t Index(int i, int j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(size) + static_cast<std::size_t>(j);
  }
};
