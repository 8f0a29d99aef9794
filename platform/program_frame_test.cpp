/*
 * Runs a small program through RunFramed and checks three things: the exit code, the console text
 * and what OUT.TXT holds on disk. The program's single word picks how its run ends, so one stage
 * function serves every case. Two frames wrap it: kFrame leaves holdsOutputs at its default, while
 * kAtOnce sets it to false. The tests use bare file names, so each one begins with a ScratchDir
 * before it touches a file.
 */
#include "platform/program_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::string_view kUsage[] = {"", "Usage:", "FENKTEST <file>"};
void PrintUsage(std::ostream& out) { PrintLines(kUsage, out); }
constexpr OptionSpec kOptions[] = {{"--twice", false}};

void WriteFile(Outputs& outputs, const std::string& name, std::string_view text) {
  TextWriter file(outputs, name, TextEncoding::kAscii);
  file.WriteLine(text);
  file.Close();
}

// The first line of the file, or "none".
std::string FirstLine(const std::string& name) {
  // A TextReader made on a missing file raises an I/O error, so the absent case is answered first.
  if (!std::filesystem::exists(name)) return "none";
  std::string line;
  TextReader(name).ReadLine(line);
  return line;
}

// A program that writes OUT.TXT and, on its word, stops in one of the ways a
// run can end.
int TestStages(Program& program) {
  if (program.line.words.size() != 1) return program.Usage();
  const std::string& how = program.line.words[0];
  // Answered before WriteFile, so a refused run has made no output at all.
  if (how == "refuse") return program.Refuse("REFUSED.TXT: no such study");
  // A word with no branch of its own, such as "write", does just this and then returns success.
  WriteFile(program.outputs, "OUT.TXT", program.line.Has("--twice") ? "twice" : "once");
  if (how == "look") {
    // Read before the commit: a held output still shows the earlier file here, one written at once
    // already shows the new text.
    program.out << FirstLine("OUT.TXT") << '\n';
    program.CommitOutputs();
    program.out << FirstLine("OUT.TXT") << '\n';
  }
  if (how == "drop") {
    program.DropOutputs();
    return kExitFailure;
  }
  // FailIo raises instead of returning, so the success below is not reached and the frame has to
  // turn the error into the exit code.
  if (how == "fail") FailIo(kDiskWriteError, "OTHER.TXT");
  return kExitSuccess;
}

constexpr std::string_view kHelp[] = {"", "Writes: OUT.TXT"};
constexpr ProgramFrame kFrame{
    .name = "FENKTEST", .printUsage = PrintUsage, .options = kOptions, .help = kHelp};
constexpr ProgramFrame kAtOnce{
    .name = "FENKTEST", .printUsage = PrintUsage, .options = kOptions, .holdsOutputs = false};

int RunTest(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kFrame, arguments, machine, console, TestStages);
}

int RunAtOnce(const Arguments& arguments, const Machine& machine, Console& console) {
  return RunFramed(kAtOnce, arguments, machine, console, TestStages);
}

}  // namespace

TEST(ProgramFrame, AnswersHelpVersionAndAWrongCommandLineBeforeTheStages) {
  ScratchDir scratch;
  const std::string usage = "\nUsage:\nFENKTEST <file>\n";
  // --help adds its lines after the usage text; a wrong command line gets
  // the usage text alone.
  const std::string help = usage + "\nWrites: OUT.TXT\n";
  const struct {
    Arguments arguments;
    int exitCode;
    std::string out;
  } cases[] = {
      {{"--help"}, kExitSuccess, help},
      {{"write", "-h"}, kExitSuccess, help},
      {{"--version"}, kExitSuccess, "FENKTEST (lexicostatistics suite) " +
                                        std::string(SuiteVersion()) + "\n"},
      {{}, kExitFailure, usage},
      {{"one", "two"}, kExitFailure, usage},
      {{"refuse"}, kExitFailure, "REFUSED.TXT: no such study\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunDriver(RunTest, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.out;
    EXPECT_EQ(run.out, c.out);
  }
  // The "write" case with -h would have left "once" here if its stages had run.
  EXPECT_EQ(FirstLine("OUT.TXT"), "none");
}

TEST(ProgramFrame, OutputsTakeTheirNamesWhenTheStagesReturnOrCommit) {
  ScratchDir scratch;
  WriteBytes("OUT.TXT", "earlier\r\n");
  const ProgramRun held = RunDriver(RunTest, {"look", "--twice"});
  EXPECT_EQ(held.exitCode, kExitSuccess);
  // "earlier" was read before CommitOutputs and "twice" after it, both within the same run.
  EXPECT_EQ(held.out, "earlier\ntwice\n");
  EXPECT_EQ(ReadBytes("OUT.TXT"), "twice\r\n");
  // No explicit commit this time: a successful return alone puts the output in place.
  EXPECT_EQ(RunDriver(RunTest, {"write"}).exitCode, kExitSuccess);
  EXPECT_EQ(ReadBytes("OUT.TXT"), "once\r\n");

  // OUT.TXT holds "once" from the run before, so a first "twice" shows that the new file had its
  // name before CommitOutputs.
  const ProgramRun atOnce = RunDriver(RunAtOnce, {"look", "--twice"});
  EXPECT_EQ(atOnce.out, "twice\ntwice\n");
}

TEST(ProgramFrame, ARunThatFailsOrDropsLeavesTheEarlierFiles) {
  ScratchDir scratch;
  WriteBytes("OUT.TXT", "earlier\r\n");
  // This run has already written and closed its new OUT.TXT when the error is raised, so there is
  // an output to throw away.
  const ProgramRun failed = RunDriver(RunTest, {"fail"});
  EXPECT_EQ(failed.exitCode, kDiskWriteError);
  EXPECT_EQ(ReadBytes("OUT.TXT"), "earlier\r\n");
  EXPECT_EQ(RunDriver(RunTest, {"drop"}).exitCode, kExitFailure);
  EXPECT_EQ(ReadBytes("OUT.TXT"), "earlier\r\n");
  // No temporary is left behind either.
  int names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++names;
  EXPECT_EQ(names, 1);
}
