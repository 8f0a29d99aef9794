// The matrix files the editor opens and saves. Six kinds are accepted:
//
//   index  extension  editable  formatted copy
//   0      .PC        yes       .PPC
//   1      .TPC       no        .PTP
//   2      .DPC       no        .PDP
//   3      .LPP       no        .PLP
//   4      .TLP       no        .PTL
//   5      .DLP       no        .PDL
//
// Whatever the kind, the editor treats the values as cognate percentages per
// hundred; the kind line a file brings is read and dropped, and a saved file
// gets "% (cognates per hundred)".
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "platform/io_error.h"

// 0 .. 5 for the kinds above, 6 for anything else (the empty extension too).
int ExtensionIndex(const std::string& extension);
constexpr int kNoKind = 6;

// Fills the state's file names from the parts of the command-line argument
// (the extension one of the six), then reads the file; a missing .PC gives a new matrix of 10
// languages named "Unnamed". A missing view-only file, a directory or another thing that is no
// file under the name, or a file of fewer than 2 or more than kMaxLanguages languages, is refused on the
// console and the program stops (exit code 1) before the matrix screen is drawn; a file that
// cannot be read ends it with the I/O error report.
void OpenMatrix(EditorState& state, const std::string& directory, const std::string& name,
                const std::string& extension);

// Reads the triangular form into the state's matrix and names. Answers
// false, reading nothing more, when the file's number of languages is
// outside 2 .. kMaxLanguages, and gives that number.
bool ReadMatrix(EditorState& state, const std::string& fileName, std::int32_t& languages);

// Writes the matrix as baseName + ".PC", 20 values of width 4 to a line, the
// safe way of platform/output_file.h: the file on the disk is replaced only
// by the whole matrix, keeps its permissions, and is written where a link
// under its name points. Answers false, with the reason in `failure` (the
// file named as the user knows it), when it could not be written: the file
// on the disk is then as it was, and so is the matrix in memory.
bool SaveMatrix(EditorState& state, IoFailure& failure);
// The same under another base name (directory and name part), which the
// matrix takes on when the file was written.
bool SaveMatrixAs(EditorState& state, const std::string& baseName, IoFailure& failure);

// The name of the file SaveMatrix would write for the base name.
std::string MatrixFileName(const std::string& baseName);
