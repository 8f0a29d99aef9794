/*
 * Turns a written key script into the bytes a terminal sends for those keys and queues them in a
 * ScriptedTerminal, in order. The script is first split into words and quoted texts; each word is
 * then tried as a pause, a change of size and a key, in that order. AddKeyScript reports the first
 * word it can't read, and AddKeys makes an exception of it.
 */
#include "editor/key_script.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/characters.h"
#include "platform/plain_text.h"

namespace {

struct NamedKey {
  std::string_view name;
  std::string_view bytes;
};

// The names are matched exactly, capitals included. Keys with a single letter or digit after Ctrl-
// or Alt- are not listed, because KeyBytes works them out.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", "\r"},
    {"Esc", "\x1b"},
    {"Tab", "\t"},
    {"Backspace", "\x7f"},
    {"Space", " "},
    {"Up", "\x1b[A"},
    {"Down", "\x1b[B"},
    {"Right", "\x1b[C"},
    {"Left", "\x1b[D"},
    {"Home", "\x1b[H"},
    {"End", "\x1b[F"},
    {"PgUp", "\x1b[5~"},
    {"PgDn", "\x1b[6~"},
    {"Ins", "\x1b[2~"},
    {"Del", "\x1b[3~"},
    {"F1", "\x1bOP"},
    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},
    {"F5", "\x1b[15~"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
    {"Ctrl-Up", "\x1b[1;5A"},
    {"Ctrl-Down", "\x1b[1;5B"},
    {"Ctrl-Right", "\x1b[1;5C"},
    {"Ctrl-Left", "\x1b[1;5D"},
    {"Ctrl-Ins", "\x1b[2;5~"},
};

struct Word {
  std::string text;
  // Keeps a quoted "Pause" or "Enter" apart from the command: it is typed as letters.
  bool quoted = false;  // a text to type, character by character
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of the script: quoted texts whole, comments dropped.
std::vector<Word> Words(std::string_view script) {
  // A # begins a comment only where a word could begin; inside a word, as in a#b, it is an
  // ordinary character.
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsBlank(script[i])) {
      ++i;
    } else if (script[i] == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
    } else if (script[i] == '"' && i + 1 < script.size()) {
      // A text without a closing quote runs to the end of the script: find gives npos, which min
      // brings down to the size.
      const std::size_t close = std::min(script.find('"', i + 1), script.size());
      words.push_back({std::string(script.substr(i + 1, close - i - 1)), true});
      i = close + 1;
    } else {
      // Reached also by a quote that is the script's last character, which therefore stands for
      // the key itself.
      std::size_t end = i;
      while (end < script.size() && !IsBlank(script[end])) ++end;
      words.push_back({std::string(script.substr(i, end - i)), false});
      i = end;
    }
  }
  return words;
}

bool KeyBytes(const std::string& word, std::string& bytes) {
  // A word of one character, such as y or é, is its own key, however many bytes it has.
  std::size_t length = 0;
  DecodeAt(word, 0, length);
  if (length == word.size()) {
    bytes = word;
    return true;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (word == key.name) {
      bytes = key.bytes;
      return true;
    }
  }
  // Exactly one byte may follow the prefix, so Ctrl-p fits and a longer name has to be in the
  // table above.
  const auto prefixed = [&](std::string_view prefix) {
    return word.size() == prefix.size() + 1 && word.compare(0, prefix.size(), prefix) == 0;
  };
  if (prefixed("Ctrl-")) {
    const char letter = word.back();
    if (letter >= 'a' && letter <= 'z') {
      // Control letters are numbered from 1: Ctrl-a is 1 and Ctrl-r 18. Ctrl-i gives 9, the same
      // byte as Tab.
      bytes = std::string(1, static_cast<char>(letter - 'a' + 1));
      return true;
    }
  }
  if (prefixed("Alt-")) {
    const char key = word.back();
    if ((key >= 'a' && key <= 'z') || IsDigit(key)) {
      bytes = std::string("\x1b") + key;
      return true;
    }
  }
  return false;
}

// "Size=15x80": rows and columns.
bool ResizeWord(const std::string& word, int& rows, int& columns) {
  // In "Size=15x80" the x is found at 7, so the rows are the two characters from 5 and the columns
  // all that follows it.
  constexpr std::string_view kPrefix = "Size=";
  if (word.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const std::size_t by = word.find('x', kPrefix.size());
  if (by == std::string::npos) return false;
  try {
    rows = std::stoi(word.substr(kPrefix.size(), by - kPrefix.size()));
    columns = std::stoi(word.substr(by + 1));
  } catch (const std::exception&) {
    // std::stoi throws for a missing number and for one too large; the word is then tried as a
    // key.
    return false;
  }
  return rows > 0 && columns > 0;
}

}  // namespace

// On a bad word, problem names it and the result is false, but the keys before it are already in
// the terminal.
bool AddKeyScript(ScriptedTerminal& terminal, std::string_view script, std::string& problem) {
  for (const Word& word : Words(script)) {
    if (word.quoted) {
      // A character at a time, whatever its bytes (a mark is typed on its own).
      for (std::size_t at = 0; at < word.text.size();) {
        std::size_t length = 0;
        DecodeAt(word.text, at, length);
        terminal.AddBytes(word.text.substr(at, length));
        at += length;
      }
    } else if (word.text == "Pause") {
      terminal.AddPause();
    } else if (int rows = 0, columns = 0; ResizeWord(word.text, rows, columns)) {
      terminal.AddResize(rows, columns);
    } else {
      std::string bytes;
      if (!KeyBytes(word.text, bytes)) {
        problem = word.text;
        return false;
      }
      terminal.AddBytes(bytes);
    }
  }
  return true;
}

void AddKeys(ScriptedTerminal& terminal, std::string_view script) {
  std::string problem;
  if (!AddKeyScript(terminal, script, problem)) throw std::logic_error("no such key: " + problem);
}
