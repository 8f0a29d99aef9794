// The neighbour-joining of the tree program on a distance matrix in the
// layout PHYLIP's distance programs read (built for the tests, not
// installed), so that both can be run on the same matrix:
//
//   joining_probe infile
//
// infile: the number of languages, then one line per language, its name
// (the first 10 characters) followed by its n distances, whole numbers.
// Prints the tree rooted at its midpoint, in Newick, on one line.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tree/neighbour_joining.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: joining_probe infile\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  int n = 0;
  if (!(in >> n) || n < 3 || n > kMatrixSize) {
    std::cerr << argv[1] << ": not a matrix of 3 to " << kMatrixSize << " languages\n";
    return 1;
  }
  PercentageMatrix distances(static_cast<std::int16_t>(n), static_cast<std::int16_t>(n), "D");
  LanguageNames names;
  std::string line;
  std::getline(in, line);
  for (int i = 1; i <= n; ++i) {
    std::getline(in, line);
    names[i] = line.substr(0, 10);
    names[i].erase(names[i].find_last_not_of(' ') + 1);
    std::istringstream values(line.substr(10));
    for (int j = 1; j <= n; ++j) {
      int value = 0;
      if (!(values >> value)) {
        std::cerr << argv[1] << ": row " << i << " is short\n";
        return 1;
      }
      distances.Cell(i, j) = static_cast<std::int16_t>(value);
    }
  }
  std::cout << NewickText(MidpointRooted(NeighbourJoin(distances), names)) << '\n';
  return 0;
}
