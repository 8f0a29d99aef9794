/*
 * Sorts a program's arguments, in one pass from left to right, into a request, the program's own
 * options and the remaining words. Reading reports no error: a word that matches nothing known is
 * kept among the words for the program to judge. AnswerHelpOrVersion then acts on the request
 * found, and its empty answer means the run goes on.
 */
#include "platform/command_line.h"

#include <algorithm>

#include <fmt/format.h>

#ifndef SUITE_VERSION
#error "SUITE_VERSION is set by the build: the project's version"
#endif

namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kVersion = "--version";
// The program's name, the suite's version.
constexpr std::string_view kVersionLine = "{} (lexicostatistics suite) {}";

// The answer points into the caller's span and is good only as long as that array; null when no
// name matches exactly.
const OptionSpec* Known(std::span<const OptionSpec> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [name](const OptionSpec& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [name](const GivenOption& option) { return option.name == name; });
}

// Searched from the back: "--threads 2 --threads=4" answers 4. A last --threads without its value
// answers nothing, even when an earlier one had a value.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->name == name) return option->value;
  }
  return std::nullopt;
}

CommandLine ReadCommandLine(const Arguments& arguments, std::span<const OptionSpec> options) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == kHelp || word == kShortHelp || word == kVersion) {
      if (line.request == Request::kRun) {
        line.request = word == kVersion ? Request::kVersion : Request::kHelp;
      }
      continue;
    }
    if (const OptionSpec* option = Known(options, word)) {
      GivenOption given{word, std::nullopt};
      // The next word is taken whatever it looks like: "--threads --help" gives the value "--help"
      // and asks for no help.
      if (option->takesValue && i + 1 < arguments.size()) given.value = arguments[++i];
      line.options.push_back(std::move(given));
      continue;
    }
    // "--threads=4": the option and its value in one word.
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos) {
      const OptionSpec* option = Known(options, std::string_view(word).substr(0, equals));
      // A flag written with a value, such as "--batch=1", fails here and stays a plain word.
      // "--threads=" passes, with an empty value rather than none.
      if (option != nullptr && option->takesValue) {
        line.options.push_back({word.substr(0, equals), word.substr(equals + 1)});
        continue;
      }
    }
    line.words.push_back(word);
  }
  return line;
}

std::string_view SuiteVersion() { return SUITE_VERSION; }

std::string VersionLine(std::string_view programName) {
  return fmt::format(kVersionLine, programName, SuiteVersion());
}

std::optional<int> AnswerHelpOrVersion(const CommandLine& line, std::string_view programName,
                                       const std::function<void(std::ostream&)>& printUsage,
                                       std::ostream& out) {
  switch (line.request) {
    case Request::kHelp:
      printUsage(out);
      return kExitSuccess;
    case Request::kVersion:
      out << VersionLine(programName) << '\n';
      return kExitSuccess;
    case Request::kRun:
      break;
  }
  return std::nullopt;
}
