// Code page 437, the character set of the screen's cells and of the data
// files, as a terminal shows it: every byte has its glyph (the box lines, the
// block FEh, the smileys of the control range), sent as UTF-8.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point of a CP437 byte. 00h shows as a blank, as on the PC.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte's glyph in UTF-8, appended to `out`.
void AppendCp437AsUtf8(std::uint8_t byte, std::string& out);

// The CP437 byte of a code point (a typed character, a character of a text
// written into a code page 437 file), or -1 when the code page has none.
// Code points below 80h are their own byte.
int Cp437FromUnicode(char32_t codePoint);
