/*
 * Runs the whole editor on a scripted terminal and judges it by exit code, screen rows, closing
 * lines and the bytes of the files it leaves; one plain table check covers the extension lookup.
 * An EditorSession plays its keys inside its constructor, so the checks after it look at a run
 * that is already over. Once a matrix is up, a script without Alt-x runs dry on purpose, which
 * keeps the screen the editor was waiting on. Sessions within a test share one scratch directory,
 * so a later one may open what an earlier one wrote, and their order matters.
 */
#include "editor/editor_program.h"

#include <gtest/gtest.h>

#include "editor/editor_fixtures.h"
#include "editor/matrix_files.h"
#include "editor/matrix_screen.h"
#include "platform/plain_text.h"
#include "tests/support/scratch_dir.h"

namespace {

// Spelled out again rather than taken from kUsage, so a change to the program's text has to be
// made here too.
const char kUsageText[] =
    "\n"
    "\n"
    "Usage:\n"
    "FENKED <file of cognate percentages>\n"
    "For example: FENKED MYDATA.PC\n"
    "\n"
    "The filename extension must be .PC, .TPC, .DPC, or none.\n"
    "If no extension is given, .PC will be used.\n"
    "If the file does not exist it will be created.\n";

}  // namespace

// 6 is the answer for whatever is not one of the six. The lookup minds case (".pc" gives 6), so an
// extension must be upper-cased before it gets here.
TEST(ExtensionIndex, TheSixKindsInTheirOrder) {
  struct Case {
    const char* extension;
    int index;
  };
  const Case cases[] = {{".PC", 0},  {".TPC", 1}, {".DPC", 2}, {".LPP", 3}, {".TLP", 4},
                        {".DLP", 5}, {"", 6},     {".", 6},    {".pc", 6},  {".XYZ", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(ExtensionIndex(c.extension), c.index);
  }
}

TEST(RunFenked, TheUsageTextStaysOnTheScreen) {
  ScratchDir scratch;
  // "mydata." is refused because its extension is "." and not empty, so the default .PC does not
  // step in. With three arguments ParseCommandLine leaves the extension empty, which ends in the
  // same usage text.
  const std::vector<std::vector<std::string>> commandLines = {
      {}, {"mydata.xyz"}, {"mydata."}, {"mydata.pcx"}, {"a.pc", "US", "more"}};
  for (const auto& arguments : commandLines) {
    SCOPED_TRACE(arguments.size());
    EditorSession run(arguments, "");
    // The script is empty, so this holds only if the usage path never waits for a key.
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.terminal.console, kUsageText);
  }
}

TEST(RunFenked, ANewMatrixOfTenUnnamedLanguages) {
  ScratchDir scratch;
  EditorSession run({"mydata"}, "");
  EXPECT_EQ(run.Row(1), "Editing MYDATA.PC");
  EXPECT_EQ(run.Status(), "Unnamed (2), Unnamed (1): 0%");
  // Screen row 13 is language 10, the last: nine zeros of 4 characters each, then the name.
  EXPECT_EQ(run.Row(13), "   0   0   0   0   0   0   0   0   0 Unnamed");
  EXPECT_EQ(run.Row(14), "");
  // No answer to "Save changes?" is needed here, since nothing was typed and the matrix does not
  // count as unsaved.
  EditorSession leave({"mydata"}, "Alt-x");
  EXPECT_FALSE(Exists("MYDATA.PC"));  // nothing is written until saved
  // The 5 goes into cell (2, 1), Enter stores it, and y answers the question that Alt-x now asks.
  EditorSession saved({"mydata"}, "5 Enter Alt-x y");
  EXPECT_EQ(saved.terminal.console, "New data is in MYDATA.PC\n");
  const std::string start =
      "10 lists\r\n% (cognates per hundred)\r\nUnnamed\r\n2 Unnamed\r\n   5\r\n";
  EXPECT_EQ(ReadBytes("MYDATA.PC").substr(0, start.size()), start);
}

TEST(RunFenked, AViewOnlyFileThatIsMissing) {
  ScratchDir scratch;
  EditorSession run({"C:\\WORK\\mydata.tpc"}, "");
  EXPECT_FALSE(run.keysRanOut);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.terminal.console, "\n\nC:\\WORK\\MYDATA.TPC not found.\n");
}

TEST(RunFenked, TheNamesDerivedFromTheArgument) {
  ScratchDir scratch;
  std::filesystem::create_directory("work");
  struct Case {
    const char* argument;
    const char* file;  // written as the fixture
    const char* title;
    const char* formatted;  // the closing line after F
  };
  // The directory keeps its spelling while name and extension are upper-cased.
  const Case cases[] = {
      {"work/mydata", "work/MYDATA.PC", "Editing work/MYDATA.PC", "work/MYDATA.PPC"},
      {"work/mydata.tpc", "work/MYDATA.TPC", "Viewing work/MYDATA.TPC", "work/MYDATA.PTP"},
      {"m.dpc", "M.DPC", "Viewing M.DPC", "M.PDP"},
      {"m.lpp", "M.LPP", "Viewing M.LPP", "M.PLP"},
      {"m.tlp", "M.TLP", "Viewing M.TLP", "M.PTL"},
      {"m.dlp", "M.DLP", "Viewing M.DLP", "M.PDL"},
      {"longname123.pc", "LONGNAME.PC", "Editing LONGNAME.PC", "LONGNAME.PPC"},  // cut to 8
      {"lower.pc", "lower.pc", "Editing LOWER.PC", "LOWER.PPC"},  // found without regard to case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    WriteFixtureMatrix(c.file, 3);
    EditorSession view({c.argument}, "");
    EXPECT_EQ(view.Row(1), c.title);
    EditorSession run({c.argument}, "F Enter Enter Alt-x");
    // Formatting does not mark the matrix as changed, so Alt-x leaves without a question and this
    // is the only closing line.
    EXPECT_EQ(run.terminal.console, std::string("Formatted data is in ") + c.formatted + "\n");
    EXPECT_TRUE(Exists(c.formatted));
  }
  // Saving overwrites the file that was opened, also under its lower-case name.
  EditorSession save({"lower"}, "5 Enter F2 Alt-x");
  EXPECT_EQ(save.terminal.console, "New data is in LOWER.PC\n");
  EXPECT_FALSE(Exists("LOWER.PC"));
  // Entry 1 is language 2, whose only value was 27 in the fixture: (2 * 7 + 1 * 3) % 90 + 10.
  EXPECT_EQ(MatrixRows("lower.pc")[1], "L2: 5");
}

TEST(SaveMatrix, TheKindLineAndTwentyValuesToALine) {
  ScratchDir scratch;
  // As another program writes it: another kind line, names longer than 20
  // characters, values laid out in its own way.
  std::string file =
      "23 lists\r\n% Simulated cognate percentages\r\n" + std::string(30, 'a') + "\r\n";
  for (int i = 2; i <= 23; ++i) {
    file += std::to_string(i) + " Language number " + std::to_string(i) + " of the family\r\n";
    for (int j = 1; j < i; ++j) {
      // Where the last value of a language is also a seventh one, as for language 8, two line ends
      // follow each other and the reader has to get past the blank line.
      file += " " + std::to_string(FixtureValue(i, j)) + (j % 7 == 0 ? "\r\n" : "");
    }
    file += "\r\n";
  }
  WriteBytes("SIM.PC", file);
  EditorSession run({"sim"}, "F2 Alt-x");
  const std::string saved = ReadBytes("SIM.PC");
  std::string expected = "23 lists\r\n% (cognates per hundred)\r\n" + std::string(20, 'a') + "\r\n";
  for (int i = 2; i <= 23; ++i) {
    // The cut falls by the length of the number: "Language number 2 of", but "Language number 10
    // o".
    expected += std::to_string(i) + " " +
                std::string("Language number " + std::to_string(i) + " of the").substr(0, 20) +
                "\r\n";
    for (int j = 1; j < i; ++j) {
      expected += RightAligned(FixtureValue(i, j), 4);
      // Language 21 has exactly 20 values, so both conditions hold at once and still only one line
      // end is written. Languages 22 and 23 carry 1 and 2 values over to a second line.
      if (j % 20 == 0 || j == i - 1) expected += "\r\n";
    }
  }
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(run.terminal.console, "");  // written, nothing changed
}

TEST(RunFenked, BadMatrixFilesAreRefusedOrReported) {
  ScratchDir scratch;
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* console;  // for a refusal
  };
  std::string manyNames = "3 lists\r\n%\r\n" + std::string(255, 'n') + "\r\n2 " +
                          std::string(255, 'm') + "\r\n 50\r\n3 " + std::string(255, 'o') +
                          "\r\n 40 30\r\n";
  // Files that end too early give 100, text that is no number or too large a number gives 106, and
  // a count outside 2 to 10000 gives 1 with a message. The files with 40000 and -3 hold nothing
  // but the count line, so the count must be judged before the names are read; otherwise they
  // would fail as truncated.
  const Case cases[] = {
      {"empty", "", 100, ""},
      {"truncated", "3 lists\r\n%\r\nA\r\n2 B\r\n  50\r\n3 C\r\n  40", 100, ""},
      {"no values", "3 lists\r\n%\r\nA\r\n", 100, ""},
      {"garbage", "\x01\x02garbage\xFF", 106, ""},
      {"a bad value", "3 lists\r\n%\r\nA\r\n2 B\r\n  5x\r\n", 106, ""},
      {"a huge value", "2 lists\r\n%\r\nA\r\n2 B\r\n  99999\r\n", 106, ""},
      {"a huge count", "99999999999 lists\r\n", 106, ""},
      {"too many", "10001 lists\r\n%\r\nA\r\n", 1,
       "\n\nM.PC: at most 10000 languages can be edited, the file holds 10001.\n"},
      {"far too many", "40000 lists\r\n", 1,
       "\n\nM.PC: at most 10000 languages can be edited, the file holds 40000.\n"},
      {"one", "1 lists\r\n%\r\nA\r\n", 1,
       "\n\nM.PC: the editor needs at least 2 languages, the file holds 1.\n"},
      {"negative", "-3 lists\r\n", 1,
       "\n\nM.PC: the editor needs at least 2 languages, the file holds -3.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("M.PC", c.bytes);
    EditorSession run({"m"}, "Alt-x");
    EXPECT_FALSE(run.keysRanOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // A refusal must still hand the terminal back, whichever exit code it ends with.
    EXPECT_TRUE(run.terminal.closed);
    EXPECT_EQ(run.terminal.KeysLeft(), 1u);  // the screen was never drawn
    EXPECT_EQ(run.terminal.console, c.console);
    EXPECT_EQ(ReadBytes("M.PC"), c.bytes);
  }
  // Names of 255 characters are cut to 20.
  WriteBytes("M.PC", manyNames);
  EditorSession names({"m"}, "Down Right");
  // Down and Right lead from (2, 1) to (3, 2), the second value of the line " 40 30".
  EXPECT_EQ(names.Status(), std::string(20, 'o') + " (3), " + std::string(20, 'm') + " (2): 30%");
  // 180 languages open.
  WriteFixtureMatrix("M.PC", 180);
  EditorSession largest({"m"}, "PgDn End");
  // PgDn goes to the bottom of column 1 and End to the last cell of that row, (180, 179), which
  // holds 97.
  EXPECT_EQ(largest.Status(), FixtureStatus(180, 179));
}

TEST(RunFenked, AFailureOfTheFileSystemOnWritingIsSaidAndTheEditorGoesOn) {
  ScratchDir scratch;
  // A new matrix in a directory that does not exist: saving, formatting and
  // the save of the question fail with "path not found", and say so.
  struct Case {
    const char* keys;
    const char* status;
  };
  const Case cases[] = {
      {"F2", "nodir/NEW.PC could not be written: the folder does not exist"},
      {"F Enter Enter", "nodir/NEW.PPC could not be written: the folder does not exist"},
      {"5 Enter Alt-x y", "nodir/NEW.PC could not be written: the folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession run({"nodir/new"}, c.keys);
    // The keys running out shows that the editor was still waiting for input after the failure. In
    // the last case this means that a failed save cancels leaving, so the edits are not lost.
    EXPECT_TRUE(run.keysRanOut);
    EXPECT_EQ(run.Status(), c.status);
    EXPECT_EQ(run.Beeps(), 1);
  }
}
