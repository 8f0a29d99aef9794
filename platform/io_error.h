// The I/O error report: the one way a failure of the file system, or a whole
// number that cannot be read, ends a program. The failure is raised where it
// happens (FailIo, only from platform code) and reported in one place
// (RunProgram), after unwinding has closed the files and restored the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct IoFailure {
  int number = 0;          // the classic number, also the exit code: 2, 3, 5, 100, 101, 103, 106
  std::string action;      // "opening", "reading", "writing", "deleting" ...
  std::string fileName;    // the file as the program names it, e.g. GERMAN.VOC
};

[[noreturn]] void FailIo(int number, std::string_view action, std::string_view fileName);

// An orderly stop from deep inside a run (the text screen's wrong video mode,
// the editor's view-only file that is missing): it unwinds like an I/O
// failure, so files are closed and the screen restored, and RunProgram
// returns the exit code. Whatever the stop has to say is printed before.
struct ProgramHalt {
  int exitCode = 0;
};
[[noreturn]] void HaltProgram(int exitCode);

// The one errno table: 2 file not found, 3 path not found, 5 access denied,
// 100 read error, 101 write error (a full disk too).
int IoNumberFromErrno(int error, bool writing);

// "I/O error 106 (invalid numeric format): GERMAN.VOC"
std::string IoErrorLine(const IoFailure& failure);

// Runs a program's driver; an IoFailure that escapes it is reported on
// standard error (after standard output is flushed) and its number returned;
// a ProgramHalt returns its exit code.
int RunProgram(const std::function<int()>& run);
