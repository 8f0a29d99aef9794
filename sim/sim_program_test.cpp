/*
 * Runs the simulator from end to end through RunSim and compares its console text, its exit code
 * and the files it leaves behind. The tests write a command file, choose the memory, disk and
 * clock figures the run is shown, and read the outputs back byte for byte. The Fenksim helpers
 * check the exit code and hand back the console text; tests that accept either code, or that
 * provoke an I/O error, call RunSim themselves. Files are named relative to the current folder, so
 * the ScratchDir or SmallDisk has to be set up before the first file is written.
 */
#include "sim/sim_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

#include "sim/sim_fixtures.h"
#include "platform/machine_figures.h"
#include "tests/support/program_run.h"
#include "tests/support/error_files.h"
#include "tests/support/small_disk.h"

namespace {

// The console of a run that must end with the given exit code.
std::string Fenksim(const Arguments& arguments, const Machine& machine, int exitCode = 0) {
  TestConsole io;
  // A wrong exit code is recorded without ending the test, so the console text is still returned
  // and compared by the caller.
  EXPECT_EQ(RunSim(arguments, machine, io.console), exitCode);
  return io.out.str();
}

// Builds the machine from plain figures; a test that needs a figure to change during the run
// builds its own Machine and uses the overload above.
std::string Fenksim(const Arguments& arguments, Figures figures = {}, int exitCode = 0) {
  return Fenksim(arguments, MachineWith(figures), exitCode);
}

// A run that stops, or finds errors, ends with exit code 1.
std::string FailingFenksim(const Arguments& arguments, Figures figures = {}) {
  return Fenksim(arguments, figures, 1);
}

// CheckArgument refuses all four command lines before SimRun is constructed. That order matters,
// because SimRun opens the command file and sets up the error file, while a refused command line
// must leave the folder untouched.
TEST(RunSim, RefusesBadCommandLines) {
  ScratchDir scratch;
  const std::string usage =
      "\n\nUsage:\nFENKSIM <file of simulation commands>\nFor example: FENKSIM MYDATA.SIM\n\n"
      "The filename extension must be .SIM or none.\nIf no extension is given, .SIM will be used.\n";
  EXPECT_EQ(FailingFenksim({}), usage);
  EXPECT_EQ(FailingFenksim({"a", "b"}), usage);
  EXPECT_EQ(FailingFenksim({"mydata.dat"}), "MYDATA.DAT: extension must be .SIM or none\n");
  EXPECT_EQ(FailingFenksim({"mydata"}), "MYDATA.SIM not found.\n");
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));  // nothing was created
}

TEST(RunSim, NamesTheFilesOfARun) {
  ScratchDir scratch;
  // A name part of eight characters has no room for the mark, so the "$" takes the place of the
  // last one: ABCDEFGH gives ABCDEFG$.PC. The log and the error file keep the full name.
  WriteCommandFile("ABCDEFGH.SIM", kExampleCommandFile);
  std::string console = Fenksim({"abcdefgh.sim"});
  EXPECT_NE(console.find("Cognate percentages are in ABCDEFG$.PC\n   Log of simulation is in ABCDEFGH.LOG\n"),
            std::string::npos);
  EXPECT_TRUE(Exists("ABCDEFG$.PC"));
  EXPECT_TRUE(Exists("ABCDEFGH.LOG"));
  EXPECT_FALSE(Exists("ABCDEFGH.ERR"));

  std::filesystem::create_directory("sub");
  WriteCommandFile("sub/MY.SIM", kExampleCommandFile);
  // The two characters of MY leave room for the "$", which is appended here: MY$.PC. The folder
  // stays in front of both names, and the missing extension is filled in as .SIM.
  console = Fenksim({"sub/my"});
  EXPECT_NE(console.find("in sub/MY$.PC\n   Log of simulation is in sub/MY.LOG\n"), std::string::npos);
  // The heading before the file name is 26 characters, so 34 take in "sub/MY.S" and show that the
  // log names the command file with its folder.
  EXPECT_EQ(ReadBytes("sub/MY.LOG").substr(0, 34), "Simulation of the tree in sub/MY.S");

  // A folder typed in another case than the disk shows it: the outputs go
  // into the folder as found, the console shows it as typed.
  WriteCommandFile("Sims/my.sim", kExampleCommandFile);
  console = Fenksim({"SIMS/my"});
  EXPECT_NE(console.find("in SIMS/MY$.PC\n   Log of simulation is in SIMS/MY.LOG\n"), std::string::npos);
  EXPECT_TRUE(Exists("Sims/MY$.PC"));
  EXPECT_EQ(ReadBytes("Sims/MY.LOG").substr(0, 35), "Simulation of the tree in SIMS/MY.S");
  EXPECT_FALSE(Exists("Sims/MY.ERR"));
}

// Ownership is judged by the first lines of the file, in IsSimulationErrorFile: an empty file or
// one that begins with "No family tree found" counts as the simulator's. A file of the same name
// from another program has to survive a run without errors.
TEST(RunSim, ACleanRunRemovesOnlyItsOwnEarlierErrorFile) {
  ScratchDir scratch;
  WriteCommandFile("MYDATA.SIM", kExampleCommandFile);
  ExpectOnlyItsOwnRemoved("MYDATA.ERR", ErrorFileOwner::kSimulation, [] { Fenksim({"mydata"}); });
}

TEST(RunSim, AByteOrderMarkLeavesTheFirstSettingReadable) {
  ScratchDir scratch;
  // The mark stands directly before ITEMS, so it must be dropped before the first line is split
  // into settings. The last name is written as two literals because a hex escape takes in every
  // hex digit after it, and the "a" of "aise" is one.
  WriteCommandFile("ONE.SIM", "\xEF\xBB\xBFITEMS=50 LOG=ITEMS SEED=7\n"
                              "      Prot\xC9\x94 -----1200:\n"
                              "  Fran\xC3\xA7" "aise ---------'\n");
  Fenksim({"one"});
  // 50 items, not the 200 of the defaults; the names in UTF-8, as written.
  const std::string lists = ReadBytes("ONE$.S00");
  // The 37 bytes are 9 for "strings", 3 for the count, 8 and 12 for the two names, with their line
  // ends, and 5 for "item ".
  EXPECT_EQ(lists.substr(0, 37), "strings\r\n2\r\nProt\xC9\x94\r\nFran\xC3\xA7" "aise\r\nitem ");
  // Four lines of heading (the word, the count and two names) come before one line for each of the
  // 50 items.
  EXPECT_EQ(std::count(lists.begin(), lists.end(), '\n'), 4 + 50);
}

// The summary has a singular and a plural form, so files with exactly one and with two errors are
// both needed. A file without a tree counts as one error, recorded by CheckCommandFile itself
// because there is nothing for ParseTree to examine.
TEST(RunSim, SummarisesTheErrorsAndStops) {
  ScratchDir scratch;
  WriteCommandFile("ONE.SIM", std::string(kExampleCommandFile) + "1500 English Proto 10%\n");
  EXPECT_EQ(FailingFenksim({"one"}),
            "\nReading simulation... One error encountered in ONE.SIM\nSee ONE.ERR for details.\n");
  WriteCommandFile("TWO.SIM", std::string(kExampleCommandFile) + "English\n");
  EXPECT_EQ(FailingFenksim({"two"}),
            "\nReading simulation... 2 errors encountered in TWO.SIM\nSee TWO.ERR for details.\n");
  WriteCommandFile("NONE.SIM", "ITEMS=100\njust notes\n");
  EXPECT_EQ(FailingFenksim({"none"}),
            "\nReading simulation... One error encountered in NONE.SIM\nSee NONE.ERR for details.\n");
  EXPECT_EQ(ReadBytes("NONE.ERR"), "No family tree found\r\n");
  WriteCommandFile("EMPTY.SIM", "");
  FailingFenksim({"empty"});
  EXPECT_EQ(ReadBytes("EMPTY.ERR"), "No family tree found\r\n");
  // Any error ends the run before SimulateHistory creates the log, so neither a log nor
  // percentages may exist for these four files.
  for (const char* name : {"ONE", "TWO", "NONE", "EMPTY"}) {
    EXPECT_FALSE(Exists(std::string(name) + ".LOG")) << name;
    EXPECT_FALSE(Exists(std::string(name) + "$.PC")) << name;
  }
}

TEST(RunSim, ChecksTheMemoryBeforeAnything) {
  ScratchDir scratch;
  WriteCommandFile("MYDATA.SIM", kExampleCommandFile);
  // 4 tree lines of 120 bytes with their line ends, 2 * 100 * 4 for the
  // vocabularies and 88800 for the cells and the rate tables
  EXPECT_EQ(FailingFenksim({"mydata"}, Figures{89719, 1 << 30}),
            "\nReading simulation... \n"
            "I need 89720 bytes of free RAM to create this family\n"
            "but I sense only 89719\n"
            "Try using a shorter wordlist, or fewer languages, or freeing some RAM\n");
  EXPECT_FALSE(Exists("MYDATA.LOG"));
  ASSERT_TRUE(Exists("MYDATA.ERR"));  // created before the check, and left empty
  EXPECT_EQ(ReadBytes("MYDATA.ERR"), "");

  // The check passes, then language 3 finds no room.
  int asked = 0;
  // The first call is the memory check's own, and the next two let languages 1 and 2 through. The
  // fourth is the first to answer 200, which is what stops language 3. The counter is captured by
  // reference, so it keeps counting if the Machine is copied.
  Machine machine = MachineWith();
  machine.largestFreeBlock = [&asked] { return ++asked <= 3 ? 1 << 30 : 200; };
  EXPECT_EQ(Fenksim({"mydata"}, machine, 1),
            "\nReading simulation... No errors encountered\nParsing \n"
            "Strange... I did not find enough free RAM to create language number 3\n"
            "I must have miscalculated. Please report this to: "
            "the issue tracker of the lexicostatistics suite\n");
  // The log was already being written when the language failed; SimulateHistory discards it, and
  // the run returns before any output is committed.
  EXPECT_FALSE(Exists("MYDATA.LOG"));
  EXPECT_FALSE(Exists("MYDATA$.PC"));
}

TEST(RunSim, TooManyLanguagesEndsTheRun) {
  ScratchDir scratch;
  std::string text = "ITEMS=10\n    Proto ---10:\n";
  // With Proto this makes 10001 languages, one more than the tree may have. The memory check comes
  // before the tree is read and has to pass first; ITEMS=10 keeps the vocabularies' share of the
  // need at 2 * 10 * 10001 = 200020 bytes.
  for (int i = 2; i <= 10001; ++i) text += "    Child ---'\n";
  WriteCommandFile("BIG.SIM", text);
  // No summary of errors follows, because CheckCommandFile returns before it reaches
  // ReportErrorSummary.
  EXPECT_EQ(FailingFenksim({"big"}), "\nReading simulation... Too many languages (10001)\n");
  ASSERT_TRUE(Exists("BIG.ERR"));  // stays, empty
  EXPECT_EQ(ReadBytes("BIG.ERR"), "");
}

TEST(RunSim, AFullDiskStopsEachOutputOnItsOwn) {
  ScratchDir scratch;
  WriteCommandFile("MYDATA.SIM", kExampleCommandFile);
  WriteBytes("MYDATA.LOG", "an earlier run's log\r\n");
  // Below 1000 bytes: the log stops at its first wrapped item list (at
  // 800 BP), the history goes on to the present, and the percentages (1168
  // bytes for 4 languages) cannot be saved either.
  std::string console = FailingFenksim({"mydata"}, Figures{1 << 30, 999});
  // Each " Done." closes the period before it, so the first one follows "Parsing " directly. The
  // log's failure is told only after the last period, because the history is simulated to its end
  // without it.
  EXPECT_EQ(console.substr(console.find("Parsing")),
            "Parsing  Done.\n 2000 BP: executing commands...  Done.\n"
            " 1200 BP: executing commands...  Done.\n 1000 BP: executing commands...  Done.\n"
            "  800 BP: executing commands...  Done.\n"
            " PRESENT: executing commands...   Ran out of disk space for log.\n"
            "Calculating and saving cognate percentages... Ran out of disk space.\n");
  // The log that stopped is not put in place: the earlier one stays.
  EXPECT_EQ(ReadBytes("MYDATA.LOG"), "an earlier run's log\r\n");
  EXPECT_FALSE(Exists("MYDATA$.PC"));

  // Room for the percentages, not for the word lists.
  std::string all = kExampleCommandFile;
  // Both kinds of word lists are asked for, so each has to report its own failure: the second is
  // still tried after the first did not fit.
  all.replace(all.find("LOG=LONG"), 8, "LOG=ALL");
  WriteCommandFile("ALL.SIM", all);
  console = FailingFenksim({"all"}, Figures{1 << 30, 3700});
  // The run still commits its outputs and prints the closing lines, yet ends with 1 because the
  // word lists are missing.
  EXPECT_EQ(console.substr(console.find("Calculating")),
            "Calculating and saving cognate percentages... Done.\n\n"
            "Saving vocabularies by language....\nNo disk space. Vocabulary erased.\n"
            "Saving vocabularies by item....No disk space. Vocabulary erased.\n\n"
            "Cognate percentages are in ALL$.PC\n   Log of simulation is in ALL.LOG\n");
  EXPECT_FALSE(Exists("ALL$.LST"));
  EXPECT_FALSE(Exists("ALL$.S00"));
}

// A log that the disk cannot hold stops, the history goes on whole: every
// file the run still writes is the one a run with room writes, byte for byte
// (the same seed, the same history after the log stopped).
TEST(RunSim, ALogThatFillsTheDiskChangesNoOtherOutput) {
  struct Case {
    const char* settings;
    std::int32_t disk;  // the free space the run is shown
  };
  const Case cases[] = {
      {"ITEMS=2000 LOG=LONG SEED=1", 12288},
      {"ITEMS=500 RETENTION=50% LOG=VOCABULARIES SEED=2", 6000},
  };
  const std::string family =
      "    Proto -----1200:------2000:\n"
      "  English ---700---'          |\n"
      "   German -----800:-----------'\n"
      "    Dutch --------'\n"
      "1000 English Proto 10%\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ScratchDir scratch;
    // Both runs use the same file name in different folders, so the outputs can be paired by name.
    // Only the disk figure differs between them.
    for (const char* folder : {"room", "full"}) {
      std::filesystem::create_directory(folder);
      WriteCommandFile(std::string(folder) + "/FAM.SIM", std::string(c.settings) + "\n" + family);
    }
    const std::string room = Fenksim({"room/fam"});
    const std::string full = FailingFenksim({"full/fam"}, Figures{1 << 30, c.disk});
    EXPECT_NE(full.find("   Ran out of disk space for log.\n"), std::string::npos) << full;
    // This and the next check make sure that the chosen disk size fails the log alone. If the
    // percentages or the lists failed too, the comparison of files below would say nothing about
    // the log.
    EXPECT_EQ(full.find("Ran out of disk space.\n"), std::string::npos) << full;
    EXPECT_EQ(full.find("No disk space"), std::string::npos) << full;
    // The console shows every period of the history in both.
    EXPECT_EQ(full.substr(0, full.find(" PRESENT: executing")), room.substr(0, room.find(" PRESENT: executing")));
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator("room")) {
      written.insert(entry.path().filename().string());
    }
    // The log must exist in the run with room, and taking it out of the set makes the next
    // comparison demand that the full run left none.
    ASSERT_EQ(written.erase("FAM.LOG"), 1u);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator("full")) {
      left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, written);
    // The set still holds the command file, so a size above 1 proves that at least one result is
    // compared.
    EXPECT_GT(written.size(), 1u);
    for (const std::string& file : written) {
      SCOPED_TRACE(file);
      EXPECT_EQ(ReadBytes("full/" + file), ReadBytes("room/" + file));
    }
  }
}

// A star: every line below the root joins the root's one mark.
std::string StarFamily(const char* settings, int languages) {
  // The root's ":" and the "'" of the other lines all fall in column 16: 6 + 5 + 4 characters
  // stand before the one, 6 + 9 before the other. The zero in L02 to L09 keeps the names three
  // characters wide, so the marks line up for up to 99 languages.
  std::string text = std::string(settings) + "\n  L01 -----1000:\n";
  for (int i = 2; i <= languages; ++i) {
    text += std::string("  L") + (i < 10 ? "0" : "") + std::to_string(i) + " ---------'\n";
  }
  return text;
}

TEST(RunSim, ClosingLinesOfEachLogSetting) {
  ScratchDir scratch;
  // 1500 items in 20 languages spread over three files, which brings out the closing line that
  // names a last extension. A single list would be named as .S00 alone.
  WriteCommandFile("ITEMS.SIM", StarFamily("ITEMS=1500 LOG=ITEMS SEED=1", 20));
  std::string console = Fenksim({"items"});
  EXPECT_EQ(console.substr(console.find("Calculating")),
            "Calculating and saving cognate percentages... Done.\n\n"
            "Saving vocabularies by item.... Done.\n\n"
            "Cognate percentages are in ITEMS$.PC\n   Log of simulation is in ITEMS.LOG\n"
            "    Lists generated are in ITEMS$.S00 to .S02\n");
  EXPECT_TRUE(Exists("ITEMS$.S02"));

  // The single letter V is accepted for VOCABULARIES. Each language gets its own " Done.", and one
  // more on a line of its own closes the whole stage.
  WriteCommandFile("VOC.SIM", StarFamily("ITEMS=10 LOG=V SEED=1", 2));
  console = Fenksim({"voc"});
  EXPECT_EQ(console.substr(console.find("Calculating")),
            "Calculating and saving cognate percentages... Done.\n\n"
            "Saving vocabularies by language....\nL01... Done.\nL02... Done.\n Done.\n\n"
            "Cognate percentages are in VOC$.PC\n   Log of simulation is in VOC.LOG\n"
            "Vocabularies generated are in VOC$.LST\n");

  // Without a LOG setting no lists are written. The two empty lines remain, one from SaveWordLists
  // and one from PrintClosing.
  WriteCommandFile("SHORT.SIM", StarFamily("ITEMS=10 SEED=1", 2));
  console = Fenksim({"short"});
  EXPECT_EQ(console.substr(console.find("Calculating")),
            "Calculating and saving cognate percentages... Done.\n\n\n"
            "Cognate percentages are in SHORT$.PC\n   Log of simulation is in SHORT.LOG\n");
}

TEST(RunSim, SameSeedSameFilesAndTheClockOtherwise) {
  ScratchDir scratch;
  WriteCommandFile("A.SIM", kExampleCommandFile);
  Fenksim({"a"});
  std::string first = ReadBytes("A$.PC") + ReadBytes("A.LOG");
  Fenksim({"a"});
  EXPECT_EQ(ReadBytes("A$.PC") + ReadBytes("A.LOG"), first);

  // Without SEED the clock seeds the generator.
  std::string clocked = kExampleCommandFile;
  clocked.replace(clocked.find(" SEED=7"), 7, "");
  WriteCommandFile("B.SIM", clocked);
  Fenksim({"b"});
  std::string byClock = ReadBytes("B.LOG");
  // The low half is 10 * 256 + 20 = 2580 and the high half 30 * 256 + 40 = 7720, which together
  // give 505940500. Written out as a SEED setting, it has to reproduce the log of the run that
  // took its seed from the clock.
  std::uint32_t seed = (10 * 256 + 20) + 65536u * (30 * 256 + 40);
  std::string seeded = kExampleCommandFile;
  seeded.replace(seeded.find("SEED=7"), 6, "SEED=" + std::to_string(static_cast<std::int32_t>(seed)));
  // The name B.SIM is used again because the log's heading quotes it; under another name the logs
  // would differ even with equal seeds.
  WriteCommandFile("B.SIM", seeded);
  Fenksim({"b"});
  EXPECT_EQ(ReadBytes("B.LOG"), byClock);

  // A seed beyond 2^31 is taken as 32 bits two's complement, not ignored.
  std::string large = kExampleCommandFile;
  large.replace(large.find("SEED=7"), 6, "SEED=3000000000");
  WriteCommandFile("B.SIM", large);
  Fenksim({"b"});
  std::string byLarge = ReadBytes("B.LOG");
  // An ignored setting would leave the clock's seed in force and repeat that log, so a different
  // log shows that the large number was used.
  EXPECT_NE(byLarge, byClock);
  // 3000000000 - 4294967296 = -1294967296, the same 32 bits read as a signed number.
  large.replace(large.find("SEED=3000000000"), 15, "SEED=-1294967296");
  WriteCommandFile("B.SIM", large);
  Fenksim({"b"});
  EXPECT_EQ(ReadBytes("B.LOG"), byLarge);
}

TEST(RunSim, NoCommandFileCrashesOrHangs) {
  ScratchDir scratch;
  // Deep: each line joins the one above at its own mark, 110 levels down.
  std::string deep = "ITEMS=50 LOG=LONG SEED=3\n";
  int column = 250;
  for (int i = 1; i <= 110; ++i) {
    std::string date = std::to_string(30000 - 100 * i);
    std::string line = "L";
    line += std::to_string(1000 + i);
    line += ' ';
    std::string branch(static_cast<std::size_t>(column - 6 - 5 - 5), '-');
    branch += date + ":";
    if (i > 1) branch += "-'";
    deep += line + branch + "\n";
    column -= 2;
  }
  // Thousands of identical borrowings load the sorting and the simulation of a single date.
  for (int k = 0; k < 5000; ++k) deep += "100 L1020 L1030 1%\n";
  WriteCommandFile("DEEP.SIM", deep);
  std::string console = Fenksim({"deep"});
  EXPECT_NE(console.find("No errors encountered"), std::string::npos) << ReadBytes("DEEP.ERR");
  EXPECT_TRUE(Exists("DEEP$.PC"));

  // Garbage of every kind: long lines, binary bytes, huge figures.
  std::mt19937 random(2024);
  for (int trial = 0; trial < 40; ++trial) {
    // In the even trials the tree's first line stands where the settings are read, so it goes
    // through ReadSettings as well.
    std::string text = trial % 2 ? "ITEMS=10 LOG=ALL SEED=1\n" : "";
    text += "    Proto --99999999999:--1:\n  English " + std::string(300, '-') + "'\n";
    for (int line = 0; line < 30; ++line) {
      int length = static_cast<int>(random() % 400);
      for (int k = 0; k < length; ++k) {
        const char alphabet[] = "-':| 0123456789%()BSbs\t\x01\xff";
        // About two characters in three come from the marks and digits that the parser looks for,
        // which gets the junk past its first tests; the rest are arbitrary bytes, line ends and
        // zeros among them. The - 1 leaves out the literal's closing null.
        text += random() % 3 ? alphabet[random() % (sizeof alphabet - 1)]
                             : static_cast<char>(random() % 256);
      }
      text += '\n';
    }
    WriteCommandFile("JUNK.SIM", text);
    TestConsole io;
    const int code = RunSim({"junk"}, MachineWith(), io.console);
    // 0 with the percentages, 1 with the errors told and nothing simulated.
    EXPECT_EQ(code == 0, Exists("JUNK$.PC")) << code;
    EXPECT_EQ(code == 1, Exists("JUNK.ERR")) << code;
    // Left in place, the percentages of one trial would satisfy the check of the next. The error
    // file needs no removal, because checks without an error remove the earlier one.
    std::filesystem::remove("JUNK$.PC");
  }
}

}  // namespace

TEST(RunSim, IgnoredSettingsAreNamedAndTheRunGoesOn) {
  ScratchDir scratch;
  std::string commands = kExampleCommandFile;
  // The whole first line is replaced, mixing settings that are valid with three that are not. An
  // ignored setting is echoed as typed, and it does not count as an error, so the summary still
  // reports none.
  commands.replace(0, commands.find('\n'), "ITEMS=100 itmes=50 retention=180% log=al SEED=7");
  WriteCommandFile("MYDATA.SIM", commands);
  const std::string console = Fenksim({"mydata"});
  EXPECT_EQ(console.substr(0, console.find("Parsing")),
            "\nReading simulation... \n"
            "Setting itmes=50 ignored: no setting is named ITMES\n"
            "Setting retention=180% ignored: RETENTION takes 1 to 1000, or 0.1% to 100%\n"
            "Setting log=al ignored: LOG takes SHORT, LONG, VOCABULARIES, ITEMS or ALL\n"
            "No errors encountered\n");
  EXPECT_TRUE(Exists("MYDATA$.PC"));
  EXPECT_FALSE(Exists("MYDATA$.LST"));  // LOG kept its default, SHORT
}

TEST(RunSim, APercentageFileNameTakenByADirectoryIsTheIoErrorReport) {
  ScratchDir scratch;
  WriteCommandFile("MYDATA.SIM", kExampleCommandFile);
  WriteBytes("MYDATA.LOG", "an earlier run's log\r\n");
  // A directory in the place of the percentages is a failure other than a full disk, so it must
  // not be reported as one: the run breaks off with exit code 5 instead of the 1 of an output that
  // did not fit.
  std::filesystem::create_directory("MYDATA$.PC");
  TestConsole io;
  EXPECT_EQ(RunProgram([&] { return RunSim({"mydata"}, MachineWith(), io.console); }), 5);
  EXPECT_EQ(io.out.str().find("Ran out of disk space"), std::string::npos);
  EXPECT_EQ(ReadBytes("MYDATA.LOG"), "an earlier run's log\r\n");  // the run put nothing in place
}

TEST(RunSim, ANearlyFullRealDiskIsSaidOutputByOutput) {
  SmallDisk disk(256);
  SKIP_UNLESS_MOUNTED(disk);
  std::string all = kExampleCommandFile;
  all.replace(all.find("LOG=LONG"), 8, "LOG=ALL");
  WriteCommandFile("ALL.SIM", all);
  // An earlier list is put there to show that a vocabulary run which fails half-way does not touch
  // the file it would have replaced.
  WriteBytes("ALL$.LST", "an earlier list\r\n");
  // Room for the log and the percentages, not for the word lists: the
  // writers' buffers count against the room the disk shows.
  disk.LeaveFree(20 * 1024);
  Machine machine = MachineWith();
  // The gauge asks the mounted disk itself here, so the figure it gets moves as the run writes its
  // files.
  machine.freeDiskSpace = [](std::string_view folder) { return FreeDiskSpace(folder); };
  const std::string console = Fenksim({"all"}, machine, 1);
  EXPECT_NE(console.find("Calculating and saving cognate percentages... Done.\n"), std::string::npos);
  EXPECT_NE(console.find("No disk space. Vocabulary erased.\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Cognate percentages are in ALL$.PC\n"), std::string::npos);
  EXPECT_TRUE(Exists("ALL$.PC"));
  EXPECT_TRUE(Exists("ALL.LOG"));
  EXPECT_EQ(ReadBytes("ALL$.LST"), "an earlier list\r\n");
  // No vocabulary may be left without the list that names it, and no temporary file may go on
  // taking up room on the disk.
  EXPECT_FALSE(Exists("PROTO0A$.VOC"));
  EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
}
