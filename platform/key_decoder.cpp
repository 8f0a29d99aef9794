#include "platform/key_decoder.h"

#include <array>
#include <vector>

#include "platform/cp437.h"
#include "platform/plain_text.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr Key kEscKey{0x1B, 0x01};
constexpr Key kEnterKey{0x0D, 0x1C};
constexpr Key kBackspaceKey{0x08, 0x0E};

// Beyond this length a sequence is not one any terminal sends for a key.
constexpr std::size_t kLongestSequence = 32;

// US keyboard scan codes of the printable characters 20h .. 7Eh.
constexpr std::array<std::uint8_t, 95> kUsScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

std::uint8_t UsScan(std::uint8_t printable) { return kUsScan[printable - 0x20u]; }

// A byte that comes without ESC before it.
Key SingleByteKey(std::uint8_t byte) {
  switch (byte) {
    case 0x00: return {0x00, 0x03};  // Ctrl-@, as Ctrl-2 on the PC
    case 0x08:
    case 0x7F: return kBackspaceKey;
    case 0x09: return {0x09, 0x0F};
    case 0x0A:  // a line feed is what Enter gives through a pipe
    case 0x0D: return kEnterKey;
    case 0x1C: return {0x1C, 0x2B};
    case 0x1D: return {0x1D, 0x1B};
    case 0x1E: return {0x1E, 0x07};
    case 0x1F: return {0x1F, 0x0C};
    default: break;
  }
  if (byte < 0x20) return {byte, UsScan(static_cast<std::uint8_t>('a' + byte - 1))};
  return {byte, UsScan(byte)};
}

// ESC followed by a key: that key with Alt held.
bool AltKey(std::uint8_t byte, Key& key) {
  switch (byte) {
    case 0x08:
    case 0x7F: key = {0x00, 0x0E}; return true;
    case 0x0A:
    case 0x0D: key = {0x00, 0x1C}; return true;
    case 0x09: key = {0x00, 0xA5}; return true;
    default: break;
  }
  if (byte <= 0x20 || byte >= 0x7F) return false;
  const std::uint8_t scan = UsScan(byte);
  // The digit row has codes of its own with Alt: Alt-1 78h .. Alt-= 83h.
  if (scan >= 0x02 && scan <= 0x0D) {
    key = {0x00, static_cast<std::uint8_t>(0x78 + scan - 0x02)};
  } else {
    key = {0x00, scan};
  }
  return true;
}

enum class Named { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
                   kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12 };

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// In the order of Named.
constexpr ScanCodes kScanCodes[] = {
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4D, 0x4D, 0x74, 0x9D},
    {0x4B, 0x4B, 0x73, 0x9B}, {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3},
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};

// The modifier as terminals number it: 1 none, then 1 + (1 Shift, 2 Alt,
// 4 Ctrl, 8 Meta). With several held, Ctrl wins over Alt and Alt over Shift.
Key ExtendedKey(Named name, int modifier) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(name)];
  const int held = modifier > 1 ? modifier - 1 : 0;
  std::uint8_t scan = codes.plain;
  if (held & 4) {
    scan = codes.ctrl;
  } else if (held & (2 | 8)) {
    scan = codes.alt;
  } else if (held & 1) {
    scan = codes.shift;
  }
  return {0x00, scan};
}

// The parameters of a sequence: numbers split by ";" (a missing one is 0).
// Answers false for the private forms ("?", "<", "=", ">", ":").
bool ParseParameters(const std::string& text, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (IsDigit(c)) {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

bool LetterKey(char final, int modifier, Key& key) {
  switch (final) {
    case 'A': key = ExtendedKey(Named::kUp, modifier); return true;
    case 'B': key = ExtendedKey(Named::kDown, modifier); return true;
    case 'C': key = ExtendedKey(Named::kRight, modifier); return true;
    case 'D': key = ExtendedKey(Named::kLeft, modifier); return true;
    case 'H': key = ExtendedKey(Named::kHome, modifier); return true;
    case 'F': key = ExtendedKey(Named::kEnd, modifier); return true;
    case 'P': key = ExtendedKey(Named::kF1, modifier); return true;
    case 'Q': key = ExtendedKey(Named::kF2, modifier); return true;
    case 'R': key = ExtendedKey(Named::kF3, modifier); return true;
    case 'S': key = ExtendedKey(Named::kF4, modifier); return true;
    default: return false;
  }
}

// The keys of ESC [ number ~ (xterm, tmux, the Linux console; rxvt's
// ESC [ number ^ and $ carry Ctrl and Shift in the final byte).
bool TildeKey(int number, int modifier, Key& key) {
  Named name;
  switch (number) {
    case 1: case 7: name = Named::kHome; break;
    case 2: name = Named::kIns; break;
    case 3: name = Named::kDel; break;
    case 4: case 8: name = Named::kEnd; break;
    case 5: name = Named::kPgUp; break;
    case 6: name = Named::kPgDn; break;
    case 11: name = Named::kF1; break;
    case 12: name = Named::kF2; break;
    case 13: name = Named::kF3; break;
    case 14: name = Named::kF4; break;
    case 15: name = Named::kF5; break;
    case 17: name = Named::kF6; break;
    case 18: name = Named::kF7; break;
    case 19: name = Named::kF8; break;
    case 20: name = Named::kF9; break;
    case 21: name = Named::kF10; break;
    case 23: name = Named::kF11; break;
    case 24: name = Named::kF12; break;
    default: return false;
  }
  key = ExtendedKey(name, modifier);
  return true;
}

bool CsiKey(const std::vector<int>& numbers, char final, Key& key) {
  const int modifier = numbers.size() > 1 ? numbers[1] : 1;
  switch (final) {
    case '~': return TildeKey(numbers[0], modifier, key);
    case '^': return TildeKey(numbers[0], 5, key);
    case '$': return TildeKey(numbers[0], 2, key);
    case '@': return TildeKey(numbers[0], 6, key);
    case 'Z': key = {0x00, 0x0F}; return true;  // Shift-Tab
    case 'a': key = ExtendedKey(Named::kUp, 2); return true;  // rxvt's Shift-arrows
    case 'b': key = ExtendedKey(Named::kDown, 2); return true;
    case 'c': key = ExtendedKey(Named::kRight, 2); return true;
    case 'd': key = ExtendedKey(Named::kLeft, 2); return true;
    default: return LetterKey(final, modifier, key);
  }
}

bool Ss3Key(const std::vector<int>& numbers, char final, Key& key) {
  // ESC O 5 A and ESC O 1;5 A both occur.
  const int modifier = numbers.size() > 1 ? numbers[1] : (numbers[0] > 0 ? numbers[0] : 1);
  switch (final) {
    case 'a': key = ExtendedKey(Named::kUp, 5); return true;  // rxvt's Ctrl-arrows
    case 'b': key = ExtendedKey(Named::kDown, 5); return true;
    case 'c': key = ExtendedKey(Named::kRight, 5); return true;
    case 'd': key = ExtendedKey(Named::kLeft, 5); return true;
    case 'M': key = kEnterKey; return true;  // keypad Enter
    default: return LetterKey(final, modifier, key);
  }
}

struct Match {
  enum Outcome { kNeedMore, kKey, kDrop, kOverlong } outcome = kNeedMore;
  std::size_t length = 0;
  Key key;
};

Match NeedMoreOrDrop(const std::string& bytes, bool timedOut) {
  if (timedOut) return {Match::kDrop, bytes.size(), {}};
  return {};
}

// ESC [ ... or ESC O ...: parameter bytes 30h-3Fh, intermediate bytes
// 20h-2Fh, one final byte 40h-7Eh.
Match MatchSequence(const std::string& bytes, bool ss3, bool timedOut) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (!ss3 && bytes.size() > 2 && bytes[2] == '[') {
    // The Linux console's F1 .. F5: ESC [ [ A .. ESC [ [ E.
    if (bytes.size() < 4) return NeedMoreOrDrop(bytes, timedOut);
    const std::uint8_t c = at(3);
    if (c >= 'A' && c <= 'E') {
      return {Match::kKey, 4, ExtendedKey(static_cast<Named>(static_cast<int>(Named::kF1) + c - 'A'), 1)};
    }
    return {Match::kDrop, (c >= 0x40 && c <= 0x7E) ? 4u : 3u, {}};
  }
  std::size_t i = 2;
  while (i < bytes.size() && at(i) >= 0x30 && at(i) <= 0x3F) ++i;
  const std::size_t parametersEnd = i;
  while (i < bytes.size() && at(i) >= 0x20 && at(i) <= 0x2F) ++i;
  if (i == bytes.size()) {
    if (bytes.size() >= kLongestSequence) return {Match::kOverlong, bytes.size(), {}};
    return NeedMoreOrDrop(bytes, timedOut);
  }
  const std::uint8_t final = at(i);
  // A byte that cannot belong here ends the broken sequence; it is read anew.
  if (final < 0x40 || final > 0x7E) return {Match::kDrop, i, {}};
  std::vector<int> numbers;
  Key key;
  const bool known = parametersEnd == i &&
                     ParseParameters(bytes.substr(2, parametersEnd - 2), numbers) &&
                     (ss3 ? Ss3Key(numbers, static_cast<char>(final), key)
                          : CsiKey(numbers, static_cast<char>(final), key));
  if (!known) return {Match::kDrop, i + 1, {}};
  return {Match::kKey, i + 1, key};
}

// A character sent as UTF-8: its CP437 byte, and the character itself.
Match MatchUtf8(const std::string& bytes, bool timedOut) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return {Match::kDrop, 1, {}};
  }
  for (std::size_t i = 1; i < length && i < bytes.size(); ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {Match::kDrop, i, {}};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (bytes.size() < length) return NeedMoreOrDrop(bytes, timedOut);
  // Overlong forms, surrogates and values beyond Unicode are no characters.
  constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kLowest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {Match::kDrop, length, {}};
  }
  const int byte = Cp437FromUnicode(codePoint);
  return {Match::kKey, length,
          {byte < 0 ? kNoCp437Byte : static_cast<std::uint8_t>(byte), 0x00, codePoint}};
}

Match MatchFront(const std::string& bytes, bool timedOut) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first != kEsc) {
    if (first >= 0x80) return MatchUtf8(bytes, timedOut);
    return {Match::kKey, 1, SingleByteKey(first)};
  }
  if (bytes.size() == 1) {
    if (timedOut) return {Match::kKey, 1, kEscKey};
    return {};
  }
  const auto second = static_cast<std::uint8_t>(bytes[1]);
  if (second == '[' || second == 'O') return MatchSequence(bytes, second == 'O', timedOut);
  Key key;
  if (second != kEsc && AltKey(second, key)) return {Match::kKey, 2, key};
  // Esc, then a byte that makes no Alt key: the Esc key, and the byte on its own.
  return {Match::kKey, 1, kEscKey};
}

}  // namespace

void KeyDecoder::Add(std::uint8_t byte) {
  silence_ = 0;
  pending_.push_back(static_cast<char>(byte));
  Decode(false);
}

void KeyDecoder::Wait(int milliseconds) {
  if (!Pending()) return;
  silence_ += milliseconds;
  if (silence_ >= kEscapeWaitMs) {
    silence_ = 0;
    Decode(true);
  }
}

bool KeyDecoder::Next(Key& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void KeyDecoder::Decode(bool timedOut) {
  while (true) {
    while (skipping_ && !pending_.empty()) {
      const auto byte = static_cast<std::uint8_t>(pending_[0]);
      if (byte < 0x20 || byte > 0x7E) {
        skipping_ = false;
        break;
      }
      pending_.erase(0, 1);
      if (byte >= 0x40) skipping_ = false;  // the final byte ends it
    }
    if (skipping_ && timedOut) skipping_ = false;
    if (pending_.empty()) return;
    const Match match = MatchFront(pending_, timedOut);
    if (match.outcome == Match::kNeedMore) return;
    if (match.outcome == Match::kKey) keys_.push_back(match.key);
    if (match.outcome == Match::kOverlong) skipping_ = true;
    pending_.erase(0, match.length);
  }
}
