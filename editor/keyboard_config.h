// The keyboard configuration. With Alt held, the keyboard reports only the
// scan code of the physical key, so the editor keeps a table from scan codes
// to the letters printed on the keys. It starts as a US keyboard's; F9
// teaches it the keys of C, R and X (the letters of Alt-C, Alt-R, Alt-X).
//
// FENKED.CFG, in the directory of the program file, holds the taught table:
// exactly 256 bytes, byte k the entry for scan code k, no line structure.
#pragma once

#include <string>

#include "editor/editor_state.h"

constexpr std::size_t kKeyTableSize = 256;

// All 0 but the four main rows of a US keyboard: scan codes 2 .. 13
// "1234567890-=", 16 .. 27 "QWERTYUIOP[]", 30 .. 40 "ASDFGHJKL;" and a double
// quotation mark, 44 .. 53 "ZXCVBNM,./".
KeyTable StandardKeyTable();

// The file's 256 bytes become the table. A file that cannot be opened, or
// one longer than 256 bytes, leaves the table as it is; a shorter one ends
// the program with the I/O error report.
void LoadKeyConfig(KeyConfig& keys);

// The F9 dialogue: asks for the keys of C, R and X on a picture of the
// keyboard and, when the user confirms them, keeps the taught table and
// writes it to FENKED.CFG; otherwise it asks again.
void ConfigureKeyboard(EditorState& state);
