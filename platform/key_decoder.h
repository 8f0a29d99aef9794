// What a terminal sends for a key, turned into the pair the PC keyboard
// service gives: the character and the scan code of the key.
//
//   printable characters and Ctrl-letters   their byte, US scan code ("a" 61h 1Eh, Ctrl-R 12h 13h)
//   Enter (CR, or LF from a pipe)           0Dh 1Ch
//   Backspace (7Fh or 08h)                  08h 0Eh
//   Tab                                     09h 0Fh
//   Esc alone (nothing within kEscapeWaitMs) 1Bh 01h
//   Alt+key (ESC, then the key)             00h and the key's scan code (Alt-X 00h 2Dh); Alt-1 .. Alt-0 78h .. 81h
//   cursor block, F1 .. F12                 00h and the key's scan code (Up 48h, Ins 52h, F1 3Bh)
//     with Shift, Ctrl or Alt               the PC's codes: Ctrl-Up 8Dh, Ctrl-Ins 92h, Shift-F1 54h ...
//   other characters, as UTF-8              their CP437 byte (FFh when the code page
//                                           has none) with scan code 00h, and
//                                           the character itself in `typed`
//
// The cursor block and the F-keys come as CSI (ESC [) or SS3 (ESC O)
// sequences in the xterm, tmux and Linux console forms, with the modifiers of
// ESC [1;5A (2 Shift, 3 Alt, 5 Ctrl). A sequence the table does not know, or
// one cut short by the wait, is dropped whole: it never becomes keys.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct Key {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  // The code point of a character beyond ASCII that the key typed (a letter,
  // a combining mark); 0 for every other key, whose character says it all.
  char32_t typed = 0;
  bool operator==(const Key&) const = default;
};

// What a key without a code page 437 byte gives as its character.
constexpr std::uint8_t kNoCp437Byte = 0xFF;

// How long an ESC waits for the rest of a sequence before it counts as the
// Esc key (terminals send a sequence in one go; a person needs far longer).
constexpr int kEscapeWaitMs = 50;

class KeyDecoder {
 public:
  // One byte from the terminal.
  void Add(std::uint8_t byte);
  // So many milliseconds passed since the last byte with nothing more.
  void Wait(int milliseconds);
  // The next decoded key, when there is one.
  bool Next(Key& key);
  bool HasKey() const { return !keys_.empty(); }
  // Bytes wait for the rest of their sequence (the reader should wait at
  // most kEscapeWaitMs for more, then call Wait).
  bool Pending() const { return !pending_.empty() || skipping_; }

 private:
  void Decode(bool timedOut);

  std::string pending_;
  std::deque<Key> keys_;
  int silence_ = 0;
  bool skipping_ = false;  // inside an overlong sequence: dropped up to its final byte
};
