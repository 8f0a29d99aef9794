#include "platform/characters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// No combining mark lies below U+0300: text in the Latin alphabet never asks
// the Unicode tables.
constexpr char32_t kFirstMark = 0x300;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Reads text[at] unchecked, so `at` must lie below text.size(). The length is 1 until the whole
// sequence has passed, so a caller moves on one byte after a refusal. C3h A9h: 3 from the lead,
// then 3 * 64 + 29h = E9h.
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
    // The smallest value that needs this many bytes. E0h 80h AFh works out to 2Fh, below 800h, and
    // is refused.
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07;
    lowest = 0x10000;
  } else {
    return kReplacement;
  }
  // Must come before the loop, which reads the following bytes without a bound of its own.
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
  // The upper bound keeps values outside Unicode away from the table lookup.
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

// Hashes text of either kind alike, so that a table keyed by strings is
// asked with a view and no string made for it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The pieces of text this thread has composed (Nfc): a word list writes the
// same few letters with marks again and again, file after file. Each answer
// is its piece composed, or nothing where that is the piece itself. Emptied
// when it has grown large, so that text of ever new pieces does not make it
// grow without end.
std::optional<std::string>& ComposedPiece(std::string_view piece) {
  thread_local std::unordered_map<std::string, std::optional<std::string>, TextHash, std::equal_to<>> known;
  if (const auto found = known.find(piece); found != known.end()) return found->second;
  if (known.size() >= 4096) known.clear();
  std::string composed = Mapped(piece, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  std::optional<std::string>& answer = known[std::string(piece)];
  if (composed != piece) answer = std::move(composed);
  return answer;
}

// Short pieces found composed already (ComposedPiece), by their bytes, in a
// table of their own: the pieces a text repeats are asked here without a
// hash of strings or a string compared.
class ComposedAlready {
 public:
  // Whether the piece is composed already, from the table or from
  // ComposedPiece, which this then keeps.
  // The piece is `size` bytes of the text from `at` on.
  bool Holds(std::string_view text, std::size_t at, std::size_t size) {
    const std::string_view piece = text.substr(at, size);
    if (size > 16) return !ComposedPiece(piece);
    Entry key;
    if (text.size() - at >= 16) {
      // Two words read whole, the bytes beyond the piece taken off.
      std::memcpy(key.words, text.data() + at, 16);
      if (size < 8) {
        key.words[0] &= (std::uint64_t{1} << (8 * size)) - 1;
        key.words[1] = 0;
      } else if (size < 16) {
        key.words[1] &= (std::uint64_t{1} << (8 * (size - 8))) - 1;
      }
    } else {
      for (std::size_t k = 0; k < size; ++k) {
        key.words[k / 8] |= std::uint64_t{static_cast<unsigned char>(piece[k])} << (8 * (k % 8));
      }
    }
    key.size = size;
    Entry& slot = slots_[((key.words[0] * 0x9E3779B97F4A7C15ull) ^ (key.words[1] * 0xC2B2AE3D27D4EB4Full)) >>
                         (64 - kSlotBits)];
    if (slot.size == key.size && slot.words[0] == key.words[0] && slot.words[1] == key.words[1]) return true;
    if (ComposedPiece(piece)) return false;
    slot = key;
    return true;
  }

 private:
  static constexpr int kSlotBits = 12;
  struct Entry {
    std::uint64_t words[2] = {0, 0};  // the bytes, the first lowest
    std::size_t size = 0;             // none is empty: a piece has a byte at least
  };
  std::vector<Entry> slots_ = std::vector<Entry>(std::size_t{1} << kSlotBits);
};

// Where the code points from U+0300 on that begin at `at` end: at a code
// point below it, or at the end of the text (or, in text that is not
// UTF-8, at a byte below CCh).
std::size_t MarksEnd(std::string_view text, std::size_t at) {
  do {
    ++at;
    while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
  } while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0xCC);
  return at;
}

// Every byte of the text part of a UTF-8 character (DecodeAt answers a byte
// that is not with the replacement character, one byte long).
bool IsUtf8(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); at += length) {
    if (DecodeAt(text, at, length) == kReplacement && length == 1) return false;
  }
  return true;
}

// A line of UTF-8 composed, piece by piece (Nfc), at the end of `out`.
void ComposeLine(std::string_view line, std::string& out) {
  for (std::size_t piece = 0; piece < line.size();) {
    bool mayCompose = static_cast<unsigned char>(line[piece]) >= 0xCC;
    std::size_t next = piece + 1;
    for (; next < line.size(); ++next) {
      const auto byte = static_cast<unsigned char>(line[next]);
      if (byte >= 0xCC) {
        mayCompose = true;
      } else if (!IsContinuation(byte)) {
        break;
      }
    }
    const std::string_view part = line.substr(piece, next - piece);
    const std::optional<std::string>* changed = mayCompose ? &ComposedPiece(part) : nullptr;
    if (changed != nullptr && *changed) {
      out += **changed;
    } else {
      out += part;
    }
    piece = next;
  }
}

}  // namespace

std::string Nfc(std::string_view text) {
  if (!MayCompose(text)) return std::string(text);
  std::string composed;
  composed.reserve(text.size());
  // A code point below U+0300 (a lead byte below CCh) neither composes with
  // what stands before it nor lets anything after it reach back (it is a
  // starter, and no composition has it second), so a line is composed in
  // pieces, each from one such code point to the next; a piece of them
  // alone is composed already, and a line end composes with nothing. One
  // pass finds the lines that change, and only those are composed; a line
  // that is not UTF-8 stays as it is (so utf8proc gives it back), which is
  // asked only of a line that would change: any other stays as it is all
  // the same.
  std::size_t copied = 0;  // the text before it is in `composed`
  std::size_t line = 0;    // where the line begins
  bool changes = false;    // the line composed is another
  thread_local ComposedAlready composedAlready;
  const auto lineEnds = [&](std::size_t end) {
    if (changes && IsUtf8(text.substr(line, end - line))) {
      composed.append(text, copied, line - copied);
      ComposeLine(text.substr(line, end - line), composed);
      copied = end;
    }
    changes = false;
    line = end;
  };
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0xCC) {
      ++at;
      if (byte == '\n') lineEnds(at);
      continue;
    }
    // Code points from U+0300 on, their piece begun at the code point
    // before (one byte or two, below U+0300), or where the line begins.
    std::size_t piece = at;
    if (piece > line) {
      --piece;
      if (static_cast<unsigned char>(text[piece]) >= 0x80 && piece > line) --piece;
    }
    const std::size_t end = MarksEnd(text, at);
    if (!changes && !composedAlready.Holds(text, piece, end - piece)) changes = true;
    at = end;
  }
  lineEnds(text.size());
  composed.append(text, copied);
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
  // U+0300 is CCh 80h in UTF-8, so a smaller byte cannot begin a mark. For e CCh A3h CCh 82h x the
  // end moves 1, 3, 5 and stops at x. An invalid byte decodes to U+FFFD, which is no mark, and
  // stops it too.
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
    // Tests the top bit of eight bytes at once; the mask is the same in every byte, so byte order
    // does not matter.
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

