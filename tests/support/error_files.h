// Earlier error files of the three programs that write one, for the tests
// of whose a file is: the first lines of each kind of record each program
// starts its file with, and a file of nobody's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

enum class ErrorFileOwner { kLists, kSimilarities, kSimulation, kNobody };

struct EarlierErrorFile {
  const char* what;
  std::string text;
  ErrorFileOwner owner;
};

inline std::vector<EarlierErrorFile> EarlierErrorFiles() {
  using enum ErrorFileOwner;
  return {
      {"a record of the lists", "Line 7: item abc\r\n  too few cognate groups (2) for previous item.\r\n",
       kLists},
      {"the note of the first list file", "\r\nProcessing DATA.G00\r\nLine 9: bbbb\r\n", kLists},
      {"a pass without memory",
       "  not enough memory for the marks of item 1 (4000 bytes free)\r\n", kLists},
      {"a vocabulary not found", "GHOST not found\r\n", kSimilarities},
      {"a vocabulary not found in two folders",
       "GHOST not found in the current folder or in study/.\r\n", kSimilarities},
      {"a vocabulary skipped", "NOTES skipped. It is a directory.\r\n", kSimilarities},
      {"a short vocabulary in a folder with a blank", "my study/URDU.VOC is short: 4 items.\r\n",
       kSimilarities},
      {"many missing items", "HINDI.VOC: many loanword or missing items (31)\r\n", kSimilarities},
      {"a record of the tree",
       "\r\n   German --500:--300:--------'\r\n                     ^\r\n", kSimulation},
      {"the empty file of a stop", "", kSimulation},
      {"no tree", "No family tree found\r\n", kSimulation},
      {"a misaligned tree", "Tree branch ends are misaligned\r\n", kSimulation},
      {"a borrowing in error", "Error: 1000 English Proto 10%\r\n   no language is named Proto\r\n",
       kSimulation},
      {"notes of the linguist's own", "Line up the Bantu lists again\r\n", kNobody},
      {"a line", "To do: mark the loans\r\n", kNobody},
  };
}

// Puts each earlier file under the name in turn and runs a clean run of the
// program that owns the files of `own`: only those go, the others stay as
// they were.
inline void ExpectOnlyItsOwnRemoved(const std::string& name, ErrorFileOwner own,
                                    const std::function<void()>& cleanRun) {
  for (const EarlierErrorFile& earlier : EarlierErrorFiles()) {
    SCOPED_TRACE(earlier.what);
    WriteBytes(name, earlier.text);
    cleanRun();
    if (earlier.owner == own) {
      EXPECT_FALSE(Exists(name));
    } else {
      EXPECT_EQ(ReadBytes(name), earlier.text);
    }
  }
}
