/*
 * Checks the naming rules with tables of input and expected result, and the search for folders and
 * files against real ones. The tests that touch the disk set up a ScratchDir before writing, and
 * their relative names are found below its path. Letter case in the names written to disk matters,
 * because the expected results depend on which spelling exists and which sorts first.
 */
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
  // "a.b.c" is split at its first dot, and ".B.C" just fits the 4 characters of an extension. In
  // "dir.d/file" the dot lies before the last separator, so it starts no extension.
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
    // The rows share the same assertions, so the trace is what tells which input failed.
    SCOPED_TRACE(c.typed);
    DosName split = SplitDosName(c.typed);
    EXPECT_EQ(split.directory, c.directory);
    EXPECT_EQ(split.name, c.name);
    EXPECT_EQ(split.extension, c.extension);
  }
  // The directory is 142 characters long, well past the DOS limit of 67.
  const std::string deep = std::string(70, 'd') + "/" + std::string(70, 'e') + "/";
  EXPECT_EQ(SplitDosName(deep + "x.pc").directory, deep);  // no DOS limit on folders
  EXPECT_EQ(BaseName(SplitDosName("study/data.pc")), "study/DATA");
}

TEST(MarkedName, TheMarkFollowsAShortNameAndTakesTheEighthCharacter) {
  EXPECT_EQ(MarkedName("MYDATA", '$'), "MYDATA$");
  // Seven characters leave room for a mark of one, so nothing is cut.
  EXPECT_EQ(MarkedName("MYDATA$", '_'), "MYDATA$_");
  EXPECT_EQ(MarkedName("ABCDEFGH", '$'), "ABCDEFG$");
  EXPECT_EQ(MarkedName("", '_'), "_");
  // A mark of two, and names beyond ASCII cut by their characters.
  EXPECT_EQ(MarkedName("MYDATA", "_B"), "MYDATA_B");
  EXPECT_EQ(MarkedName("WALWORTH", "_B"), "WALWOR_B");
  EXPECT_EQ(MarkedName("VORO", "_B"), "VORO_B");
  // The name has 7 characters but 8 bytes in UTF-8; a cut at 7 bytes would split the Ö.
  EXPECT_EQ(MarkedName("ABCDEFÖ", '_'), "ABCDEFÖ_");
  EXPECT_EQ(MarkedName("ABCDEFGÖ", '$'), "ABCDEFG$");
  // The mark leaves room for 6 characters, which here take 9 bytes.
  EXPECT_EQ(MarkedName("ÄÖÜABCDE", "_B"), "ÄÖÜABC_B");
}

TEST(EchoArgument, UpperCasesAllButTheDirectory) {
  EXPECT_EQ(EchoArgument("mydata.txt"), "MYDATA.TXT");
  EXPECT_EQ(EchoArgument("study/averylongname.txt"), "study/AVERYLONGNAME.TXT");
}

TEST(ResolveExisting, FallsBackToACaseInsensitiveMatchInTheSameDirectory) {
  ScratchDir scratch;
  WriteBytes("sub/data.pc", "x");
  // HostPath only exchanges the separators; it keeps the case and does not look at the disk.
  EXPECT_EQ(HostPath("sub\\DATA.PC"), "sub/DATA.PC");
  EXPECT_EQ(ResolveExisting("sub\\DATA.PC"), "sub/data.pc");
  // With no match the computed name comes back, so that an error can report it.
  EXPECT_EQ(ResolveExisting("sub/OTHER.PC"), "sub/OTHER.PC");
  // This name has no slash, so the search runs in the current directory.
  WriteBytes("DATA.PC", "y");
  EXPECT_EQ(ResolveExisting("DATA.PC"), "DATA.PC");
}

TEST(ResolveDirectories, EveryFolderNotFoundAsTypedIsMatchedWithoutRegardToCase) {
  ScratchDir scratch;
  WriteBytes("Study/Lists/ufrpdfu.voc", "x");
  WriteBytes("Study/lists/other.voc", "x");  // "Lists" comes first in byte order
  WriteBytes("data/x.voc", "x");
  WriteBytes("Data/y.voc", "x");
  WriteBytes("notes", "x");                  // a file never stands for a folder
  WriteBytes("NOTES/z.voc", "x");
  // An absolute path begins with an empty component, which must survive for the result to stay
  // absolute.
  const std::string here = scratch.Path().string();
  struct Case {
    std::string typed;
    std::string existing;     // ResolveExisting
    std::string directories;  // ResolveDirectories, where a new file goes
  };
  // Folders are chosen one at a time without going back: STUDY/LISTS settles on "Lists", the first
  // in byte order, although other.voc lies in "lists". Typed as "lists", the folder exists and is
  // taken. For NOWHERE the search ends at the first component, so LISTS below it keeps its case.
  const Case cases[] = {
      {"STUDY\\LISTS\\UFRPDFU.VOC", "Study/Lists/ufrpdfu.voc", "Study/Lists/UFRPDFU.VOC"},
      {"study/lists/OTHER.VOC", "Study/lists/other.voc", "Study/lists/OTHER.VOC"},
      {"STUDY/LISTS/OTHER.VOC", "Study/Lists/OTHER.VOC", "Study/Lists/OTHER.VOC"},
      {"DATA/Y.VOC", "Data/y.voc", "Data/Y.VOC"},      // the first of two matches
      {"data/X.VOC", "data/x.voc", "data/X.VOC"},      // as typed when it exists
      {"Notes/Z.VOC", "NOTES/z.voc", "NOTES/Z.VOC"},
      {"./STUDY/../DATA/X.VOC", "./Study/../Data/X.VOC", "./Study/../Data/X.VOC"},
      {"NOWHERE/LISTS/A.VOC", "NOWHERE/LISTS/A.VOC", "NOWHERE/LISTS/A.VOC"},
      {"STUDY.ERR", "STUDY.ERR", "STUDY.ERR"},
      {here + "/STUDY//LISTS/UFRPDFU.VOC", here + "/Study//Lists/ufrpdfu.voc",
       here + "/Study//Lists/UFRPDFU.VOC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The two results differ only in the last component, which ResolveDirectories leaves as typed.
    EXPECT_EQ(ResolveExisting(c.typed), c.existing);
    EXPECT_EQ(ResolveDirectories(c.typed), c.directories);
  }
}

TEST(NamePartOf, LettersAndDigitsUpperCasedAccentsDroppedCutToEight) {
  struct Case {
    const char* text;
    const char* part;
  };
  // Spaces, hyphens and apostrophes are dropped before the cut, so "South Saami" becomes the ten
  // letters SOUTHSAAMI and then SOUTHSAA. In the last row the lone byte FCh is no valid UTF-8; the
  // text is kept as bytes and that one is dropped as no letter.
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
  // The third STANDARD tries STANDAR2, finds it taken and goes on to STANDAR3.
  EXPECT_EQ(UniqueNameParts({"STANDARD", "STANDARD", "VEPS", "VEPS", "STANDARD"}, "LANGUAGE"),
            (Parts{"STANDARD", "STANDAR2", "VEPS", "VEPS2", "STANDAR3"}));
  // A part that is itself a numbered one is not taken twice.
  EXPECT_EQ(UniqueNameParts({"STANDAR2", "STANDARD", "STANDARD"}, "LANGUAGE"),
            (Parts{"STANDAR2", "STANDARD", "STANDAR3"}));
  EXPECT_EQ(UniqueNameParts({"", "", "X"}, "LANGUAGE"), (Parts{"LANGUAGE", "LANGUAG2", "X"}));
  // Both SWEDISH and SWEDISH2 are taken beforehand; SWEDISH3 has 8 characters, so no letter is
  // lost.
  EXPECT_EQ(UniqueNameParts({"SWEDISH", "GERMAN"}, "LANGUAGE", {"SWEDISH", "SWEDISH2"}),
            (Parts{"SWEDISH3", "GERMAN"}));
  // The first of the twelve stays whole and the one at index n ends in n + 1, so index 9 is the
  // first to need two digits and a stem of six.
  Parts many(12, "ABCDEFGH");
  Parts unique = UniqueNameParts(many, "LANGUAGE");
  EXPECT_EQ(unique[9], "ABCDEF10");
  EXPECT_EQ(unique[11], "ABCDEF12");
}
