#include "common/percentage_matrix.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string Row(int from, int to, int width) {
  std::string line;
  for (int v = from; v <= to; ++v) {
    std::string digits = std::to_string(v);
    line += std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
  }
  return line;
}

}  // namespace

TEST(ValueWidth, KindLineDecides) {
  struct Case {
    const char* kind;
    int width;
    int perLine;
  };
  const Case cases[] = {
      {"% (cognates per hundred)", 4, 20},
      {"^% Theoretical cognate percentages", 4, 20},
      {"D% Differences between observed and theoretical percentages", 6, 13},
      {"A (Distances from Ancestors)", 6, 13},
      {"L (Lengths of branches)", 6, 13},
      {"S (Split times)", 6, 13},
      {"^S", 6, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ValueWidth(c.kind).width, c.width);
    EXPECT_EQ(ValueWidth(c.kind).perLine, c.perLine);
  }
}

TEST(WriteTriangular, RowsOf20And21ValuesAtWidth4) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  matrix.rows = 22;
  matrix.kind = "% (cognates per hundred)";
  for (int i = 1; i <= 22; ++i) {
    names[i] = "L" + std::to_string(i);
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(j);
  }
  WriteTriangular(matrix, names, "T.PC", LayoutOfWidth(4));
  std::string text = ReadBytes("T.PC");
  // Row 21 has 20 values: one line, no empty line after it.
  std::string row21 = "21 L21\r\n" + Row(1, 20, 4) + "\r\n22 L22\r\n";
  EXPECT_NE(text.find(row21), std::string::npos);
  // Row 22 has 21 values: two lines, the second holding one value.
  std::string row22 = "22 L22\r\n" + Row(1, 20, 4) + "\r\n  21\r\n";
  EXPECT_EQ(text.substr(text.size() - row22.size()), row22);
  const std::string head = "22 lists\r\n% (cognates per hundred)\r\nL1\r\n2 L2\r\n   1\r\n3 L3\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
}

TEST(WriteTriangular, Width6Gives13ValuesALineAndNegativeValues) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  matrix.rows = 15;
  matrix.kind = "D% Differences between observed and theoretical percentages";
  for (int i = 1; i <= 15; ++i) {
    names[i] = "N";
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(-j);
  }
  WriteTriangular(matrix, names, "T.DPC", ValueWidth(matrix.kind));
  std::string text = ReadBytes("T.DPC");
  // Row 15 holds 14 values: 13 on the first line, the 14th alone.
  std::string expected = "15 N\r\n";
  for (int j = 1; j <= 13; ++j) {
    std::string v = std::to_string(-j);
    expected += std::string(6 - v.size(), ' ') + v;
  }
  expected += "\r\n   -14\r\n";
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST(ReadTriangular, NamesSeparatorsAndSymmetry) {
  ScratchDir scratch;
  std::string longName(30, 'X');
  WriteBytes("M.PC",
             "3 lists and a remark\r\n"
             "% (cognates per hundred)\r\n" +
                 longName + "\r\n"
                 "2  BETA\r\n"
                 "  85\r\n"
                 "3 GAMMA\r\n"
                 "60\r\n   62\r\n");
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  ASSERT_TRUE(ReadTriangular(matrix, names, "M.PC"));
  EXPECT_EQ(matrix.rows, 3);
  EXPECT_EQ(matrix.columns, 3);
  EXPECT_EQ(matrix.kind, "% (cognates per hundred)");
  EXPECT_EQ(names[1], std::string(20, 'X'));  // the rest of the long line is skipped
  EXPECT_EQ(names[2], " BETA");               // only one character after the number goes
  EXPECT_EQ(names[3], "GAMMA");
  EXPECT_EQ(matrix.Cell(2, 1), 85);
  EXPECT_EQ(matrix.Cell(1, 2), 85);
  EXPECT_EQ(matrix.Cell(3, 1), 60);
  EXPECT_EQ(matrix.Cell(3, 2), 62);
  EXPECT_EQ(matrix.Cell(2, 3), 62);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(matrix.Cell(i, i), 0);
}

TEST(ReadTriangular, WholeNamesBesideTheCutOnes) {
  ScratchDir scratch;
  WriteBytes("M.PC", "3 lists\r\n%\r\nALPHA OF THE NORTHERN HILLS\r\n2  BETA\r\n  85\r\n3 " +
                         std::string(300, 'G') + "\r\n  60  62\r\n");
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  LanguageNames whole;
  ASSERT_TRUE(ReadTriangular(matrix, names, "M.PC", &whole));
  EXPECT_EQ(names[1], "ALPHA OF THE NORTHER");
  EXPECT_EQ(whole[1], "ALPHA OF THE NORTHERN HILLS");
  EXPECT_EQ(whole[2], " BETA");
  EXPECT_EQ(names[3], std::string(20, 'G'));
  EXPECT_EQ(whole[3], std::string(255, 'G'));  // a line keeps 255 characters
  EXPECT_EQ(matrix.Cell(3, 2), 62);
}

TEST(ReadTriangular, TwoAndOneLanguagesRoundTrip) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  names[1] = "ONE";
  names[2] = "TWO";
  matrix.rows = 2;
  matrix.kind = "% x";
  matrix.Cell(2, 1) = 7;
  WriteTriangular(matrix, names, "TWO.PC", LayoutOfWidth(4));
  EXPECT_EQ(ReadBytes("TWO.PC"), "2 lists\r\n% x\r\nONE\r\n2 TWO\r\n   7\r\n");
  matrix.rows = 1;
  WriteTriangular(matrix, names, "ONE.PC", LayoutOfWidth(4));
  EXPECT_EQ(ReadBytes("ONE.PC"), "1 lists\r\n% x\r\nONE\r\n");
  PercentageMatrix back;
  CreateMatrix(back);
  ASSERT_TRUE(ReadTriangular(back, names, "TWO.PC"));
  EXPECT_EQ(back.Cell(1, 2), 7);
}

TEST(ReadTriangular, RefusesMoreLanguagesThanTheTableAndFailsOnShortFiles) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  LanguageNames names;
  WriteBytes("BIG.PC", "182 lists\r\n% x\r\n");
  EXPECT_FALSE(ReadTriangular(matrix, names, "BIG.PC"));
  WriteBytes("NEG.PC", "-3 lists\r\n% x\r\n");
  EXPECT_FALSE(ReadTriangular(matrix, names, "NEG.PC"));
  WriteBytes("SHORT.PC", "3 lists\r\n% x\r\nA\r\n2 B\r\n 5\r\n3 C\r\n 6\r\n");
  try {
    ReadTriangular(matrix, names, "SHORT.PC");
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number, 100);
    EXPECT_EQ(failure.fileName, "SHORT.PC");
  }
  WriteBytes("BAD.PC", "3 lists\r\n% x\r\nA\r\n2 B\r\n 5\r\n3 C\r\n 6 x7\r\n");
  EXPECT_EQ(IoFailureNumber([&] { ReadTriangular(matrix, names, "BAD.PC"); }), 106);
}

TEST(Square, KindLWithItsCellsAcrossLine) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  matrix.rows = 7;
  matrix.columns = 11;
  matrix.kind = "L (Lengths of branches)";
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 11; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(i * 100 + j);
  WriteSquare(matrix, "W.L$$", ValueWidth(matrix.kind));
  std::string text = ReadBytes("W.L$$");
  const std::string head = "7 lists\r\n\r\nL (Lengths of branches)\r\n11 cells across\r\n1\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  std::string row7 = "7\r\n";
  for (int j = 1; j <= 11; ++j) row7 += "   " + std::to_string(700 + j);
  EXPECT_EQ(text.substr(text.size() - row7.size() - 2), row7 + "\r\n");
  PercentageMatrix back;
  CreateMatrix(back);
  ASSERT_TRUE(ReadSquare(back, "W.L$$"));
  EXPECT_EQ(back.rows, 7);
  EXPECT_EQ(back.columns, 11);
  EXPECT_EQ(back.Cell(7, 11), 711);
  EXPECT_EQ(back.Cell(3, 3), 303);  // the diagonal as stored
}

TEST(Square, OtherKindsHaveNoCellsAcrossLine) {
  ScratchDir scratch;
  PercentageMatrix matrix;
  CreateMatrix(matrix);
  matrix.rows = matrix.columns = 2;
  matrix.kind = "A (Distances from Ancestors)";
  matrix.Cell(1, 2) = 112;
  matrix.Cell(2, 1) = -5;
  WriteSquare(matrix, "W.A$$", ValueWidth(matrix.kind));
  EXPECT_EQ(ReadBytes("W.A$$"),
            "2 lists\r\n\r\nA (Distances from Ancestors)\r\n1\r\n     0   112\r\n2\r\n    -5     0\r\n");
  PercentageMatrix back;
  CreateMatrix(back);
  ASSERT_TRUE(ReadSquare(back, "W.A$$"));
  EXPECT_EQ(back.columns, 2);
  EXPECT_EQ(back.Cell(2, 1), -5);
}
