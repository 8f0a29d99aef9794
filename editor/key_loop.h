// The editor's key loop and its commands: typing values, the help window,
// and the commands that change languages (insert, prepend, append, rename,
// delete, and put the last deleted language back anywhere), which ask,
// refuse and redraw around the edits of editor/language_edits.h. Movement
// belongs to the matrix screen, saving and leaving to the run, F9 to the
// keyboard configuration and F to formatting for printing.
#pragma once

#include "editor/editor_state.h"

// Reads and carries out keys until a movement, Enter or Alt-X ends it.
void KeyLoop(EditorState& state);

// F1, H or ?: the keys, in a window that gives back what it covered.
void ShowHelp(EditorState& state);
// Asks for a new name of language x on the status line.
void Rename(EditorState& state, int x);
// Asks whether to delete language d (for row 2 answered no, then language 1)
// and deletes it on yes, keeping it in the slot.
void DeleteCommand(EditorState& state, int d);
// A new language "Unnamed" at position p, or (restore) the kept deleted one;
// either way the slot is emptied.
void InsertCommand(EditorState& state, int p, bool restore);
