#include "platform/characters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// No combining mark lies below U+0300: text in the Latin alphabet never asks
// the Unicode tables.
constexpr char32_t kFirstMark = 0x300;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t size = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    value = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    value = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07;
    lowest = 0x10000;
  } else {
    return kReplacement;
  }
  if (at + size > text.size()) return kReplacement;
  for (std::size_t k = 1; k < size; ++k) {
    if (!IsContinuation(byte(k))) return kReplacement;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  length = size;
  return value;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool IsCombiningMark(char32_t codePoint) {
  if (codePoint < kFirstMark || codePoint > 0x10FFFF) return false;
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME;
}

int ColumnsOf(char32_t codePoint) {
  if (codePoint < 0x7F) return codePoint < 0x20 ? 0 : 1;
  if (codePoint > 0x10FFFF) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(codePoint));
}

namespace {

// The text mapped by utf8proc with the options; bytes that are not UTF-8
// come back as they are.
std::string Mapped(std::string_view text, int options) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &mapped, static_cast<utf8proc_option_t>(options));
  if (length < 0) return std::string(text);
  std::string result(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
  std::free(mapped);
  return result;
}

// Text with no code point from U+0300 on (no lead byte from CCh on) is
// composed already: every character below is, and what composes with them
// (the combining marks) lies beyond. So is most of a word list, and only a
// line with such a code point (a combining mark, Hangul, ...) can change; a
// line end composes with nothing, so each line is composed on its own.
bool MayCompose(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0xCC) return true;
  }
  return false;
}

}  // namespace

std::string Nfc(std::string_view text) {
  if (!MayCompose(text)) return std::string(text);
  std::string composed;
  composed.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view line = text.substr(at, end - at);
    if (MayCompose(line)) {
      composed += Mapped(line, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
    } else {
      composed += line;
    }
    at = end;
  }
  return composed;
}

std::string NfcFolded(std::string_view text) {
  return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
}

std::size_t CharacterEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  // An ASCII letter that no mark follows: most of every word list.
  if (static_cast<unsigned char>(text[at]) < 0x80 &&
      (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0xCC)) {
    return at + 1;
  }
  std::size_t length = 0;
  DecodeAt(text, at, length);
  std::size_t end = at + length;
  while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0xCC) {
    const char32_t next = DecodeAt(text, end, length);
    if (!IsCombiningMark(next)) break;
    end += length;
  }
  return end;
}

bool IsAscii(std::string_view text) {
  std::size_t at = 0;
  while (at + 8 <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & 0x8080808080808080ull) != 0) return false;
    at += 8;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}

std::size_t CharacterCount(std::string_view text) {
  if (IsAscii(text)) return text.size();
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = CharacterEnd(text, at)) ++count;
  return count;
}

std::size_t CharacterOffset(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < index && at < text.size(); ++k) at = CharacterEnd(text, at);
  return at;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  // Every character takes a byte at least.
  if (text.size() <= count) return text;
  return text.substr(0, CharacterOffset(text, count));
}

