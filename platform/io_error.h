// The I/O error report: the one way a failure of the file system, or a whole
// number that cannot be read, ends a program. The failure is raised where it
// happens (FailIo, only from platform code) and reported in one place
// (RunProgram), after unwinding has closed the files and restored the screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The classic numbers of the report, which are also the exit codes.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;   // also reading past the end of a file
constexpr int kDiskWriteError = 101;  // also a full disk
constexpr int kFileNotOpen = 103;
constexpr int kInvalidNumericFormat = 106;

struct IoFailure {
  int number = 0;          // one of the classic numbers above
  std::string fileName;    // the file as the program names it, e.g. GERMAN.VOC
  int systemError = 0;     // the errno behind it, 0 when the system reported none
  int line = 0;            // the line of a text file the failure stands on, 0 for none
};

[[noreturn]] void FailIo(int number, std::string_view fileName, int systemError = 0);
// The same for what was read from a text file: a bad whole number, or the end
// of the file where a number should stand; the report names the line.
[[noreturn]] void FailIoOnLine(int number, std::string_view fileName, int line);
// Raises a failure that a foreseen road answered and its caller cannot take.
[[noreturn]] void RaiseFailure(const IoFailure& failure);
// Raises the failure unless the disk was full: the road of the outputs whose
// full disk is foreseen and reported in their own words.
void RaiseUnlessDiskFull(const IoFailure& failure);

// The disk (or the user's quota on it) was full.
bool IsDiskFull(const IoFailure& failure);

// Why, in a few words for a status line: "the disk is full", "access
// denied", "a directory has that name" ...; the number's meaning when the
// system said nothing more precise.
std::string FailureReason(const IoFailure& failure);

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
// The same for a file that could not be opened or created at `path`: a
// missing file is 2, but 3 (path not found) when its folder is missing.
int OpenFailureNumber(int error, std::string_view path, bool writing);

// "I/O error 106 (invalid numeric format): GERMAN.VOC", and with the line
// of a text file "I/O error 106 (invalid numeric format): G1.PC, line 5"
std::string IoErrorLine(const IoFailure& failure);

// Runs a program's driver; an IoFailure that escapes it is reported on
// standard error (after standard output is flushed) and its number returned;
// a ProgramHalt returns its exit code.
int RunProgram(const std::function<int()>& run);
