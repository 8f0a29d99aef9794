#include "platform/io_error.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace {

struct Meaning {
  int number;
  const char* text;
};

constexpr Meaning kMeanings[] = {
    {2, "file not found"},       {3, "path not found"},
    {5, "access denied"},        {100, "disk read error"},
    {101, "disk write error"},   {103, "file not open"},
    {106, "invalid numeric format"},
};

const char* MeaningOf(int number) {
  for (const Meaning& m : kMeanings) {
    if (m.number == number) return m.text;
  }
  return "input/output error";
}

}  // namespace

void FailIo(int number, std::string_view action, std::string_view fileName) {
  throw IoFailure{number, std::string(action), std::string(fileName)};
}

void HaltProgram(int exitCode) { throw ProgramHalt{exitCode}; }

int IoNumberFromErrno(int error, bool writing) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return 5;
    case EBADF:
      return 103;
    default:
      return writing ? 101 : 100;
  }
}

std::string IoErrorLine(const IoFailure& failure) {
  return "I/O error " + std::to_string(failure.number) + " (" + MeaningOf(failure.number) +
         "): " + failure.fileName;
}

int RunProgram(const std::function<int()>& run) {
  try {
    return run();
  } catch (const IoFailure& failure) {
    std::cout.flush();
    std::fflush(stdout);
    std::cerr << IoErrorLine(failure) << '\n';
    std::cerr.flush();
    return failure.number;
  } catch (const ProgramHalt& halt) {
    std::cout.flush();
    std::fflush(stdout);
    return halt.exitCode;
  }
}
