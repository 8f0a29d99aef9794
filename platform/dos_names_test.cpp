#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

TEST(SplitDosName, DirectoryAsTypedNameAndExtensionUpperCasedAndCut) {
  struct Case {
    const char* typed;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"data", "", "DATA", ""},
      {"data.lpp", "", "DATA", ".LPP"},
      {"averylongname.voc", "", "AVERYLON", ".VOC"},
      {"mydata\\hindi.voc", "mydata\\", "HINDI", ".VOC"},
      {"study/sub/x.pc", "study/sub/", "X", ".PC"},
      {"c:data.pc", "c:", "DATA", ".PC"},
      {"..\\data\\hindi", "..\\data\\", "HINDI", ""},
      {"name.extension", "", "NAME", ".EXT"},
      {"a.b.c", "", "A", ".B.C"},
      {"dir.d/file", "dir.d/", "FILE", ""},
      {"", "", "", ""},
      {"\xe4x.pc", "", "\xe4X", ".PC"},  // only a to z change case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DosName split = SplitDosName(c.typed);
    EXPECT_EQ(split.directory, c.directory);
    EXPECT_EQ(split.name, c.name);
    EXPECT_EQ(split.extension, c.extension);
  }
  EXPECT_EQ(SplitDosName("abcdef/x", 3).directory, "abc");
  EXPECT_EQ(BaseName(SplitDosName("study/data.pc")), "study/DATA");
}

TEST(EchoArgument, UpperCasesAllButTheDirectory) {
  EXPECT_EQ(EchoArgument("mydata.txt"), "MYDATA.TXT");
  EXPECT_EQ(EchoArgument("study/averylongname.txt"), "study/AVERYLONGNAME.TXT");
}

TEST(ResolveExisting, FallsBackToACaseInsensitiveMatchInTheSameDirectory) {
  ScratchDir scratch;
  WriteBytes("sub/data.pc", "x");
  EXPECT_EQ(HostPath("sub\\DATA.PC"), "sub/DATA.PC");
  EXPECT_EQ(ResolveExisting("sub\\DATA.PC"), "sub/data.pc");
  EXPECT_EQ(ResolveExisting("sub/OTHER.PC"), "sub/OTHER.PC");
  WriteBytes("DATA.PC", "y");
  EXPECT_EQ(ResolveExisting("DATA.PC"), "DATA.PC");
  // The directory part is not matched without regard to case.
  EXPECT_EQ(ResolveExisting("SUB/DATA.PC"), "SUB/DATA.PC");
}

TEST(NamePartOf, LettersAndDigitsUpperCasedAccentsDroppedCutToEight) {
  struct Case {
    const char* text;
    const char* part;
  };
  const Case cases[] = {
      {"South Saami", "SOUTHSAA"},
      {"V\xc3\xb5ro South Estonian", "VOROSOUT"},         // õ precomposed
      {"Vo\xcc\x83ro", "VORO"},                           // o and a combining tilde
      {"'\xc5\x8dlelo Hawai'i", "OLELOHAW"},              // ō
      {"Komi-Zyrian", "KOMIZYRI"},
      {"Tupi 2", "TUPI2"},
      {"\xef\xac\x81nnish", "FINNISH"},                    // the ligature ﬁ
      {"\xd0\x9a\xd0\xbe\xd0\xbc\xd0\xb8", ""},           // Коми: no Latin letter
      {"Gr\xfcn", "GRN"},                                 // not UTF-8: byte by byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NamePartOf(c.text), c.part);
  }
}

TEST(UniqueNameParts, ATakenPartEndsInTheSmallestNewNumber) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(UniqueNameParts({"STANDARD", "STANDARD", "VEPS", "VEPS", "STANDARD"}, "LANGUAGE"),
            (Parts{"STANDARD", "STANDAR2", "VEPS", "VEPS2", "STANDAR3"}));
  // A part that is itself a numbered one is not taken twice.
  EXPECT_EQ(UniqueNameParts({"STANDAR2", "STANDARD", "STANDARD"}, "LANGUAGE"),
            (Parts{"STANDAR2", "STANDARD", "STANDAR3"}));
  EXPECT_EQ(UniqueNameParts({"", "", "X"}, "LANGUAGE"), (Parts{"LANGUAGE", "LANGUAG2", "X"}));
  Parts many(12, "ABCDEFGH");
  Parts unique = UniqueNameParts(many, "LANGUAGE");
  EXPECT_EQ(unique[9], "ABCDEF10");
  EXPECT_EQ(unique[11], "ABCDEF12");
}
