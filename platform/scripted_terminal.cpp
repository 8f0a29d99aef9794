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

Key ScriptedTerminal::ReadKey() {
  if (next_ >= keys_.size()) throw ScriptExhausted();
  return keys_[next_++];
}

bool ScriptedTerminal::KeyWaiting() {
  return next_ < keys_.size() && std::find(pauses_.begin(), pauses_.end(), next_) == pauses_.end();
}
