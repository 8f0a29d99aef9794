/*
 * Checks reading and writing of text files against real files. The reading tests put exact bytes
 * on disk, open them with a TextReader and compare the lines, characters, numbers, encoding or
 * error number that come back. The writing tests go the other way: they fill a TextWriter, compare
 * its byte count while it is open, close it, and then compare the bytes on disk, since the name
 * holds the new file only after Close. Tests that use files create a ScratchDir first, because the
 * names are relative and several tests share them.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/io_failure.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes the bytes to T.TXT, replacing those of the call before, and collects lines until ReadLine
// answers false. The caller needs a live ScratchDir. An empty line still answers true, so it is
// kept as an empty string and does not stop the loop.
std::vector<std::string> AllLines(const std::string& bytes, std::size_t limit = 255) {
  WriteBytes("T.TXT", bytes);
  TextReader reader("T.TXT");
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, limit)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(TextReader, LineEndsOfEveryKindAndTheEndOfFileByte) {
  ScratchDir scratch;
  using Lines = std::vector<std::string>;
  // A line end closes a line and does not open another, so a file ending in CR LF gives two lines
  // here, not a third empty one.
  EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\rb"), (Lines{"a", "b"}));
  // CR LF counts as one line end, yet two equal bytes in a row are two: each of these three texts
  // has one empty line in the middle.
  EXPECT_EQ(AllLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(AllLines("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(AllLines("a\r\rb"), (Lines{"a", "", "b"}));
  // The literal is split after 1Ah because c is a hexadecimal digit and would otherwise be taken
  // into the escape.
  EXPECT_EQ(AllLines("a\r\nb\x1A" "c\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines("a\r\nb\x1A" "c\r\nd\x1A" "e\r\n"), (Lines{"a", "b"}));  // the first ends it
  EXPECT_EQ(AllLines(""), Lines{});
  // The length 5 is passed because a zero byte would end a plain C string after "a"; the reader
  // must keep that byte as part of the line.
  EXPECT_EQ(AllLines(std::string("a\0b\r\n", 5)), (Lines{std::string("a\0b", 3)}));
}

TEST(TextReader, LongLinesAreCutAndTheirRestSkipped) {
  ScratchDir scratch;
  std::string longLine(300, 'x');
  auto lines = AllLines(longLine + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
  // The limit of 4 keeps "abcd" and drops "efghij"; the next line starts at "k", not at the
  // dropped rest.
  EXPECT_EQ(AllLines("abcdefghij\r\nk", 4), (std::vector<std::string>{"abcd", "k"}));
}

TEST(TextReader, NumbersInFreeFormat) {
  ScratchDir scratch;
  WriteBytes("N.TXT", "  12 lists\r\n\r\n\t-7\r\n  +3\n\x01 5 32767");
  TextReader reader("N.TXT");
  EXPECT_EQ(reader.ReadInt16(), 12);
  // A number read stops right behind its token, so the blank after 12 is still unread and leads
  // the rest of the line.
  std::string rest;
  reader.ReadLine(rest);
  EXPECT_EQ(rest, " lists");
  EXPECT_EQ(reader.ReadInt16(), -7);  // an empty line and a TAB are skipped
  EXPECT_EQ(reader.ReadInt16(), 3);
  EXPECT_EQ(reader.ReadInt16(), 5);   // other control characters too
  EXPECT_EQ(reader.ReadInt16(), 32767);
  // With nothing left, the two families differ: the Try form answers false, the plain form raises
  // 100.
  std::int16_t value = 0;
  EXPECT_FALSE(reader.TryReadInt16(value));
  EXPECT_EQ(IoFailureNumber([&] { reader.ReadInt16(); }), 100);
}

TEST(TextReader, BadNumbersFailWith106) {
  ScratchDir scratch;
  // The tokens fail for different reasons: letters after digits, no digits at all, one step beyond
  // either end of 16 bits (32767 and -32768 would pass), a lone sign, and a value too large even
  // for 32 bits.
  for (const char* text : {"12x", "100items", "ten", "32768", "-32769", "-", "99999999999999"}) {
    SCOPED_TRACE(text);
    WriteBytes("B.TXT", text);
    TextReader reader("B.TXT");
    EXPECT_EQ(IoFailureNumber([&] { reader.ReadInt16(); }), 106);
  }
}

TEST(TextReader, TheReportOfABadNumberOrAnEarlyEndNamesTheLine) {
  ScratchDir scratch;
  struct Case {
    const char* what;
    std::string text;
    int numbers;  // read before the one that fails
    std::string report;
  };
  const Case cases[] = {
      {"a bad number after blank lines", "3\r\n\r\n \r\n\t\r\n  x7\r\n", 1,
       "I/O error 106 (invalid numeric format): B.TXT, line 5"},
      {"beyond 16 bits", "1 2\n40000\n", 2, "I/O error 106 (invalid numeric format): B.TXT, line 2"},
      {"line ends of CR alone", "1\r2\rz\r", 2,
       "I/O error 106 (invalid numeric format): B.TXT, line 3"},
      {"on the first line", "ten", 0, "I/O error 106 (invalid numeric format): B.TXT, line 1"},
      {"the end after a line end", "1\r\n2\r\n", 2, "I/O error 100 (disk read error): B.TXT, line 3"},
      {"the end after a last line", "1\r\n2", 2, "I/O error 100 (disk read error): B.TXT, line 3"},
      {"the end after blank lines", "7\n\n  \n", 1, "I/O error 100 (disk read error): B.TXT, line 4"},
      {"an empty file", "", 0, "I/O error 100 (disk read error): B.TXT, line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("B.TXT", c.text);
    TextReader reader("B.TXT");
    for (int i = 0; i < c.numbers; ++i) reader.ReadInt16();
    // Stays empty when nothing is raised, so a read that wrongly succeeds fails the comparison
    // below.
    std::string report;
    try {
      reader.ReadInt16();
    } catch (const IoFailure& failure) {
      report = IoErrorLine(failure);
    }
    EXPECT_EQ(report, c.report);
  }
}

TEST(ParseWholeNumber, ASignDigitsAndThirtyTwoBits) {
  struct Case {
    const char* token;
    bool whole;
    std::int32_t value;
  };
  // The smallest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int,
  // and the minus is applied only after the literal is read.
  const Case cases[] = {
      {"0", true, 0},          {"007", true, 7},
      {"+3", true, 3},         {"-3", true, -3},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"-2147483649", false, 0},
      {"+", false, 0},         {"-", false, 0},
      {"", false, 0},          {"+-3", false, 0},
      {"-+3", false, 0},       {"--3", false, 0},
      {"3-", false, 0},        {" 3", false, 0},
      {"1e3", false, 0},       {"0x1A", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // A start value that no case expects, so a token accepted without storing its number shows up.
    std::int32_t value = 12345;
    EXPECT_EQ(ParseWholeNumber(c.token, value), c.whole);
    if (c.whole) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(TextReader, ANumberKeepsTheFirst65CharactersOfItsToken) {
  ScratchDir scratch;
  // 65 zeros read as 0, the rest of the token skipped up to the blank.
  WriteBytes("Z.TXT", std::string(65, '0') + "17 4");
  TextReader reader("Z.TXT");
  // The whole token would give 17, so 0 shows the cut. The 4 read next shows that the leftover 17
  // was skipped and not taken for a token of its own.
  EXPECT_EQ(reader.ReadInt16(), 0);
  EXPECT_EQ(reader.ReadInt16(), 4);
}

TEST(TextReader, CharactersTextAndLinePositions) {
  ScratchDir scratch;
  WriteBytes("R.TXT", "2  BETA-NAME-LONGER-THAN-TWENTY\r\n1 2\r\n");
  TextReader reader("R.TXT");
  EXPECT_EQ(reader.ReadInt16(), 2);
  // Takes the first of the two blanks after the 2. The second one opens the text below and counts
  // towards its 20 characters, which is why the cut falls after "TH".
  EXPECT_EQ(reader.ReadChar(), " ");
  EXPECT_EQ(reader.ReadText(20), " BETA-NAME-LONGER-TH");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadInt16(), 1);
  EXPECT_FALSE(reader.AtLineEnd());
  EXPECT_EQ(reader.ReadInt16(), 2);
  EXPECT_TRUE(reader.AtLineEnd());
  // At a line end ReadChar consumes nothing, so SkipLine is still needed to get past the CR LF
  // before AtEnd can hold.
  EXPECT_EQ(reader.ReadChar(), "\r");
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, EachFileInItsOwnEncoding) {
  ScratchDir scratch;
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::string> lines;
  };
  // The encoding is decided for the whole text. In the fourth case EFh is followed by a plain v,
  // which is not valid UTF-8, so even the well-formed C3h A9h on the line before is read as two
  // code page 437 characters.
  const Case cases[] = {
      {"ASCII", "Hindi\r\n", TextEncoding::kAscii, {"Hindi"}},
      {"UTF-8", "Fran\xC3\xA7" "ais\r\np\xC9\x94\xCC\x83\r\n", TextEncoding::kUtf8,
       {"Fran\xC3\xA7" "ais", "p\xC9\x94\xCC\x83"}},
      {"code page 437", "Fran\x87" "ais\r\n\xC9\xCD\r\n", TextEncoding::kCp437,
       {"Fran\xC3\xA7" "ais", "\xE2\x95\x94\xE2\x95\x90"}},
      {"UTF-8 up to one invalid sequence is code page 437", "caf\xC3\xA9\r\nna\xEFve\r\n",
       TextEncoding::kCp437, {"caf\xE2\x94\x9C\xE2\x8C\x90", "na\xE2\x88\xA9ve"}},
      {"a byte order mark before the first line", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nx\r\n",
       TextEncoding::kUtf8, {"caf\xC3\xA9", "x"}},
      {"a byte order mark before ASCII", "\xEF\xBB\xBF" "CHARACTERS\r\n", TextEncoding::kAscii,
       {"CHARACTERS"}},
      {"only what comes before the end byte is judged", "caf\xC3\xA9\r\n\x1A\x82", TextEncoding::kUtf8,
       {"caf\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AllLines(c.bytes), c.lines);
    // AllLines does not hand out its reader, so the bytes are written again and a new reader is
    // asked for the encoding.
    WriteBytes("E.TXT", c.bytes);
    EXPECT_EQ(TextReader("E.TXT").Encoding(), c.encoding);
  }
  // The byte order mark takes no part in the first number either.
  WriteBytes("N.PC", "\xEF\xBB\xBF" "12 lists\r\n");
  TextReader numbers("N.PC");
  EXPECT_EQ(numbers.ReadInt16(), 12);
}

TEST(TextReader, UtfEightTextReadsComposed) {
  ScratchDir scratch;
  using Lines = std::vector<std::string>;
  // a and U+0308 is the letter ä: both spellings read as one code point.
  EXPECT_EQ(AllLines("Sa\xCC\x88me\r\nS\xC3\xA4me\r\n"), (Lines{"S\xC3\xA4me", "S\xC3\xA4me"}));
  // The cut counts the composed letter once, as it counted the two before.
  EXPECT_EQ(AllLines("xa\xCC\x88yz\r\n", 2), (Lines{"x\xC3\xA4"}));
  // Code page 437 reads as always: its letters are composed already.
  EXPECT_EQ(AllLines("S\x84me\r\n"), (Lines{"S\xC3\xA4me"}));
}

TEST(TextReader, LimitsCountCharactersAndKeepTheirMarks) {
  ScratchDir scratch;
  const std::string nineteen(19, 'x');
  // A name whose 20th character is an open o with a combining tilde.
  auto lines = AllLines(nineteen + "\xC9\x94\xCC\x83" "nd\r\nnext\r\n", 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nineteen + "\xC9\x94\xCC\x83");
  EXPECT_EQ(lines[1], "next");
  // The limit of 2 covers three code points in six bytes: the open o with its tilde is one
  // character, é the second, and t is cut.
  EXPECT_EQ(AllLines("\xC9\x94\xCC\x83\xC3\xA9t\r\n", 2), std::vector<std::string>{"\xC9\x94\xCC\x83\xC3\xA9"});
  // Code page 437: a character is a byte, as always.
  EXPECT_EQ(AllLines("\x82\x82\x82\xFF", 2), std::vector<std::string>{"\xC3\xA9\xC3\xA9"});
  WriteBytes("R.TXT", "2 t\xCC\xAA" "a\r\n");
  TextReader reader("R.TXT");
  reader.ReadInt16();
  EXPECT_EQ(reader.ReadChar(), " ");
  // The mark comes along with its letter, three bytes in one call, so the next read starts cleanly
  // at "a".
  EXPECT_EQ(reader.ReadChar(), "t\xCC\xAA");
  EXPECT_EQ(reader.ReadText(20), "a");
}

TEST(TextReader, OpeningFailures) {
  ScratchDir scratch;
  // The constructor itself opens and reads the file, so creating the reader is enough to raise. A
  // missing file gives 2, a missing directory on the way to it 3.
  EXPECT_EQ(IoFailureNumber([] { TextReader r("NONE.PC"); }), 2);
  EXPECT_EQ(IoFailureNumber([] { TextReader r("nodir\\NONE.PC"); }), 3);
  std::filesystem::create_directory("ADIR");
  EXPECT_EQ(IoFailureNumber([] { TextReader r("ADIR"); }), 5);
}

TEST(TextWriter, WritesCrLfAndCountsBytes) {
  ScratchDir scratch;
  TextWriter writer(AtOnce(), "OUT.TXT", TextEncoding::kAscii);
  writer.Write("12");
  writer.WriteLine(" lists");
  writer.WriteLine();
  writer.WriteLine("end ");
  // The count includes the line ends: 2 + 6 + 2 for the first line, 2 for the empty one, 4 + 2 for
  // the last, where the trailing blank is kept.
  EXPECT_EQ(writer.BytesWritten(), 18);
  writer.Close();
  EXPECT_EQ(ReadBytes("OUT.TXT"), "12 lists\r\n\r\nend \r\n");
}

TEST(TextWriter, TextGoesIntoTheFileInItsEncoding) {
  ScratchDir scratch;
  const std::string text = "Fran\xC3\xA7" "ais \xC5\x81";  // Français Ł
  {
    TextWriter cp437(AtOnce(), "CP.TXT", TextEncoding::kCp437);
    cp437.WriteLine(text);
    // Counts bytes of the file, not of the UTF-8 text passed in. ç shrinks to one byte, while Ł,
    // which code page 437 lacks, goes in as its two UTF-8 bytes: 9 + 2, then CR LF, makes 13.
    EXPECT_EQ(cp437.BytesWritten(), 13);
    cp437.Close();
    TextWriter utf8(AtOnce(), "U8.TXT", TextEncoding::kUtf8);
    utf8.WriteLine(text);
    utf8.Close();
  }
  EXPECT_EQ(ReadBytes("CP.TXT"), "Fran\x87" "ais \xC5\x81\r\n");
  EXPECT_EQ(ReadBytes("U8.TXT"), text + "\r\n");
}

TEST(TextWriter, LinesOfNumbersRightAligned) {
  ScratchDir scratch;
  TextWriter writer(AtOnce(), "OUT.TXT", TextEncoding::kCp437);
  const std::int16_t four[] = {7, 0, -12, 999};
  writer.WriteNumberLine(four, 4);
  const std::int16_t six[] = {-32768, 32767, 5};  // -32768 fills its field
  writer.WriteNumberLine(six, 6);
  writer.WriteNumberLine(six, 4);  // wider than their fields: written whole
  writer.WriteNumberLine({}, 4);
  const std::int16_t narrow[] = {0, 7, -7, 10};  // no field: as many digits as they take
  writer.WriteNumberLine(narrow, 0);
  writer.WriteNumberLine(narrow, 1);
  std::vector<std::int16_t> many(300, 1234);  // more than one stretch of text
  writer.WriteNumberLine(many, 5);
  const std::int16_t wide[] = {42};
  writer.WriteNumberLine(wide, 1000);
  // One term for each line, CR LF included: four fields of 4 give 16 + 2, and the six-wide values
  // in fields of 4 give 6 + 5 + 4 + 2 = 17. An empty line is 2 bytes, and widths 0 and 1 both give
  // 6 digits and signs + 2.
  EXPECT_EQ(writer.BytesWritten(), 18 + 20 + 17 + 2 + 8 + 8 + 1502 + 1002);
  writer.Close();
  std::string many5;
  for (int k = 0; k < 300; ++k) many5 += " 1234";
  EXPECT_EQ(ReadBytes("OUT.TXT"), "   7   0 -12 999\r\n-32768 32767     5\r\n-3276832767   5\r\n\r\n"
                                  "07-710\r\n07-710\r\n" +
                                      many5 + "\r\n" + std::string(998, ' ') + "42\r\n");
}

// Text of several blocks, in pieces that end on either side of a block's
// end, one of them larger than a block: the file holds it whole and in order.
TEST(TextWriter, TextOfManyBlocksArrivesWhole) {
  ScratchDir scratch;
  std::string expected;
  {
    TextWriter writer(AtOnce(), "BIG.TXT", TextEncoding::kAscii);
    // The fixed start makes the piece sizes the same on every run; the unsigned product wraps
    // around by definition.
    std::uint32_t seed = 5;
    for (int piece = 0; piece < 400; ++piece) {
      seed = seed * 1103515245u + 12345u;
      // Sizes run from 0 to 1499, so empty pieces are possible, except for piece 200 with its
      // 150000 bytes.
      const std::size_t size = piece == 200 ? 150000 : (seed >> 8) % 1500;
      const std::string text(size, static_cast<char>('a' + piece % 26));
      writer.Write(text);
      expected += text;
      // Number lines alternate with the text because both fill the same buffer and must keep their
      // order. Piece 42 adds "    42    -1" and CR LF, 14 bytes.
      const std::int16_t numbers[] = {static_cast<std::int16_t>(piece), -1};
      writer.WriteNumberLine(numbers, 6);
      expected += std::string(6 - std::to_string(piece).size(), ' ') + std::to_string(piece) + "    -1\r\n";
    }
    EXPECT_EQ(writer.BytesWritten(), static_cast<std::int64_t>(expected.size()));
    writer.Close();
  }
  // Makes sure the text exceeds 262144 bytes, so the test cannot shrink unnoticed to a few blocks.
  ASSERT_GT(expected.size(), 4u << 16);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
  EXPECT_TRUE(ReadBytes("BIG.TXT") == expected);
}

TEST(TextWriter, FullDiskAndMissingDirectory) {
  ScratchDir scratch;
  EXPECT_EQ(IoFailureNumber([] {
              // On Linux this device can be opened but refuses writes as a full disk does. The
              // short line may wait in the buffer until Close, so creating, writing and closing
              // are all inside the checked call.
              TextWriter writer(AtOnce(), "/dev/full", TextEncoding::kAscii);
              writer.WriteLine("x");
              writer.Close();
            }),
            101);
  EXPECT_EQ(IoFailureNumber([] { TextWriter writer(AtOnce(), "nodir/X.TXT", TextEncoding::kAscii); }), 3);
  TextWriter quiet;
  // The same missing directory that raised 3 above is answered with false here, without an
  // exception.
  EXPECT_FALSE(quiet.TryCreate(AtOnce(), "nodir/X.TXT", TextEncoding::kAscii));
}
