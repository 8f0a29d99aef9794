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
