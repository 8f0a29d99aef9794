// The matrix editor's state: the matrix being viewed or edited, its names,
// the selected cell, the block of the staircase on screen, the value being
// typed, the flags that decide the closing lines, and the one-slot memory of
// the last deleted language. One per run, handed to every operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/percentage_matrix.h"
#include "common/text_screen.h"
#include "platform/output_file.h"

// The editor holds at most kMaxLanguages (10,000) languages; a deletion leaves
// at least 2.
constexpr int kFewestEditedLanguages = 2;
// Every matrix is shown and printed as percentages, 4 characters a cell.
constexpr int kCellWidth = 4;
// A new matrix has 10 languages; a language the editor adds, or one of a
// new matrix, is "Unnamed".
constexpr int kNewLanguages = 10;
constexpr std::string_view kUnnamed = "Unnamed";

// Scan code -> the character printed on that key (0: a key the table does
// not know). The letter of an Alt key is looked up here.
using KeyTable = std::array<std::uint8_t, 256>;

struct KeyConfig {
  KeyTable table{};
  std::string fileName;  // the program directory's FENKED.CFG
  // Why a FENKED.CFG that is there was not taken, for the screen; empty when
  // it was taken or there is none.
  std::string problem;
};

// The matrix being viewed or edited, its names, and the one-slot memory of
// the last deleted language: all that the language edits change
// (editor/language_edits.h).
struct EditedMatrix {
  // rows is the number of languages n; cell (i, j) with i > j is the value
  // shown in row i, column j. Only the lower triangle is kept up to date.
  PercentageMatrix matrix{0, 0, ""};
  LanguageNames names;

  // The last deleted language: where it stood (0: the slot is empty), its
  // name, and its values against the others in their order after the
  // deletion, deletedValues[1] .. deletedValues[n - 1].
  std::int16_t deletedIndex = 0;
  std::string deletedName;
  std::array<std::int16_t, kMaxLanguages> deletedValues{};
};

struct EditorState : EditedMatrix {
  EditorState(Outputs& outputs, TextScreen& screen, KeyConfig& keys)
      : outputs(outputs), screen(screen), keys(keys) {}

  Outputs& outputs;  // the saves, the formatted copies and the key configuration
  TextScreen& screen;
  KeyConfig& keys;

  std::string baseName;         // directory and name of the matrix file
  std::string extension;        // ".PC", ".TPC" ...
  std::string formatExtension;  // ".PPC", ".PTP" ...: the formatted copy
  bool editable = false;        // a .PC file

  // The selected cell: 2 <= row <= n, 1 <= column < row.
  std::int16_t row = 2;
  std::int16_t column = 1;
  // The block of the staircase on screen.
  std::int16_t firstRow = 2;
  std::int16_t firstColumn = 1;
  std::int16_t lastRow = 2;
  std::int16_t lastColumn = 1;
  std::int16_t visibleRows = 1;
  std::int16_t visibleColumns = 1;
  std::int16_t maxNameLength = 0;

  // The value being typed into the selected cell.
  std::uint8_t typedDigits = 0;
  std::int32_t typedValue = 0;

  bool unsaved = false;    // changed since last written
  bool changed = false;    // changed at some time during the run
  bool written = false;    // the matrix file was written
  bool formatted = false;  // a formatted copy was written
  bool quit = false;
};

inline int Languages(const EditedMatrix& edited) { return edited.matrix.rows; }

