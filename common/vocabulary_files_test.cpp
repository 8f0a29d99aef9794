/*
 * Checks the path from the command line to a study: the word typed becomes a base name or a
 * refusal, the list's lines become file names, and each vocabulary's header yields a count that
 * decides whether it takes part. Most tests run a table of cases under SCOPED_TRACE, so a failure
 * names its case. The tests that touch files first make a ScratchDir and write their input under
 * relative names with WriteBytes. Failing reads are checked by the number IoFailureNumber gives
 * for them.
 */
#include "common/vocabulary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/io_failure.h"
#include "tests/support/scratch_dir.h"

namespace {

// The result of one call: the base name, empty when the program would end, and the text it would
// print, empty when the word is accepted.
struct ArgumentRun {
  std::optional<std::string> baseName;
  std::string printed;
};

// What the program prints for the words: the refusal, or the usage text.
ArgumentRun RunListArgument(const Arguments& arguments, std::string_view program = "FENKMRG") {
  std::ostringstream out;
  const ListArgument argument = ReadListArgument(arguments);
  if (argument.refusal) {
    // The refusal carries no line end of its own, so the expected texts in the tables end in one.
    out << *argument.refusal << '\n';
  } else if (!argument.baseName) {
    PrintListUsage(program, out);
  }
  return ArgumentRun{argument.baseName, out.str()};
}

}  // namespace

// VocabularyFileOfLine works on the text alone, so no files are needed here. The name part is cut
// to 8 characters before .VOC is added, which is why the TAB case keeps HINDI, the TAB and RE: 5 +
// 1 + 2 characters.
TEST(VocabularyFileOfLine, ListLineRules) {
  struct Case {
    const char* line;
    const char* file;  // nullptr: the line is skipped
  };
  const Case cases[] = {
      {"mydata\\hindi.voc  the Hindi of Delhi", "mydata\\HINDI.VOC"},  // remark dropped
      {"hindi", "HINDI.VOC"},
      {"HINDI.VOC", "HINDI.VOC"},
      {"averylongname.voc", "AVERYLON.VOC"},
      {"c:urdu", "c:URDU.VOC"},
      {"hindi.txt", nullptr},         // another extension: skipped silently
      {"hindi.", nullptr},            // a bare dot is an extension too
      {". a remark line", nullptr},
      {"..\\data\\hindi", nullptr},   // begins with a full stop
      {" hindi.voc", nullptr},        // begins with a blank
      {"", nullptr},
      {"hindi\tremark", "HINDI\tRE.VOC"},  // a TAB does not end the entry
      {"hin.vocx", "HIN.VOC"},        // the extension keeps 4 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<std::string> file = VocabularyFileOfLine(c.line);
    if (c.file == nullptr) {
      // The streamed *file is evaluated only when the check fails, that is, when there is a value
      // to show.
      EXPECT_FALSE(file.has_value()) << *file;
    } else {
      // ASSERT leaves the test here when the value is empty, so the next line never dereferences
      // an empty optional.
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(*file, c.file);
    }
  }
}

// The cut to 8 characters applies to the name part only; the 70 characters of the directory come
// through unchanged and in their own letter case.
TEST(VocabularyFileOfLine, ADeepDirectoryPartIsKeptWhole) {
  std::string directory(70, 'd');
  std::optional<std::string> file = VocabularyFileOfLine(directory + "/hindi");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(*file, directory + "/HINDI.VOC");
}

TEST(ListEntries, EveryLineInOrderWhetherTheFilesExistOrNot) {
  ScratchDir scratch;
  std::string longRemark(400, 'r');
  WriteBytes("STUDY.LST",
             "hindi  first\r\n"
             ". remark\r\n"
             "\r\n"
             "hindi.txt\r\n"
             "HINDI.VOC\r\n"  // the same file again: a second language
             "urdu " + longRemark + "\r\n"
             "nepali\x1A" "ignored\r\n");
  // Of the seven lines three are skipped: the remark, the empty line and the .txt entry. The
  // 400-character remark adds no entry of its own, and the 1Ah byte ends the text, so nepali is
  // the last name.
  EXPECT_EQ(ListEntries("STUDY").files,
            (std::vector<std::string>{"HINDI.VOC", "HINDI.VOC", "URDU.VOC", "NEPALI.VOC"}));

  WriteBytes("EMPTY.LST", "");
  EXPECT_TRUE(ListEntries("EMPTY").files.empty());
  // A missing list file is an I/O failure, while a missing vocabulary merely keeps its name in the
  // result.
  EXPECT_EQ(IoFailureNumber([] { ListEntries("ABSENT"); }), 2);
}

// The literals are split after the escapes because a hex escape takes in every hex digit that
// follows: without the split, the b of benhavn would be read as part of \xB8.
TEST(ListEntries, NamesBeyondAsciiInEitherEncoding) {
  ScratchDir scratch;
  // A name is cut to 8 characters, a letter of two bytes counting one.
  WriteBytes("U.LST", "m\xC3\xBC" "nchener.voc\r\nk\xC3\xB8" "benhavn\r\n");
  StudyList utf8 = ListEntries("U");
  EXPECT_EQ(utf8.encoding, TextEncoding::kUtf8);
  // The first name has 9 letters, as has the second, and each loses its last one; counted in
  // bytes, the cut would come one letter earlier.
  EXPECT_EQ(utf8.files, (std::vector<std::string>{"M\xC3\xBC" "NCHENE.VOC", "K\xC3\xB8" "BENHAV.VOC"}));
  // A code page 437 list names the files as Linux shows them, in UTF-8,
  // unless only a file written with the code page's bytes is there.
  WriteBytes("C.LST", "m\x81nchen\r\nz\x81rich\r\n");
  WriteBytes("Z\x81RICH.VOC", "Z\r\n10\r\n");
  StudyList cp437 = ListEntries("C");
  EXPECT_EQ(cp437.encoding, TextEncoding::kCp437);
  // Neither spelling of the first file exists, so it keeps the UTF-8 name. For the second, the
  // UTF-8 name is not found but the one with byte 81h is, so that one is returned.
  EXPECT_EQ(cp437.files, (std::vector<std::string>{"M\xC3\xBC" "NCHEN.VOC", "Z\x81RICH.VOC"}));
}

TEST(ListEntries, AListOfTenThousandFiles) {
  ScratchDir scratch;
  std::string list;
  for (int i = 0; i < 10000; ++i) list += "l" + std::to_string(i) + "\r\n";
  WriteBytes("BIG.LST", list);
  std::vector<std::string> files = ListEntries("BIG").files;
  ASSERT_EQ(files.size(), 10000u);
  // The count and the last name together show that the list is read to its end: i runs from 0 to
  // 9999.
  EXPECT_EQ(files.back(), "L9999.VOC");
}

TEST(ListArgument, UsageTextWithTheProgramsOwnName) {
  ArgumentRun none = RunListArgument({}, "FENKLPP");
  EXPECT_FALSE(none.baseName.has_value());
  EXPECT_EQ(none.printed,
            "\n"
            "Usage:\n"
            "FENKLPP <file name>\n"
            "in which <file name> is the name of the file containing\n"
            "the list of sample vocabulary files. You may omit its\n"
            "extension, which is always .LST\n"
            "For instance:\n"
            "\n"
            "FENKLPP MYDATA.LST\n"
            "\n"
            "or:\n"
            "\n"
            "FENKLPP MYDATA\n");
  ArgumentRun two = RunListArgument({"a", "b"});
  EXPECT_FALSE(two.baseName.has_value());
  // 28 characters cover the empty line (1), "Usage:" with its line end (7) and the FENKMRG line
  // with its line end (20).
  EXPECT_EQ(two.printed.substr(0, 28), "\nUsage:\nFENKMRG <file name>\n");
}

// The extension is checked before the file is looked for, so mydata.txt is refused for its
// extension although no such file exists. In the echoed word the name is upper-cased and the
// directory part stays as typed.
TEST(ListArgument, RefusalsAndTheBaseName) {
  ScratchDir scratch;
  WriteBytes("MYDATA.LST", "hindi\r\n");
  WriteBytes("data/lower.lst", "hindi\r\n");
  struct Case {
    const char* argument;
    const char* baseName;  // nullptr: refused
    const char* printed;
  };
  const Case cases[] = {
      {"mydata", "MYDATA", ""},
      {"mydata.lst", "MYDATA", ""},
      {"data/lower", "data/LOWER", ""},  // found without regard to letter case
      {"mydata.txt", nullptr, "MYDATA.TXT: extension must be .LST or none\n"},
      {"data/my.voc", nullptr, "data/MY.VOC: extension must be .LST or none\n"},
      {"other", nullptr, "OTHER.LST not found.\n"},
      {"data", nullptr, "DATA.LST not found.\n"},  // a directory is no list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    ArgumentRun run = RunListArgument({c.argument});
    EXPECT_EQ(run.printed, c.printed);
    if (c.baseName == nullptr) {
      EXPECT_FALSE(run.baseName.has_value());
    } else {
      ASSERT_TRUE(run.baseName.has_value());
      EXPECT_EQ(*run.baseName, c.baseName);
    }
  }
}

// The header is read leniently up to the number: blanks, TABs and an empty line before it are
// passed over, and a file that ends first counts as 0. The 45 characters cut from the
// 300-character name are not mistaken for the count. A negative count is read as it stands;
// refusing it is left to TakesPart.
TEST(ReadVocabularyHeader, NameLineAndDeclaredCount) {
  ScratchDir scratch;
  std::string longName(300, 'n');
  struct Case {
    const char* label;
    std::string bytes;
    std::string name;
    std::int16_t count;
  };
  const Case cases[] = {
      {"remark after the count", "Hindi of Delhi \r\n100 items\r\nhaath\r\n", "Hindi of Delhi ", 100},
      {"blanks and TABs first", " Urdu\r\n \t 12\r\n", " Urdu", 12},
      {"count on the first item line", "Nepali\r\n\r\n10\r\nhaat\r\n", "Nepali", 10},
      {"name line cut", longName + "\r\n15\r\n", std::string(255, 'n'), 15},
      {"only a name line", "Marathi\r\n", "Marathi", 0},
      {"empty file", "", "", 0},
      {"negative", "Odd\r\n-5\r\n", "Odd", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes("LANG.VOC", c.bytes);
    VocabularyHeader header = ReadVocabularyHeader("LANG.VOC");
    EXPECT_EQ(header.name, c.name);
    EXPECT_EQ(header.itemCount, c.count);
  }
}

// Text where the number should be is an error, unlike a file that ends too early. 100items fails
// because letters follow the digits directly, haath because the search past the empty line meets a
// word, and 70000 because it exceeds 32767.
TEST(ReadVocabularyHeader, ACountThatIsNoWholeNumberFailsWith106) {
  ScratchDir scratch;
  for (const char* bytes : {"Hindi\r\n100items\r\n", "Hindi\r\nten\r\n", "Hindi\r\n\r\nhaath\r\n",
                            "Hindi\r\n70000\r\n", "Hindi\r\n\x01\xff\xfe\r\n"}) {
    SCOPED_TRACE(bytes);
    WriteBytes("BAD.VOC", bytes);
    EXPECT_EQ(IoFailureNumber([] { ReadVocabularyHeader("BAD.VOC"); }), 106);
  }
  EXPECT_EQ(IoFailureNumber([] { ReadVocabularyHeader("ABSENT.VOC"); }), 2);
}

TEST(ReadVocabularyHeaderFrom, LeavesTheReaderAtTheFirstItem) {
  ScratchDir scratch;
  WriteBytes("LANG.VOC", "Hindi\r\n12 items\r\nhaath\r\n");
  TextReader reader("LANG.VOC");
  EXPECT_EQ(ReadVocabularyHeaderFrom(reader).itemCount, 12);
  std::string item;
  // Reading on with the same reader shows that the remark " items" was skipped with the count
  // line; otherwise it would come back here in place of haath.
  ASSERT_TRUE(reader.ReadLine(item));
  EXPECT_EQ(item, "haath");
}

// With the range 10 to 1000, the first case runs so: 5 is too low and fixes nothing, 200 fixes the
// count, and 150 is refused although it lies in the range, because it is not 200.
TEST(TakesPart, TheFirstCountInRangeFixesTheStudy) {
  struct Case {
    const char* label;
    std::vector<std::int16_t> declared;
    std::vector<bool> takesPart;
    std::int16_t fixed;
  };
  const Case cases[] = {
      {"5, 200, 150", {5, 200, 150}, {false, true, false}, 200},
      {"0 fixes nothing", {0, 12, 12}, {false, true, true}, 12},
      {"above the range", {2000, 100, 2000}, {false, true, false}, 100},
      {"the bounds", {10, 10}, {true, true}, 10},
      {"upper bound", {1000, 999}, {true, false}, 1000},
      {"below", {9, -3}, {false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One variable serves all files of a case, since TakesPart keeps the study's count in it from
    // call to call; 0 means none is fixed yet.
    std::int16_t fixed = 0;
    for (std::size_t i = 0; i < c.declared.size(); ++i) {
      EXPECT_EQ(TakesPart(VocabularyHeader{"x", c.declared[i]}, ItemCountRange{10, 1000}, fixed),
                c.takesPart[i])
          << "file " << i + 1;
    }
    EXPECT_EQ(fixed, c.fixed);
  }
}

// Each entry of the list stands for one outcome of the search: found here, found beside the list,
// found nowhere, or not to be looked for beside the list at all.
TEST(ListEntries, AVocabularyNotInTheCurrentFolderIsLookedForBesideTheList) {
  ScratchDir scratch;
  std::filesystem::create_directories("study/data");
  std::filesystem::create_directories("Other");
  WriteBytes("study/MYDATA.LST", "hindi\r\nurdu\r\nnepali\r\ndata\\bengali\r\nother\\tamil\r\n"
                                 "ghost\r\n/nowhere/root\r\nfolder\r\n");
  WriteBytes("HINDI.VOC", "Hindi\r\n10\r\n");          // here: the current folder comes first
  WriteBytes("study/HINDI.VOC", "Hindi\r\n10\r\n");
  WriteBytes("study/urdu.voc", "Urdu\r\n10\r\n");      // beside the list, in lower case
  WriteBytes("study/NEPALI.VOC", "Nepali\r\n10\r\n");
  WriteBytes("study/data/BENGALI.VOC", "Bengali\r\n10\r\n");  // the entry's folder beside the list
  WriteBytes("other/TAMIL.VOC", "Tamil\r\n10\r\n");  // the entry's folder here, as found
  std::filesystem::create_directory("FOLDER.VOC");     // a directory here is no file to look on for
  // ListEntries goes on to the list's folder only when the probe answers kMissing. The directory
  // FOLDER.VOC gives another answer, so this file is not chosen.
  WriteBytes("study/FOLDER.VOC", "Folder\r\n10\r\n");
  const StudyList study = ListEntries("study/mydata");
  EXPECT_EQ(study.listFolder, "study/");
  // A name found beside the list is the list's folder put before the entry, whose backslash stays:
  // study/ and data\BENGALI.VOC. GHOST.VOC is in neither place and keeps its plain name.
  EXPECT_EQ(study.files,
            (std::vector<std::string>{"HINDI.VOC", "study/URDU.VOC", "study/NEPALI.VOC",
                                      "study/data\\BENGALI.VOC", "other\\TAMIL.VOC", "GHOST.VOC",
                                      "/nowhere/ROOT.VOC", "FOLDER.VOC"}));
  EXPECT_EQ(WhereNotFound(study, "GHOST.VOC"), " in the current folder or in study/");
  // An entry from the root is never joined to the list's folder, so there is no second place to
  // report.
  EXPECT_EQ(WhereNotFound(study, "/nowhere/ROOT.VOC"), "");

  // A list in the current folder: one place to look.
  WriteBytes("HERE.LST", "ghost\r\n");
  const StudyList here = ListEntries("HERE");
  EXPECT_EQ(here.files, std::vector<std::string>{"GHOST.VOC"});
  // The list's folder is empty here, which switches off both the second search and the text about
  // it.
  EXPECT_EQ(WhereNotFound(here, "GHOST.VOC"), "");
}
