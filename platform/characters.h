// Characters in the programs' text. Every text inside the programs is UTF-8
// (platform/text_encoding.h turns the files of either encoding into it and
// back), and what counts, cuts and compares is the character: what a reader
// sees as one letter, a code point together with the combining marks that
// follow it (the non-spacing and enclosing marks of Unicode, such as the
// tilde of ɔ̃ or the dental bridge of t̪). So "ɔ̃" is one character of four
// bytes, and a name cut to 20 characters never loses half a letter or the
// mark above it.
//
// A byte that is not part of a valid UTF-8 sequence (only a command-line
// argument can bring one) counts as one character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The code point that starts at `at` and the bytes it takes (1 .. 4). An
// invalid byte gives U+FFFD and length 1.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& length);

// The code point in UTF-8, appended to `out`.
void AppendUtf8(char32_t codePoint, std::string& out);

// A combining mark: Unicode's general categories Mn and Me.
bool IsCombiningMark(char32_t codePoint);

// The columns a terminal gives the code point: 1, 2 for the wide characters
// of East Asian scripts, 0 for marks and other characters of no width.
int ColumnsOf(char32_t codePoint);

// Just past the character that starts at `at` (text.size() at the end).
std::size_t CharacterEnd(std::string_view text, std::size_t at);

// The text in Unicode's composed normal form (NFC): a letter written as a
// base and its combining marks (a and U+0308) becomes the one code point that
// stands for both (ä) where Unicode has one, and marks stand in their
// canonical order, so text that reads the same compares the same. Text
// already composed, ASCII above all, comes back byte for byte; so do bytes
// that are not UTF-8.
std::string Nfc(std::string_view text);

// The text composed (as Nfc) and without regard to letter case: Unicode's
// case folding, so "Ashes", "ashes" and "ASHES" fold alike.
std::string NfcFolded(std::string_view text);

// Every byte of the text is below 80h.
bool IsAscii(std::string_view text);

// The number of characters of the text.
std::size_t CharacterCount(std::string_view text);

// Where character `index` (from 0) begins; text.size() when the text has no
// more characters.
std::size_t CharacterOffset(std::string_view text, std::size_t index);

// The first `count` characters of the text (all of it when it is shorter).
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// Calls `visit(character)` for every character of the text in turn, as a
// view of its bytes.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    // An ASCII letter that no mark follows (a mark's lead byte is CCh or
    // more) ends where it begins: the most of every text.
    const bool single = static_cast<unsigned char>(text[at]) < 0x80 &&
                        (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0xCC);
    const std::size_t end = single ? at + 1 : CharacterEnd(text, at);
    visit(text.substr(at, end - at));
    at = end;
  }
}
