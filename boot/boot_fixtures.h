// Marked series for the tests of the support program: families grown as a
// tree, each item's cognate set handed down the branches and now and then
// replaced, written in the item-by-item layout with a header.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

struct TestSeries {
  bool characters = false;  // one-character marks, else words
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> items;  // the marks of lists 1 .. L, item by item
};

// The header ("characters" or "strings", L, the names), then one item line each.
inline std::string SeriesText(const TestSeries& series) {
  std::string text = series.characters ? "characters\r\n" : "strings\r\n";
  text += std::to_string(series.names.size()) + "\r\n";
  for (const std::string& name : series.names) text += name + "\r\n";
  for (const std::vector<std::string>& marks : series.items) {
    text += "item";
    for (const std::string& mark : marks) text += " " + mark;
    text += "\r\n";
  }
  return text;
}

// The series of the drawn items: item k written times[k] times, in order.
inline TestSeries DrawnSeries(const TestSeries& series, const std::vector<std::uint32_t>& times) {
  TestSeries drawn = series;
  drawn.items.clear();
  for (std::size_t k = 0; k < series.items.size(); ++k) {
    for (std::uint32_t t = 0; t < times[k]; ++t) drawn.items.push_back(series.items[k]);
  }
  return drawn;
}

// `lists` languages L1 .. Ln at the leaves of a tree halved again and again.
// Each item's set is replaced on every branch with probability `change`;
// a list has no form ("*") with probability `missing`, a form cognate with
// nothing ("-") with probability `lone`.
inline TestSeries GrownFamily(std::mt19937& random, int lists, int items, double change,
                              double missing = 0, double lone = 0, bool characters = false) {
  TestSeries series;
  series.characters = characters;
  for (int i = 1; i <= lists; ++i) series.names.push_back("L" + std::to_string(i));
  std::uniform_real_distribution<double> chance(0, 1);
  for (int k = 0; k < items; ++k) {
    std::vector<std::string> marks(static_cast<std::size_t>(lists));
    int sets = 0;
    auto newSet = [&] {
      ++sets;
      return characters ? std::string(1, static_cast<char>('A' + sets % 26))
                        : "s" + std::to_string(k) + "-" + std::to_string(sets);
    };
    // Lists first .. last - 1 share `set` at the top of their clade.
    auto descend = [&](auto& self, int first, int last, std::string set) -> void {
      if (chance(random) < change) set = newSet();
      if (last - first == 1) {
        const double draw = chance(random);
        marks[static_cast<std::size_t>(first)] = draw < missing ? "*" : draw < missing + lone ? "-" : set;
        return;
      }
      const int middle = first + (last - first) / 2;
      self(self, first, middle, set);
      self(self, middle, last, set);
    };
    descend(descend, 0, lists, newSet());
    series.items.push_back(marks);
  }
  return series;
}
