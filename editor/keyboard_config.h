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

// The file's 256 bytes become the table. A file that is not one table (of
// another length, a directory, one that cannot be read) leaves the table as
// it is and says why in keys.problem; no file leaves it without a word.
void LoadKeyConfig(KeyConfig& keys);

// The letter an Alt key stands for: the table's entry for its scan code,
// except that the keys of C, R and X on a US keyboard always stand for those
// letters, whatever was taught, so that no teaching can take Alt-X (the one
// way out) or Alt-C and Alt-R away.
std::uint8_t AltLetter(const KeyConfig& keys, std::uint8_t scanCode);

// The F9 dialogue: asks for the keys of C, R and X on a picture of the
// keyboard and, when the user confirms them, keeps the taught table and
// writes it to FENKED.CFG; otherwise it asks again.
void ConfigureKeyboard(EditorState& state);
