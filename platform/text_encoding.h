// The two encodings of the suite's text files, how a file's encoding is
// decided, and the conversions between them and the programs' own text,
// which is always UTF-8 (platform/characters.h).
//
// Files written in the suite's single-byte days are code page 437 (a
// character a byte: 00h-7Fh ASCII, 80h-FFh the letters, symbols and box
// lines of the PC); word lists written today are UTF-8. Each file is judged
// as a whole, up to its end byte 1Ah:
//   a leading byte order mark (EF BB BF) is skipped and takes no part;
//   nothing beyond ASCII                      kAscii: both readings agree;
//   valid UTF-8 with a multi-byte sequence    kUtf8;
//   anything else                             kCp437 (so a file with one
//                                             invalid sequence is code page 437).
//
// An output keeps the encoding of what it came from: code page 437 in gives
// code page 437 out, byte for byte, UTF-8 in gives UTF-8 out. An output that
// gathers text from files of both encodings is UTF-8 (Gathered). An output
// whose sources hold nothing beyond ASCII is written in UTF-8 as soon as it
// holds a character beyond ASCII (a name typed in the editor, a file name).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding { kAscii, kCp437, kUtf8 };

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The encoding of a file's bytes, its byte order mark already taken off.
TextEncoding EncodingOfBytes(std::string_view bytes);

// The encoding of an output made from text of both: UTF-8 as soon as one of
// them is, else code page 437 as soon as one of them is.
TextEncoding Gathered(TextEncoding a, TextEncoding b);

// Code page 437 bytes as text.
std::string Cp437ToText(std::string_view bytes);

// Every character of the text has a code page 437 byte (combining marks have
// none).
bool FitsCp437(std::string_view text);

// The text as a file of the encoding holds it. In code page 437, a character
// the code page lacks stays as its UTF-8 bytes: nothing is lost.
std::string EncodedText(std::string_view text, TextEncoding encoding);

// The bytes the text takes in a file of the encoding.
std::size_t EncodedSize(std::string_view text, TextEncoding encoding);
