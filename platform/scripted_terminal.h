// A terminal in memory for tests: keys come from a script, what is shown,
// sounded and waited is recorded. Running out of keys throws, so a test that
// expects more input than it scripted fails instead of waiting forever.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the test's key script has run out") {}
};

struct RecordedTone {
  int hertz = 0;
  int milliseconds = 0;
  bool operator==(const RecordedTone&) const = default;
};

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(TerminalFacts facts = {3, 25, 80, 0x76}) : facts_(facts) {}

  // The script: pairs as the keyboard gives them, or bytes as a terminal
  // sends them (decoded as the real terminal decodes them; a lone ESC at the
  // end of the bytes counts as the Esc key).
  void AddKey(std::uint8_t character, std::uint8_t scanCode) { keys_.push_back({character, scanCode}); }
  void AddBytes(std::string_view bytes);
  // The person stops typing here: the keys after the pause are not waiting
  // (KeyWaiting is false) until every key before it has been read.
  void AddPause() { pauses_.push_back(keys_.size()); }
  // The window takes a new size here, before the key that comes next.
  void AddResize(int rows, int columns) { resizes_.push_back({keys_.size(), rows, columns}); }
  std::size_t KeysLeft() const { return keys_.size() - next_; }

  TerminalFacts Probe() override { return facts_; }
  void Open() override;
  void Show(const CellGrid& grid, const Cursor& cursor) override;
  void Close(const CellGrid& grid) override;
  Key ReadKey() override;
  bool KeyWaiting() override;
  bool ReadKeyOrResize(Key& key) override;
  void Tone(int hertz, int milliseconds) override { tones.push_back({hertz, milliseconds}); }
  void Wait(std::int32_t microseconds) override { waits.push_back(microseconds); }
  void WriteConsole(std::string_view text) override { console += text; }

  // What the terminal shows: the grid and cursor of the last Show.
  const CellGrid& Shown() const { return shown_; }
  const Cursor& ShownCursor() const { return shownCursor_; }
  std::string ShownRow(int row) const { return shown_.RowText(row); }

  bool opened = false;
  bool closed = false;
  int frames = 0;                      // Show calls
  std::vector<RecordedTone> tones;
  std::vector<std::int32_t> waits;     // microseconds
  std::string console;                 // line-by-line output, closing lines included

 private:
  TerminalFacts facts_;
  std::vector<Key> keys_;
  std::vector<std::size_t> pauses_;  // a pause comes before the key of each index
  struct Resize {
    std::size_t before;  // the index of the key it comes before
    int rows;
    int columns;
  };
  std::vector<Resize> resizes_;
  std::size_t nextResize_ = 0;
  bool resizeNotice_ = false;  // a size change not yet answered
  void TakeResizes();
  std::size_t next_ = 0;
  CellGrid shown_;
  Cursor shownCursor_;
};
