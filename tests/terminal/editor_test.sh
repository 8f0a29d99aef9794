#!/bin/bash
# FENKED on a real terminal: runs it inside tmux, types at it with
# send-keys, reads the screen with capture-pane, and checks the files it
# wrote byte for byte.
#
#   editor_test.sh FENKED
#
# A copy of the program runs from the scratch folder, so that its key
# configuration (FENKED.CFG beside the program file) is written there.
# Exit 77 (skipped) when tmux is missing.
set -u
program=$1
. "$(dirname "$0")/tmux_helpers.sh"
tmux_test editor
cp "$program" "$work/FENKED"

start() {  # session, arguments...
  local session=$1; shift
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work'; ./FENKED $*; echo EXIT:\$?; sleep 600"
}

# Four languages, as FENKPC writes them.
printf '4 lists\r\n%% (cognates per hundred)\r\nHindi\r\n2 Urdu\r\n  81\r\n3 Bengali\r\n  62  60\r\n4 Nepali\r\n  70  66  58\r\n' \
  > "$work/SMALL.PC"

# --- Open, move, type a value, save, leave.
start edit small
wait_for edit "Editing SMALL.PC" || exit 1
expect_line edit 2 "Urdu (2), Hindi (1): 81%"
expect_line edit 4 " Hindi"
expect_line edit 5 "  81 Urdu"
expect_line edit 6 "  62  60 Bengali"
expect_line edit 7 "  70  66  58 Nepali"
expect_line edit 25 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
colours=$(tmux -L "$socket" capture-pane -p -e -t edit | sed -n 5p)
case "$colours" in
  *$'\e[97m\e[42m  81'*) ;;
  *) problem "the selected cell is not highlighted: $(printf %s "$colours" | cat -v)" ;;
esac
type_keys edit Down Right
expect_line edit 2 "Bengali (3), Urdu (2): 60%"
type_keys edit 5 7
expect_line edit 6 "  62 57  Bengali"
type_keys edit Enter
expect_line edit 6 "  62  57 Bengali"
expect_line edit 2 "Nepali (4), Hindi (1): 70%"
# The help window, and the screen as it was after Esc.
type_keys edit F1
wait_for edit "Press  Esc  to continue"
type_keys edit Escape
expect_line edit 6 "  62  57 Bengali"
expect_line edit 25 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
type_keys edit F2 M-x
wait_for edit "EXIT:0"
expect_line edit 1 "New data is in SMALL.PC"
printf '4 lists\r\n%% (cognates per hundred)\r\nHindi\r\n2 Urdu\r\n  81\r\n3 Bengali\r\n  62  57\r\n4 Nepali\r\n  70  66  58\r\n' \
  | cmp -s - "$work/SMALL.PC" || { problem "the saved file differs:"; od -c "$work/SMALL.PC" | head -20; }

# --- A change left unsaved: the question, answered y.
start ask small
wait_for ask "Editing SMALL.PC"
type_keys ask 4 0 Enter M-x
wait_for ask "Save changes?  (y/n)"
expect_line ask 11 "                         ║ Save changes?  (y/n)   ║"
type_keys ask y
wait_for ask "EXIT:0"
expect_line ask 1 "New data is in SMALL.PC"
grep -q $'^2 Urdu\r$' "$work/SMALL.PC" && grep -q $'^  40\r$' "$work/SMALL.PC" \
  || problem "the answer y did not save: $(cat -v "$work/SMALL.PC")"

# --- F9 teaches Alt-C the q key; the next run of the program uses it, and
# the run with US does not.
start teach small
wait_for teach "Editing SMALL.PC"
type_keys teach F9
wait_for teach "Please press letter C"
type_keys teach q r x
wait_for teach "Is that correct? (Y/N)"
type_keys teach Y M-x
wait_for teach "EXIT:0"
[ "$(stat -c %s "$work/FENKED.CFG" 2>/dev/null)" = 256 ] || problem "FENKED.CFG is not 256 bytes"
[ "$(od -An -tx1 -j 16 -N 1 "$work/FENKED.CFG" | tr -d ' ')" = 43 ] || problem "the q key (10h) is not C"
start taught small
wait_for taught "Editing SMALL.PC"
type_keys taught M-q
wait_for taught "Rename Hindi (1) to:"
type_keys taught Enter M-x
wait_for taught "EXIT:0"
start standard small US
wait_for standard "Editing SMALL.PC"
type_keys standard M-q
expect_line standard 2 "Urdu (2), Hindi (1): 40%"
type_keys standard M-x
wait_for standard "EXIT:0"

# --- Names beyond ASCII: a matrix in UTF-8 shows them as written, and a
# rename takes é, Ł and a combining tilde (typed after its letter) as typed.
printf '3 lists\r\n%% (cognates per hundred)\r\nL\xc9\x94\xcc\x83g\xc9\x94\r\n2 \xc5\x81\xc3\xb3d\xc5\xba\r\n  81\r\n3 Fran\xc3\xa7ais\r\n  62  60\r\n' \
  > "$work/UTF8.PC"
start utf8 utf8
wait_for utf8 "Editing UTF8.PC" || exit 1
expect_line utf8 2 "Łódź (2), Lɔ̃gɔ (1): 81%"
expect_line utf8 4 " Lɔ̃gɔ"
expect_line utf8 6 "  62  60 Français"
type_keys utf8 M-r
wait_for utf8 "Rename Łódź (2) to:"
type_keys utf8 é Ł a $'\u0303' Enter
expect_line utf8 2 "éŁa"$'\u0303'" (2), Lɔ̃gɔ (1): 81%"
type_keys utf8 F2 M-x
wait_for utf8 "EXIT:0"
grep -q $'^2 \xc3\xa9\xc5\x81a\xcc\x83\r$' "$work/UTF8.PC" \
  || problem "the rename is not saved in UTF-8 as typed: $(od -c "$work/UTF8.PC" | head -8)"
# A matrix in code page 437 keeps to it: é is its byte 82h, Ł is refused.
printf '3 lists\r\n%% (cognates per hundred)\r\nFran\x87ais\r\n2 Urdu\r\n  81\r\n3 Bengali\r\n  62  60\r\n' \
  > "$work/CP437.PC"
start cp437 cp437
wait_for cp437 "Editing CP437.PC" || exit 1
expect_line cp437 4 " Français"
type_keys cp437 M-r
wait_for cp437 "Rename Urdu (2) to:"
type_keys cp437 é Ł x Enter
expect_line cp437 2 "éx (2), Français (1): 81%"
type_keys cp437 F2 M-x
wait_for cp437 "EXIT:0"
grep -q $'^2 \x82x\r$' "$work/CP437.PC" || problem "the rename is not saved in code page 437: $(od -c "$work/CP437.PC" | head -8)"

# --- A view-only file that is missing, and the usage text.
start missing nosuch.tpc
wait_for missing "EXIT:1"
expect_line missing 3 "NOSUCH.TPC not found."
start usage
wait_for usage "EXIT:1"
expect_line usage 3 "Usage:"
expect_line usage 9 "If the file does not exist it will be created."

[ $fail -eq 0 ] && echo "ok: FENKED in tmux"
exit $fail
