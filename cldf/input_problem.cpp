#include "cldf/input_problem.h"

#include "platform/text_file.h"

std::string ProblemText(const InputProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) text += ", line " + std::to_string(problem.line);
  return text + ": " + problem.what;
}

std::optional<std::string> NoFileToRead(const std::string& file, std::string_view missing) {
  switch (ProbeFile(file)) {
    case FileProbe::kMissing:
      return std::string(missing);
    case FileProbe::kDirectory:
      return std::string("a directory");
    case FileProbe::kNotAFile:
      return std::string("not a file");
    case FileProbe::kReadable:
    case FileProbe::kUnreadable:
      break;
  }
  return std::nullopt;
}
