// Fixtures shared by the simulator's tests: the example command file, and a
// command file's text run through the checks of a run (ReadTree, ParseTree,
// ReadBorrowings) in the current (scratch) directory.
#pragma once

#include <string>

#include "platform/text_file.h"
#include "sim/borrowings.h"
#include "sim/family.h"
#include "sim/tree.h"
#include "tests/support/outputs_at_once.h"
#include "tests/support/scratch_dir.h"

// The example family: four languages and one borrowing.
constexpr char kExampleCommandFile[] =
    "ITEMS=100 RETENTION=80% LOG=LONG SEED=7\n"
    "A made-up family\n"
    "    Proto -----1200:------2000:\n"
    "  English ---700---'          |\n"
    "   German -----800:-----------'\n"
    "    Dutch --------'\n"
    "1000 English Proto 10%\n";

struct CheckedCommandFile {
  Family family;
  std::string errors;        // the error file, its CR LF shown as "\n"
  std::uint32_t errorCount = 0;
};

// `text` has its lines ended by "\n"; they are written with CR LF.
inline void WriteCommandFile(const std::string& name, const std::string& text) {
  std::string bytes;
  for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteBytes(name, bytes);
}

inline std::string WithoutCarriageReturns(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c != '\r') text += c;
  }
  return text;
}

inline CheckedCommandFile CheckCommandFile(const std::string& text, std::int16_t retention = 810) {
  WriteCommandFile("T.SIM", text);
  CheckedCommandFile result;
  {
    ErrorFile errors(AtOnce(), "T.ERR");
    TextReader file("T.SIM");
    std::string next;
    ReadTree(file, result.family, next);
    ParseTree(result.family, retention, errors);
    ReadBorrowings(file, next, result.family, errors);
    errors.CloseAndKeep();
    result.errorCount = errors.Count();
  }
  result.errors = WithoutCarriageReturns(ReadBytes("T.ERR"));
  return result;
}
