#include "pc/pc_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/percentage_matrix.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::int32_t kPlenty = 1 << 30;

std::string RunFenkpc(const std::vector<std::string>& arguments) {
  std::ostringstream console;
  EXPECT_EQ(RunPc(arguments, console, kPlenty), 0);
  return console.str();
}

// The cognate percentage of every pair, worked out from the series file on
// its own terms: a header of 2 + L lines, then items opened by "item" whose
// words are the marks of lists 1 .. L, "*" for no form.
std::map<std::pair<int, int>, int> PercentagesOf(const std::string& path, int& lists) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  lists = std::stoi(line);
  for (int k = 0; k < lists; ++k) std::getline(in, line);
  std::vector<std::vector<std::string>> items;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    if (line.rfind("item ", 0) == 0) {
      items.emplace_back();
      words >> word;
    }
    while (words >> word) items.back().push_back(word);
  }
  for (const std::vector<std::string>& item : items) {
    EXPECT_EQ(item.size(), static_cast<std::size_t>(lists));
  }
  std::map<std::pair<int, int>, int> percentages;
  for (int i = 2; i <= lists; ++i) {
    for (int j = 1; j < i; ++j) {
      int compared = 0;
      int cognate = 0;
      for (const std::vector<std::string>& item : items) {
        const std::string& a = item.at(static_cast<std::size_t>(i - 1));
        const std::string& b = item.at(static_cast<std::size_t>(j - 1));
        if (a == "*" || b == "*") continue;
        ++compared;
        if (a == b && a != "-") ++cognate;
      }
      percentages[{i, j}] = compared == 0 ? 0 : (200 * cognate + compared) / (2 * compared);
    }
  }
  return percentages;
}

std::filesystem::path RealData() { return std::filesystem::path(SUITE_REALDATA_DIR); }

}  // namespace

TEST(RunPc, RealSeriesWithExpertCognateSets) {
  struct Case {
    const char* folder;
    const char* file;
    const char* base;
    int lists;
  };
  const Case cases[] = {
      {"uralex", "URALEX.S00", "URALEX", 26},
      {"walworth", "WALWORTH.S00", "WALWORTH", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::filesystem::path source = RealData() / c.folder / c.file;
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no real data at " << source;
    ScratchDir scratch;
    std::filesystem::copy_file(source, c.file);
    std::string console = RunFenkpc({c.file});
    EXPECT_NE(console.find("  Done.\n"), std::string::npos) << console;
    EXPECT_FALSE(Exists(std::string(c.base) + ".ERR"));

    int lists = 0;
    std::map<std::pair<int, int>, int> expected = PercentagesOf(c.file, lists);
    ASSERT_EQ(lists, c.lists);
    PercentageMatrix matrix;
    CreateMatrix(matrix);
    LanguageNames names;
    ASSERT_TRUE(ReadTriangular(matrix, names, std::string(c.base) + ".PC"));
    ASSERT_EQ(matrix.rows, lists);
    int related = 0;
    for (const auto& [pair, percent] : expected) {
      EXPECT_EQ(matrix.Cell(pair.first, pair.second), percent)
          << names[pair.first] << " - " << names[pair.second];
      if (percent > 0) ++related;
    }
    EXPECT_GT(related, 0);
  }
}

TEST(RunPc, RealSeriesSomePairsByHand) {
  // Sami languages share far more than Sami and Hungarian do.
  std::filesystem::path source = RealData() / "uralex" / "URALEX.S00";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "no real data at " << source;
  ScratchDir scratch;
  std::filesystem::copy_file(source, "URALEX.S00");
  RunFenkpc({"uralex.s00"});
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  ASSERT_TRUE(ReadTriangular(matrix, names, "URALEX.PC"));
  EXPECT_EQ(names[1], "South_Saami");
  EXPECT_EQ(names[2], "Ume_Saami");
  EXPECT_EQ(names[21], "Hungarian");
  EXPECT_GT(matrix.Cell(2, 1), 2 * matrix.Cell(21, 1));
}
