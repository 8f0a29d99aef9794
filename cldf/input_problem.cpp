#include "cldf/input_problem.h"

#include "common/input_file.h"
#include "platform/file_queries.h"

std::string ProblemText(const InputProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) text += ", line " + std::to_string(problem.line);
  return text + ": " + problem.what;
}

std::optional<std::string> NoFileToRead(const std::string& file, std::string_view missing) {
  const std::string_view why =
      WhyNoFile(ProbeFile(file), {missing, "a directory", "not a file", {}});
  if (why.empty()) return std::nullopt;
  // The view may point into the caller's text, so a copy is returned.
  return std::string(why);
}
