/*
 * Judges whether bytes are ASCII, UTF-8 or code page 437 and converts text between the last two.
 * The scanning functions share one pattern: AsciiRun jumps over a stretch of ASCII, one character
 * beyond it is decoded or mapped, and the next stretch starts right behind that character.
 * EncodedSize follows EncodedText branch for branch, so the two must change together or the size
 * no longer matches the bytes made.
 */
#include "platform/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/characters.h"
#include "platform/cp437.h"

namespace {

// Eight bytes at a time while they are all ASCII: most of a word list is.
std::size_t AsciiRun(std::string_view bytes, std::size_t at) {
  while (at + 8 <= bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    // The mask tests the top bit of all eight bytes, so their order in the word is irrelevant; 20
    // ASCII bytes take two words, then four single steps.
    if ((word & 0x8080808080808080ull) != 0) break;
    at += 8;
  }
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

}  // namespace

TextEncoding EncodingOfBytes(std::string_view bytes) {
  std::size_t at = AsciiRun(bytes, 0);
  if (at == bytes.size()) return TextEncoding::kAscii;
  while (at < bytes.size()) {
    std::size_t length = 0;
    if (DecodeAt(bytes, at, length) == 0xFFFD && length == 1) {
      // U+FFFD written out in the file is three bytes; a lone byte is invalid.
      return TextEncoding::kCp437;
    }
    at = AsciiRun(bytes, at + length);
  }
  return TextEncoding::kUtf8;
}

TextEncoding Gathered(TextEncoding a, TextEncoding b) {
  if (a == TextEncoding::kUtf8 || b == TextEncoding::kUtf8) return TextEncoding::kUtf8;
  if (a == TextEncoding::kCp437 || b == TextEncoding::kCp437) return TextEncoding::kCp437;
  return TextEncoding::kAscii;
}

std::string Cp437ToText(std::string_view bytes) {
  std::string text;
  // A starting size only: a byte from 80h up becomes two or three, and the string grows by itself
  // when a quarter more is too little.
  text.reserve(bytes.size() + bytes.size() / 4);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t run = AsciiRun(bytes, at);
    text.append(bytes.substr(at, run - at));
    if (run == bytes.size()) break;
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(bytes[run])), text);
    at = run + 1;
  }
  return text;
}

bool FitsCp437(std::string_view text) {
  std::size_t at = AsciiRun(text, 0);
  while (at < text.size()) {
    std::size_t length = 0;
    const char32_t codePoint = DecodeAt(text, at, length);
    if (Cp437FromUnicode(codePoint) < 0) return false;
    at = AsciiRun(text, at + length);
  }
  return true;
}

std::string EncodedText(std::string_view text, TextEncoding encoding) {
  // kAscii leaves here too, so under it a character beyond ASCII comes out as UTF-8.
  if (encoding != TextEncoding::kCp437) return std::string(text);
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t run = AsciiRun(text, at);
    bytes.append(text.substr(at, run - at));
    if (run == text.size()) break;
    std::size_t length = 0;
    const int byte = Cp437FromUnicode(DecodeAt(text, run, length));
    if (byte >= 0) {
      bytes.push_back(static_cast<char>(byte));
    } else {
      bytes.append(text.substr(run, length));
    }
    at = run + length;
  }
  return bytes;
}

std::size_t EncodedSize(std::string_view text, TextEncoding encoding) {
  if (encoding != TextEncoding::kCp437) return text.size();
  std::size_t size = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t run = AsciiRun(text, at);
    size += run - at;
    if (run == text.size()) break;
    std::size_t length = 0;
    const int byte = Cp437FromUnicode(DecodeAt(text, run, length));
    // A character without a byte counts its UTF-8 length: "aŁé" gives 1 + 2 + 1 = 4.
    size += byte >= 0 ? 1 : length;
    at = run + length;
  }
  return size;
}
