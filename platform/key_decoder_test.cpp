/*
 * Checks which keys come out for given terminal bytes. The table tests send each case through
 * Decode, which feeds the bytes without a pause and then reports one long silence; Hex turns the
 * keys into text to compare with the expected pairs. That route hides the moment at which a key
 * became ready, so the timing tests drive a decoder by hand with Add, Wait and Next. Hex leaves
 * out `typed`, which has a table test of its own.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<Key>;

// Every byte at once, then a long silence.
Keys Decode(const std::string& bytes) {
  // A new decoder for each call, so that a sequence left unfinished by one case cannot run into
  // the next.
  KeyDecoder decoder;
  for (char c : bytes) decoder.Add(static_cast<std::uint8_t>(c));
  // Far beyond kEscapeWaitMs, so a trailing ESC becomes the Esc key and a cut-off sequence is
  // dropped before the keys are collected.
  decoder.Wait(1000);
  Keys keys;
  Key key;
  while (decoder.Next(key)) keys.push_back(key);
  return keys;
}

// Each key ends with a space, so expected texts do too: Up gives "00/48 ", and no keys at all give
// the empty text.
std::string Hex(const Keys& keys) {
  std::string text;
  char pair[16];
  for (const Key& key : keys) {
    std::snprintf(pair, sizeof pair, "%02X/%02X ", key.character, key.scanCode);
    text += pair;
  }
  return text;
}

}  // namespace

TEST(KeyDecoder, SequencesGiveTheKeyboardPairs) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string pairs;
  };
  // A literal is split where a hex digit follows a \x escape, because the escape takes every hex
  // digit it finds: "\x1b" "1" is ESC and then 1, while "\x1b1" would be a single value too large
  // for a char.
  const Case cases[] = {
      {"letters with US scan codes", "aZ", "61/1E 5A/2C "},
      {"digits and punctuation", "1 ~", "31/02 20/39 7E/29 "},
      {"Enter as CR, and LF from a pipe", "\r\n", "0D/1C 0D/1C "},
      {"Backspace as 7Fh and as 08h", "\x7f\x08", "08/0E 08/0E "},
      {"Tab", "\t", "09/0F "},
      {"Ctrl-letters", "\x12\x01\x10", "12/13 01/1E 10/19 "},
      {"a lone ESC", "\x1b", "1B/01 "},
      {"ESC ESC: two Esc keys", "\x1b\x1b", "1B/01 1B/01 "},
      {"Alt-letter, either case", "\x1bx\x1bX\x1br", "00/2D 00/2D 00/13 "},
      {"Alt-1 and Alt-0", "\x1b" "1\x1b" "0", "00/78 00/81 "},
      {"ESC then a byte without an Alt key", "\x1b\x01", "1B/01 01/1E "},
      {"arrows, CSI form", "\x1b[A\x1b[B\x1b[D\x1b[C", "00/48 00/50 00/4B 00/4D "},
      {"arrows, SS3 form", "\x1bOA\x1bOD", "00/48 00/4B "},
      {"Home End: xterm, tmux, rxvt", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       "00/47 00/4F 00/47 00/4F 00/47 00/4F "},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "00/52 00/53 00/49 00/51 "},
      {"F1-F4, SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", "00/3B 00/3C 00/3D 00/3E "},
      {"F1-F4, CSI form", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", "00/3B 00/3C 00/3D 00/3E "},
      {"F1-F5, Linux console", "\x1b[[A\x1b[[B\x1b[[E", "00/3B 00/3C 00/3F "},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       "00/3F 00/40 00/43 00/44 00/85 00/86 "},
      {"Ctrl-arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C", "00/8D 00/91 00/73 00/74 "},
      {"Ctrl-arrows, rxvt", "\x1bOa\x1bOd", "00/8D 00/73 "},
      {"Ctrl-Ins, xterm and rxvt", "\x1b[2;5~\x1b[2^", "00/92 00/92 "},
      {"Shift-arrow is the arrow", "\x1b[1;2A", "00/48 "},
      {"Alt-arrow, Alt-F1, Shift-F1, Ctrl-F10", "\x1b[1;3A\x1b[1;3P\x1b[1;2P\x1b[21;5~",
       "00/98 00/68 00/54 00/67 "},
      {"Ctrl wins over Alt and Shift", "\x1b[1;8A", "00/8D "},
      {"Shift-Tab", "\x1b[Z", "00/0F "},
      {"CP437 letters sent as UTF-8", "\xc3\xa4\xe2\x95\x94", "84/00 C9/00 "},
      {"a character CP437 lacks", "\xc5\x81\xe2\x82\xac" "a", "FF/00 FF/00 61/1E "},
      {"an overlong form is dropped", "\xe0\x80\xaf" "a", "61/1E "},
      {"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2c\x1b[200~a\x1b[<0;1;1M", "61/1E "},
      {"a cut-off sequence is dropped, the next decoded", "\x1b[1;\x1b[A", "00/48 "},
      {"a sequence broken by a control byte", "\x1b[1\rb", "0D/1C 62/30 "},
      {"truncated at the end of the input", "q\x1b[1;5", "71/10 "},
      {"ESC O alone is dropped", "\x1bO", ""},
      {"stray UTF-8 bytes are dropped", "\x80\xc3" "a", "61/1E "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(Decode(c.bytes)), c.pairs);
  }
}

TEST(KeyDecoder, AnOverlongSequenceIsSkippedToItsFinalByte) {
  std::string bytes = "\x1b[";
  // Makes 200 parameter bytes. The A after them ends the sequence and is dropped with it, so only
  // the x may come out.
  for (int i = 0; i < 100; ++i) bytes += "1;";
  bytes += "Ax";
  EXPECT_EQ(Hex(Decode(bytes)), "78/2D ");
}

// The numbers are stated, not read from the constant: Esc stands alone after
// 50 ms of silence, no sooner and no later.
TEST(KeyDecoder, ALoneEscWaitsItsTimeAndNoLonger) {
  KeyDecoder decoder;
  Key key;
  decoder.Add(0x1B);
  EXPECT_TRUE(decoder.Pending());
  // Waits add up: 49 ms leave the ESC undecided, and 1 ms more completes the 50.
  decoder.Wait(49);
  EXPECT_FALSE(decoder.Next(key));
  decoder.Wait(1);
  // ASSERT, because without a key the comparison below would look at whatever `key` held before.
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, (Key{0x1B, 0x01}));
  EXPECT_FALSE(decoder.Pending());

  // Bytes that come in time continue the sequence: each one starts the wait anew.
  decoder.Add(0x1B);
  decoder.Wait(49);
  decoder.Add('[');
  // The two waits make 98 ms together, so the arrow survives only if the count restarted when the
  // bracket arrived.
  decoder.Wait(49);
  decoder.Add('A');
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, (Key{0x00, 0x48}));
  EXPECT_FALSE(decoder.Next(key));
}

// Wait is never called here: the byte that completes a key must release it.
TEST(KeyDecoder, KeysComeOutAsSoonAsTheyAreComplete) {
  KeyDecoder decoder;
  Key key;
  decoder.Add('y');
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, (Key{'y', 0x15}));
  decoder.Add(0x1B);
  decoder.Add('x');  // Alt-X needs no wait
  ASSERT_TRUE(decoder.Next(key));
  EXPECT_EQ(key, (Key{0x00, 0x2D}));
  decoder.Add(0xC3);  // half a UTF-8 character waits for its other half
  EXPECT_FALSE(decoder.Next(key));
  decoder.Add(0xA9);
  ASSERT_TRUE(decoder.Next(key));
  // C3h A9h carry the bits 3 and 29h: 3 * 64 + 29h = E9h, whose code page 437 byte is 82h.
  EXPECT_EQ(key, (Key{0x82, 0x00, 0xE9}));
}

TEST(KeyDecoder, CharactersBeyondAsciiComeWithWhatWasTyped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> typed;
  };
  const Case cases[] = {
      {"e acute", "\xc3\xa9", {0xE9}},
      {"L with stroke, which code page 437 lacks", "\xc5\x81", {0x141}},
      {"t and a combining bridge below", "t\xcc\xaa", {0, 0x32A}},
      {"a letter beyond the Basic Multilingual Plane", "\xf0\x90\x90\x80", {0x10400}},
      {"ASCII types nothing beyond it", "a\r", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char32_t> typed;
    for (const Key& key : Decode(c.bytes)) typed.push_back(key.typed);
    // Comparing whole lists also checks the number of keys: the four bytes of U+10400 must give
    // one key, not four.
    EXPECT_EQ(typed, c.typed);
  }
}
