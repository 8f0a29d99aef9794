/*
 * Carries a failure from the place it happens to the program's exit code. Errno values are first
 * translated into report numbers, the number travels with the file name in a thrown IoFailure, and
 * RunProgram catches it, prints one line and returns the number. The errno is kept beside the
 * number where the caller passes it, because the reason for a status line is more precise than the
 * number alone.
 */
#include "platform/io_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Meaning {
  int number;
  const char* text;
};

constexpr Meaning kMeanings[] = {
    {kFileNotFound, "file not found"},
    {kPathNotFound, "path not found"},
    {kAccessDenied, "access denied"},
    {kDiskReadError, "disk read error"},
    {kDiskWriteError, "disk write error"},
    {kFileNotOpen, "file not open"},
    {kInvalidNumericFormat, "invalid numeric format"},
};

const char* MeaningOf(int number) {
  for (const Meaning& m : kMeanings) {
    if (m.number == number) return m.text;
  }
  return "input/output error";
}

}  // namespace

void FailIo(int number, std::string_view fileName, int systemError) {
  throw IoFailure{number, std::string(fileName), systemError};
}

void FailIoOnLine(int number, std::string_view fileName, int line) {
  // With no errno recorded, FailureReason falls back on the meaning of the number.
  throw IoFailure{number, std::string(fileName), 0, line};
}

// The throw copies the failure, so the caller's object need not outlive the unwinding.
void RaiseFailure(const IoFailure& failure) { throw failure; }

void RaiseUnlessDiskFull(const IoFailure& failure) {
  if (!IsDiskFull(failure)) RaiseFailure(failure);
}

bool IsDiskFull(const IoFailure& failure) {
  return failure.systemError == ENOSPC || failure.systemError == EDQUOT;
}

std::string FailureReason(const IoFailure& failure) {
  switch (failure.systemError) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "access denied";
    case EISDIR:
      return "a directory has that name";
    case ENOENT:
    case ENOTDIR:
      // ENOENT alone does not say whether the file or its folder is missing; the number does when
      // it came from OpenFailureNumber, which has looked at the folder.
      return failure.number == kFileNotFound ? "file not found" : "the folder does not exist";
    case ENAMETOOLONG:
      return "the name is too long";
    default:
      return MeaningOf(failure.number);
  }
}

void HaltProgram(int exitCode) { throw ProgramHalt{exitCode}; }

int IoNumberFromErrno(int error, bool writing) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kFileNotOpen;
    default:
      // A full disk lands here as well: ENOSPC while writing gives 101.
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

int OpenFailureNumber(int error, std::string_view path, bool writing) {
  if (error == ENOENT) {
    const std::size_t slash = path.rfind('/');
    // For "/x" the slash is at 0 and the folder would be an empty string, on which stat fails; the
    // root needs no check, so the answer is 2.
    if (slash != std::string_view::npos && slash > 0) {
      struct stat info {};
      const std::string folder(path.substr(0, slash));
      // "nowhere/missing.csv" gives 3 when there is no folder "nowhere"; a name without a slash
      // goes straight to 2.
      if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
    }
    return kFileNotFound;
  }
  return IoNumberFromErrno(error, writing);
}

std::string IoErrorLine(const IoFailure& failure) {
  std::string line = "I/O error " + std::to_string(failure.number) + " (" +
                     MeaningOf(failure.number) + "): " + failure.fileName;
  if (failure.line > 0) line += ", line " + std::to_string(failure.line);
  return line;
}

int RunProgram(const std::function<int()>& run) {
  // Only these two types are caught; other exceptions pass through to the caller.
  try {
    return run();
  } catch (const IoFailure& failure) {
    // Both the stream and the stdio buffer are emptied first, so the program's own output comes
    // before the error line.
    std::cout.flush();
    std::fflush(stdout);
    std::cerr << IoErrorLine(failure) << '\n';
    std::cerr.flush();
    return failure.number;
  } catch (const ProgramHalt& halt) {
    std::cout.flush();
    std::fflush(stdout);
    // Nothing is printed here, since whoever halts has already said what there was to say.
    return halt.exitCode;
  }
}
