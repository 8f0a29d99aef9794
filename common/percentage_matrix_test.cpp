/*
 * Checks the percentage matrix files byte by byte and the matrix as a value. The writers' output
 * is compared with text built by hand, and the readers are given files written by hand, some of
 * them loose in form, cut short or declaring too much; other tests write a matrix and read it
 * back. Each test that touches files first makes a ScratchDir and then uses plain file names. Cell
 * values are mostly derived from row and column, so that a value in the wrong place shows.
 */
#include "common/percentage_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/io_error.h"
#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

// Builds an expected line of the numbers from .. to without using the writer under test. No number
// may have more digits than width, or the count of blanks would wrap round: at width 4, 20 becomes
// two blanks and "20".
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
  // Both widths are reached directly and through "^", where the second character decides. 80 div 6
  // is 13, leaving two columns of the line unused.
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
    // Names the kind line in a failure message, since the cases share the same two checks.
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ValueWidth(c.kind).width, c.width);
    EXPECT_EQ(ValueWidth(c.kind).perLine, c.perLine);
  }
}

TEST(WriteTriangular, RowsOf20And21ValuesAtWidth4) {
  ScratchDir scratch;
  PercentageMatrix matrix(22, 22, "% (cognates per hundred)");
  LanguageNames names;
  for (int i = 1; i <= 22; ++i) {
    names[i] = "L" + std::to_string(i);
    // Each cell holds its column number, so a lost or repeated value shows in the text. The upper
    // triangle stays 0, as the writer does not read it.
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(j);
  }
  WriteTriangular(AtOnce(), matrix, names, "T.PC", LayoutOfWidth(4));
  std::string text = ReadBytes("T.PC");
  // Row 21 has 20 values: one line, no empty line after it.
  std::string row21 = "21 L21\r\n" + Row(1, 20, 4) + "\r\n22 L22\r\n";
  // The text looked for runs on into the header of row 22, so an empty line after the twentieth
  // value would break the match.
  EXPECT_NE(text.find(row21), std::string::npos);
  // Row 22 has 21 values: two lines, the second holding one value.
  std::string row22 = "22 L22\r\n" + Row(1, 20, 4) + "\r\n  21\r\n";
  // Comparing the end of the file also shows that nothing follows the last row.
  EXPECT_EQ(text.substr(text.size() - row22.size()), row22);
  const std::string head = "22 lists\r\n% (cognates per hundred)\r\nL1\r\n2 L2\r\n   1\r\n3 L3\r\n";
  // The head covers the odd start of the form: name 1 without a number, then each later name with
  // its number and its values beneath.
  EXPECT_EQ(text.substr(0, head.size()), head);
}

TEST(WriteTriangular, Width6Gives13ValuesALineAndNegativeValues) {
  ScratchDir scratch;
  PercentageMatrix matrix(15, 15, "D% Differences between observed and theoretical percentages");
  LanguageNames names;
  for (int i = 1; i <= 15; ++i) {
    names[i] = "N";
    // Row 15 then ends in -14, and the minus sign has to find room in the field.
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(-j);
  }
  WriteTriangular(AtOnce(), matrix, names, "T.DPC");  // the width of the kind line: 6
  std::string text = ReadBytes("T.DPC");
  // Row 15 holds 14 values: 13 on the first line, the 14th alone.
  std::string expected = "15 N\r\n";
  for (int j = 1; j <= 13; ++j) {
    std::string v = std::to_string(-j);
    // The sign counts as part of the text: "-13" stands after three blanks in a field of 6.
    expected += std::string(6 - v.size(), ' ') + v;
  }
  expected += "\r\n   -14\r\n";
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST(ReadTriangular, NamesSeparatorsAndSymmetry) {
  ScratchDir scratch;
  std::string longName(30, 'X');
  // Looser than what the writer makes: a remark after the count, a name of 30 characters, two
  // blanks before a name, and the two values of row 3 on lines of their own.
  WriteBytes("M.PC",
             "3 lists and a remark\r\n"
             "% (cognates per hundred)\r\n" +
                 longName + "\r\n"
                 "2  BETA\r\n"
                 "  85\r\n"
                 "3 GAMMA\r\n"
                 "60\r\n   62\r\n");
  LanguageNames names;
  const std::optional<PercentageMatrix> read = ReadTriangular("M.PC", names);
  ASSERT_TRUE(read);
  const PercentageMatrix& matrix = *read;
  EXPECT_EQ(DeclaredLanguages("M.PC"), 3);
  EXPECT_EQ(matrix.rows, 3);
  EXPECT_EQ(matrix.columns, 3);
  EXPECT_EQ(matrix.kind, "% (cognates per hundred)");
  EXPECT_EQ(names[1], std::string(20, 'X'));  // the rest of the long line is skipped
  EXPECT_EQ(names[2], " BETA");               // only one character after the number goes
  EXPECT_EQ(names[3], "GAMMA");
  EXPECT_EQ(matrix.Cell(2, 1), 85);
  // The file holds only (2, 1); the reader sets the mirrored cell as well.
  EXPECT_EQ(matrix.Cell(1, 2), 85);
  EXPECT_EQ(matrix.Cell(3, 1), 60);
  EXPECT_EQ(matrix.Cell(3, 2), 62);
  EXPECT_EQ(matrix.Cell(2, 3), 62);
  // The diagonal is not in the file, so these zeros come from the reader.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(matrix.Cell(i, i), 0);
}

TEST(ReadTriangular, WholeNamesBesideTheCutOnes) {
  ScratchDir scratch;
  // The third name has 300 characters, more than either list keeps.
  WriteBytes("M.PC", "3 lists\r\n%\r\nALPHA OF THE NORTHERN HILLS\r\n2  BETA\r\n  85\r\n3 " +
                         std::string(300, 'G') + "\r\n  60  62\r\n");
  LanguageNames names;
  LanguageNames whole;
  const std::optional<PercentageMatrix> matrix = ReadTriangular("M.PC", names, &whole);
  ASSERT_TRUE(matrix);
  // The cut falls inside a word, after exactly 20 characters, blanks counted.
  EXPECT_EQ(names[1], "ALPHA OF THE NORTHER");
  EXPECT_EQ(whole[1], "ALPHA OF THE NORTHERN HILLS");
  EXPECT_EQ(whole[2], " BETA");
  EXPECT_EQ(names[3], std::string(20, 'G'));
  EXPECT_EQ(whole[3], std::string(255, 'G'));  // a line keeps 255 characters
  // The values of row 3 are found only if the 45 characters beyond the kept 255 were skipped with
  // their line.
  EXPECT_EQ(matrix->Cell(3, 2), 62);
}

TEST(ReadTriangular, NamesInUtf8AreCutBetweenCharactersAndWrittenBackInUtf8) {
  ScratchDir scratch;
  // A byte order mark before the first line; a name whose 20th character is
  // an open o with a combining tilde, the 21st beyond the cut.
  const std::string nineteen(19, 'x');
  // The literals are split because a hex escape takes in every hex digit after it: without the
  // break, the "d" after \xB3 would become part of the escape.
  WriteBytes("M.PC", "\xEF\xBB\xBF" "3 lists\r\n%\r\n" + nineteen + "\xC9\x94\xCC\x83" "z\r\n"
                     "2 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n  85\r\n3 GAMMA\r\n  60  62\r\n");
  LanguageNames names;
  const std::optional<PercentageMatrix> matrix = ReadTriangular("M.PC", names);
  ASSERT_TRUE(matrix);
  // A byte order mark taken for text would have spoilt the count, which is the first thing read.
  EXPECT_EQ(matrix->rows, 3);
  EXPECT_EQ(names.encoding, TextEncoding::kUtf8);
  // Twenty characters here are 23 bytes: nineteen of one byte, then a letter and its combining
  // mark of two bytes each. The cut counts characters and does not part the mark from its letter.
  EXPECT_EQ(names[1], nineteen + "\xC9\x94\xCC\x83");
  EXPECT_EQ(names[2], "\xC5\x81\xC3\xB3" "d\xC5\xBA");
  WriteTriangular(AtOnce(), *matrix, names, "BACK.PC", LayoutOfWidth(4));
  // The names keep their bytes, and the file written has no byte order mark though the one read
  // had.
  EXPECT_EQ(ReadBytes("BACK.PC"), "3 lists\r\n%\r\n" + nineteen + "\xC9\x94\xCC\x83\r\n"
                                  "2 \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n  85\r\n3 GAMMA\r\n  60  62\r\n");
}

TEST(ReadTriangular, TwoAndOneLanguagesRoundTrip) {
  ScratchDir scratch;
  PercentageMatrix matrix(2, 2, "% x");
  LanguageNames names;
  names[1] = "ONE";
  names[2] = "TWO";
  // Only the lower cell is set; the check at the end finds the 7 in (1, 2), put there by the
  // reader.
  matrix.Cell(2, 1) = 7;
  WriteTriangular(AtOnce(), matrix, names, "TWO.PC", LayoutOfWidth(4));
  EXPECT_EQ(ReadBytes("TWO.PC"), "2 lists\r\n% x\r\nONE\r\n2 TWO\r\n   7\r\n");
  // Lowering rows is enough to write a smaller matrix: the cells and the second name stay, and
  // columns, still 2, plays no part in the triangular form.
  matrix.rows = 1;
  WriteTriangular(AtOnce(), matrix, names, "ONE.PC", LayoutOfWidth(4));
  EXPECT_EQ(ReadBytes("ONE.PC"), "1 lists\r\n% x\r\nONE\r\n");
  const std::optional<PercentageMatrix> back = ReadTriangular("TWO.PC", names);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Cell(1, 2), 7);
}

TEST(ReadTriangular, RefusesMoreLanguagesThanTheTableAndFailsOnShortFiles) {
  ScratchDir scratch;
  LanguageNames names;
  // One more than the 10001 languages a matrix holds, so the smallest count that is refused for
  // its size.
  WriteBytes("BIG.PC", "10002 lists\r\n% x\r\n");
  EXPECT_FALSE(ReadTriangular("BIG.PC", names));
  // The count can still be asked for, which lets a program say what the file declares before
  // refusing it.
  EXPECT_EQ(DeclaredLanguages("BIG.PC"), 10002);
  WriteBytes("NEG.PC", "-3 lists\r\n% x\r\n");
  EXPECT_FALSE(ReadTriangular("NEG.PC", names));
  EXPECT_EQ(DeclaredLanguages("NEG.PC"), -3);
  // The count fits, but the file ends after the first of the two values of row 3. That is a
  // failure thrown with the file's name, not an empty answer.
  WriteBytes("SHORT.PC", "3 lists\r\n% x\r\nA\r\n2 B\r\n 5\r\n3 C\r\n 6\r\n");
  try {
    ReadTriangular("SHORT.PC", names);
    // Reached only if the reader returned without throwing.
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.number, 100);
    EXPECT_EQ(failure.fileName, "SHORT.PC");
  }
  // Here the second value of row 3 is there but is not a number, and the failure has another
  // number than that of the short file.
  WriteBytes("BAD.PC", "3 lists\r\n% x\r\nA\r\n2 B\r\n 5\r\n3 C\r\n 6 x7\r\n");
  EXPECT_EQ(IoFailureNumber([&] { ReadTriangular("BAD.PC", names); }), 106);
}

TEST(Square, KindLWithItsCellsAcrossLine) {
  ScratchDir scratch;
  PercentageMatrix matrix(7, 11, "L (Lengths of branches)");
  // The value tells its cell: 711 is row 7, column 11. Eleven values fit in the 13 of a line at
  // width 6, so each row takes one line.
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 11; ++j) matrix.Cell(i, j) = static_cast<std::int16_t>(i * 100 + j);
  WriteSquare(AtOnce(), matrix, "W.L$$", ValueWidth(matrix.kind));
  std::string text = ReadBytes("W.L$$");
  const std::string head = "7 lists\r\n\r\nL (Lengths of branches)\r\n11 cells across\r\n1\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  std::string row7 = "7\r\n";
  // Three blanks before three digits make up the width of 6.
  for (int j = 1; j <= 11; ++j) row7 += "   " + std::to_string(700 + j);
  // The 2 is for the CR LF that ends the row and is not part of row7.
  EXPECT_EQ(text.substr(text.size() - row7.size() - 2), row7 + "\r\n");
  const std::optional<PercentageMatrix> back = ReadSquare("W.L$$");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rows, 7);
  EXPECT_EQ(back->columns, 11);
  EXPECT_EQ(back->Cell(7, 11), 711);
  // Unlike ReadTriangular, which sets the diagonal to 0, the square form gives it back.
  EXPECT_EQ(back->Cell(3, 3), 303);  // the diagonal as stored

  // The 7 rows fit and only the figure across is too large. The file stops there, so the refusal
  // has to come before any row is read.
  WriteBytes("WIDE.L$$", "7 lists\r\n\r\nL (Lengths of branches)\r\n10002 cells across\r\n");
  EXPECT_FALSE(ReadSquare("WIDE.L$$"));
  WriteBytes("TALL.A$$", "10002 lists\r\n\r\nA (Distances from Ancestors)\r\n");
  EXPECT_FALSE(ReadSquare("TALL.A$$"));
}

TEST(Square, OtherKindsHaveNoCellsAcrossLine) {
  ScratchDir scratch;
  PercentageMatrix matrix(2, 2, "A (Distances from Ancestors)");
  // Different values on the two sides of the diagonal show that the square form mirrors nothing.
  matrix.Cell(1, 2) = 112;
  matrix.Cell(2, 1) = -5;
  WriteSquare(AtOnce(), matrix, "W.A$$");  // the width of the kind line: 6
  EXPECT_EQ(ReadBytes("W.A$$"),
            "2 lists\r\n\r\nA (Distances from Ancestors)\r\n1\r\n     0   112\r\n2\r\n    -5     0\r\n");
  const std::optional<PercentageMatrix> back = ReadSquare("W.A$$");
  ASSERT_TRUE(back);
  // Without a line for the cells across, the columns are the count of the first line.
  EXPECT_EQ(back->columns, 2);
  EXPECT_EQ(back->Cell(2, 1), -5);
}

TEST(PercentageMatrix, AValueWithEveryCellFromTheStart) {
  // No rows and no columns, yet a table all the same: the constructor gives at least kLeastRoom,
  // which is why cell (181, 181) can be asked for.
  const PercentageMatrix empty(0, 0, "");
  EXPECT_EQ(empty.rows, 0);
  EXPECT_EQ(empty.columns, 0);
  EXPECT_EQ(empty.kind, "");
  EXPECT_EQ(empty.Cell(181, 181), 0);
  // Made without a size, it has no table, so only its rows and kind line are looked at; asking for
  // a cell would stop the program.
  const PercentageMatrix toBeComputed;
  EXPECT_EQ(toBeComputed.rows, 0);
  EXPECT_EQ(toBeComputed.kind, "");
  PercentageMatrix matrix(3, 2, "L (Lengths of branches)");
  EXPECT_EQ(matrix.rows, 3);
  EXPECT_EQ(matrix.columns, 2);
  // Every cell of the table is there and 0, the far corner too.
  EXPECT_EQ(matrix.Cell(1, 1), 0);
  EXPECT_EQ(matrix.Cell(181, 181), 0);
  matrix.Cell(181, 181) = 9;

  // A copy is a matrix of its own: changing one leaves the other.
  PercentageMatrix copy = matrix;
  copy.Cell(2, 1) = 40;
  copy.kind = "%";
  EXPECT_EQ(matrix.Cell(2, 1), 0);
  EXPECT_EQ(matrix.kind, "L (Lengths of branches)");
  // The copy takes the whole table, also the cells beyond its 3 rows and 2 columns.
  EXPECT_EQ(copy.Cell(181, 181), 9);
  // Assigning replaces the cells held before, so the 0 seen above in (2, 1) becomes 40.
  matrix = copy;
  EXPECT_EQ(matrix.Cell(2, 1), 40);
}

// A matrix is sized by its languages: 424 of them make the same triangular
// file as a small matrix, longer; the largest matrix, 10,001 languages, has
// every cell; a square file of few rows and many cells across is read whole.
TEST(PercentageMatrix, SizedByItsLanguages) {
  ScratchDir scratch;
  constexpr int kBantu = 424;
  PercentageMatrix matrix(kBantu, kBantu, "% (cognates per hundred)");
  LanguageNames names;
  for (int i = 1; i <= kBantu; ++i) {
    names[i] = "L" + std::to_string(i);
    // The remainder keeps every value within 0 .. 100, as percentages are, and within the field of
    // 4.
    for (int j = 1; j < i; ++j) matrix.Cell(i, j) = matrix.Cell(j, i) = static_cast<std::int16_t>((i * j) % 101);
  }
  // 424 is above kLeastRoom, so the room is the number of languages itself.
  EXPECT_EQ(matrix.Room(), static_cast<std::size_t>(kBantu));
  WriteTriangular(AtOnce(), matrix, names, "B.PC");
  const std::string text = ReadBytes("B.PC");
  EXPECT_EQ(text.substr(0, 13), "424 lists\r\n% ");
  // Row 424: its header, 423 values 20 to a line (22 lines, the last of 3).
  const std::size_t row = text.find("\r\n424 L424\r\n");
  ASSERT_NE(row, std::string::npos);
  // The + 2 steps over the CR LF before the header, which belongs to row 423. Then come the
  // header's line end and those of 22 lines of values, since 423 is 21 times 20 and 3 more.
  EXPECT_EQ(std::count(text.begin() + static_cast<std::ptrdiff_t>(row) + 2, text.end(), '\n'), 1 + 22);
  LanguageNames back;
  const std::optional<PercentageMatrix> read = ReadTriangular("B.PC", back);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows, kBantu);
  EXPECT_EQ(read->Cell(424, 423), (424 * 423) % 101);
  // The upper cell, from the value stored for (424, 1).
  EXPECT_EQ(read->Cell(1, 424), 424 % 101);
  EXPECT_EQ(back[424], "L424");

  // About 10^8 cells of two bytes each, so this one matrix takes some 200 MB while the test runs.
  PercentageMatrix largest(kMatrixSize, kMatrixSize, "D");
  largest.Cell(kMatrixSize, kMatrixSize) = 7;
  largest.Cell(kMatrixSize, 1) = 9;
  EXPECT_EQ(largest.Row(kMatrixSize).size(), static_cast<std::size_t>(kMatrixSize));
  // The row's two ends, set through Cell, are looked at through Row: [0] is column 1 and back()
  // the last column of the room.
  EXPECT_EQ(largest.Row(kMatrixSize)[0], 9);
  EXPECT_EQ(largest.Row(kMatrixSize).back(), 7);
  LanguageNames all;
  all[kMatrixSize] = "last";
  EXPECT_EQ(all[kMatrixSize], "last");

  // At 13 to a line, 300 values take 24 lines, and the 300th stands alone on the last. Reading it
  // back makes a matrix for 7 rows first, which must then grow to 300 before the cells are filled.
  PercentageMatrix wide(7, 300, "L (Lengths of branches)");
  wide.Cell(7, 300) = 3;
  WriteSquare(AtOnce(), wide, "W.L$$");
  const std::optional<PercentageMatrix> wideBack = ReadSquare("W.L$$");
  ASSERT_TRUE(wideBack);
  EXPECT_EQ(wideBack->columns, 300);
  EXPECT_EQ(wideBack->Cell(7, 300), 3);
}
