// The command line of a program of the suite: the words it was given, and
// the options among them.
//
// Every program knows, wherever the word stands,
//   --help, -h    prints its usage text on standard output; exit code 0
//   --version     prints one line, its name and the suite's version,
//                 "FENKTREE (lexicostatistics suite) 1.0.0"; exit code 0
// (the first of them that is given counts), and neither needs a terminal. A
// program may know options of its own: flags (FENKLPP --batch) and options
// with a value, given as "--threads 4" or as "--threads=4". Every other word
// keeps the meaning it has for the program: a file name, also when it begins
// with "-" (FENKTREE -x looks for -X.PC).
//
// The frame of every driver (platform/program_frame.h) reads it and answers
// --help and --version; the stages see line.words, line.Has("--batch") ...
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program.h"

// An option a program knows besides --help, -h and --version.
struct OptionSpec {
  std::string_view name;  // "--batch", "--threads"
  bool takesValue = false;
};

struct GivenOption {
  std::string name;
  // For an option that takes a value; nothing when the command line ends
  // right after the option.
  std::optional<std::string> value;
};

enum class Request { kRun, kHelp, kVersion };

struct CommandLine {
  Request request = Request::kRun;
  Arguments words;                  // every word that is no option, in order
  std::vector<GivenOption> options;  // the program's own options, as given

  bool Has(std::string_view name) const;
  // The value of the option where it was given last; nothing when it was
  // not given, or given without its value.
  std::optional<std::string> Value(std::string_view name) const;
};

CommandLine ReadCommandLine(const Arguments& arguments, std::span<const OptionSpec> options = {});

// The one version of the suite, set in the build (the project's version).
std::string_view SuiteVersion();

// "FENKTREE (lexicostatistics suite) 1.0.0"
std::string VersionLine(std::string_view programName);

// When the command line asks for the usage text or for the version: prints
// it on out and answers the exit code, 0. Nothing for a command line that
// asks for a run.
std::optional<int> AnswerHelpOrVersion(const CommandLine& line, std::string_view programName,
                                       const std::function<void(std::ostream&)>& printUsage,
                                       std::ostream& out);
