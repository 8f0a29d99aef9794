#include "cldf/input_problem.h"

std::string ProblemText(const InputProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) text += ", line " + std::to_string(problem.line);
  return text + ": " + problem.what;
}
