// For tests and benchmarks: keys for the scripted terminal written as words.
//
//   a  7  ?  é         a printable character typed (any one, UTF-8 beyond ASCII)
//   "Bantu 2"          each character of the text typed, blanks included; a
//                      combining mark is a key of its own
//   Enter Esc Tab Backspace Space
//   Up Down Left Right Home End PgUp PgDn Ins Del F1 .. F12
//   Ctrl-Up Ctrl-Down Ctrl-Left Ctrl-Right Ctrl-Ins
//   Ctrl-a .. Ctrl-z   Alt-a .. Alt-z, Alt-0 .. Alt-9
//   Pause              the person stops typing: what follows is not waiting yet
//   Size=15x80         the terminal takes a new size (rows x columns) here
//
// Words are separated by blanks and line ends; "#" starts a comment that
// runs to the end of its line. Each key goes in as the bytes an xterm sends,
// through the terminal's own decoder.
#pragma once

#include <string>
#include <string_view>

#include "platform/scripted_terminal.h"

// Adds the keys of the script; answers false, with the word it did not know
// in `problem`, when a word is no key.
bool AddKeyScript(ScriptedTerminal& terminal, std::string_view script, std::string& problem);

// The same for a script the test wrote itself: an unknown word is a bug of the test.
void AddKeys(ScriptedTerminal& terminal, std::string_view script);
