/*
 * Plays a script of keys and size changes, with next_ as the one position that keys, pauses and
 * resizes are measured against. Show and Close record what the program displayed.
 */
#include "platform/scripted_terminal.h"

#include <algorithm>

void ScriptedTerminal::AddBytes(std::string_view bytes) {
  KeyDecoder decoder;
  for (char c : bytes) decoder.Add(static_cast<std::uint8_t>(c));
  decoder.Wait(kEscapeWaitMs);
  Key key;
  while (decoder.Next(key)) keys_.push_back(key);
}

void ScriptedTerminal::Open() {
  opened = true;
  shown_ = CellGrid(facts_.rows);
}

void ScriptedTerminal::Show(const CellGrid& grid, const Cursor& cursor) {
  ++frames;
  shown_ = grid;
  shownCursor_ = cursor;
}

void ScriptedTerminal::Close(const CellGrid& grid) {
  closed = true;
  for (int row = 1; row <= grid.LastUsedRow(); ++row) console += grid.TrimmedRowText(row) + "\n";
}

// The size changes that come before the next key take effect.
void ScriptedTerminal::TakeResizes() {
  // Several changes before one key apply together, the last size standing, and raise a single
  // notice.
  while (nextResize_ < resizes_.size() && resizes_[nextResize_].before <= next_) {
    facts_.rows = resizes_[nextResize_].rows;
    facts_.columns = resizes_[nextResize_].columns;
    resizeNotice_ = true;
    ++nextResize_;
  }
}

Key ScriptedTerminal::ReadKey() {
  TakeResizes();
  if (next_ >= keys_.size()) throw ScriptExhausted();
  return keys_[next_++];
}

bool ScriptedTerminal::ReadKeyOrResize(Key& key) {
  TakeResizes();
  if (resizeNotice_) {
    resizeNotice_ = false;
    return false;
  }
  key = ReadKey();
  return true;
}

bool ScriptedTerminal::KeyWaiting() {
  // A pause only hides the key: after three keys and a pause, next_ at 3 answers false, yet
  // ReadKey still gives the fourth key if there is one.
  return next_ < keys_.size() && std::find(pauses_.begin(), pauses_.end(), next_) == pauses_.end();
}
