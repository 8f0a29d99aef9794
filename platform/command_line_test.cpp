/*
 * Runs ReadCommandLine on argument lists and compares all that a driver can ask of the result: the
 * request, the words in order, a flag and an option's value. The last test passes such results on
 * to AnswerHelpOrVersion and checks both the exit code and the exact text written. String streams
 * stand in for standard output.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One option of each kind, a flag and one with a value, since the reader treats them differently.
constexpr OptionSpec kOptions[] = {{"--batch", false}, {"--threads", true}};

// The brackets show where each word ends, so {"a b"} and {"a", "b"} give different texts. It also
// names the case in the trace.
std::string Joined(const Arguments& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

}  // namespace

TEST(ReadCommandLine, OptionsAnywhereAndEveryOtherWordKept) {
  struct Case {
    Arguments arguments;
    Request request;
    const char* words;
    bool batch;
    std::optional<std::string> threads;
  };
  // In the row that ends in "--threads", "--batch" the last word is used up as a value, so batch
  // is false there. An empty string and nullopt are different results: the first comes from
  // "--threads=", the second from an option not given.
  const Case cases[] = {
      {{"data"}, Request::kRun, "[data]", false, std::nullopt},
      {{}, Request::kRun, "", false, std::nullopt},
      {{"--help"}, Request::kHelp, "", false, std::nullopt},
      {{"data", "-h"}, Request::kHelp, "[data]", false, std::nullopt},
      {{"--version", "data"}, Request::kVersion, "[data]", false, std::nullopt},
      // The first of the two counts.
      {{"--version", "--help"}, Request::kVersion, "", false, std::nullopt},
      {{"-h", "--version"}, Request::kHelp, "", false, std::nullopt},
      {{"--batch", "data"}, Request::kRun, "[data]", true, std::nullopt},
      {{"data", "--batch"}, Request::kRun, "[data]", true, std::nullopt},
      {{"--threads", "4", "data"}, Request::kRun, "[data]", false, "4"},
      {{"--threads=4", "data"}, Request::kRun, "[data]", false, "4"},
      {{"--threads=", "data"}, Request::kRun, "[data]", false, ""},
      // The last one given counts; a value may look like anything.
      {{"--threads", "2", "--threads", "--batch"}, Request::kRun, "", false, "--batch"},
      // Words that only look like options stay words: file names.
      {{"-x", "--HELP", "-H", "--helpme", "--batch=yes", "-"}, Request::kRun,
       "[-x][--HELP][-H][--helpme][--batch=yes][-]", false, std::nullopt},
      {{"data", "US"}, Request::kRun, "[data][US]", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.arguments));
    const CommandLine line = ReadCommandLine(c.arguments, kOptions);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(Joined(line.words), c.words);
    EXPECT_EQ(line.Has("--batch"), c.batch);
    EXPECT_EQ(line.Value("--threads"), c.threads);
  }
}

TEST(ReadCommandLine, AnOptionWithoutItsValue) {
  const CommandLine line = ReadCommandLine({"data", "--threads"}, kOptions);
  EXPECT_TRUE(line.Has("--threads"));
  // Has and Value differ here: the option was given, but the line ended before its value.
  EXPECT_EQ(line.Value("--threads"), std::nullopt);
  EXPECT_EQ(Joined(line.words), "[data]");
  // A program that knows no options of its own keeps them as words.
  EXPECT_EQ(Joined(ReadCommandLine({"--threads", "4", "--batch"}).words), "[--threads][4][--batch]");
}

TEST(AnswerHelpOrVersion, TheUsageTextOrOneLineAndExitCodeZero) {
  const auto usage = [](std::ostream& out) { out << "\nUsage:\nFENKPC <file name>\n"; };
  std::ostringstream help;
  EXPECT_EQ(AnswerHelpOrVersion(ReadCommandLine({"-h"}), "FENKPC", usage, help), 0);
  // The usage text must arrive as the callback wrote it, with nothing added before or after.
  EXPECT_EQ(help.str(), "\nUsage:\nFENKPC <file name>\n");

  std::ostringstream version;
  EXPECT_EQ(AnswerHelpOrVersion(ReadCommandLine({"x", "--version"}), "FENKPC", usage, version), 0);
  // Built from SuiteVersion(), so a new version number needs no change here.
  EXPECT_EQ(version.str(), "FENKPC (lexicostatistics suite) " + std::string(SuiteVersion()) + "\n");

  std::ostringstream run;
  // Nothing answered and nothing printed: the driver is to go on with its run.
  EXPECT_EQ(AnswerHelpOrVersion(ReadCommandLine({"x"}), "FENKPC", usage, run), std::nullopt);
  EXPECT_EQ(run.str(), "");
}
