// The edits that change the languages of a matrix: a new language put in
// anywhere, a language deleted, and the one-slot memory that keeps the last
// deleted language with all its values so that it can be put back anywhere.
// Only the matrix, the names and the slot change; the commands that call
// these (editor/key_loop.h) ask, refuse, move the selection and redraw.
#pragma once

#include "editor/editor_state.h"

// Languages p .. n move one place down; language p is new, "Unnamed", all
// its values 0.
void InsertLanguage(EditedMatrix& edited, int p);
// The name and values of language d into the slot, before it is removed.
void KeepDeleted(EditedMatrix& edited, int d);
// Keeps language d in the slot, then removes its row and column: the
// languages after it move up one place.
void DeleteLanguage(EditedMatrix& edited, int d);
// The kept language's name and values at position p, just inserted.
void RestoreDeleted(EditedMatrix& edited, int p);
