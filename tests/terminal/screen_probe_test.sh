#!/bin/bash
# The text screen on a real terminal: runs the screen probe in tmux, types at
# it with send-keys, reads the screen with capture-pane.
#
#   screen_probe_test.sh PROBE
#
# Checks the frame, the hot-key bar and its colours, the yes/no window, the
# BIOS pairs of keys as tmux sends them, the closing lines left on the
# ordinary screen, and that the terminal is given back (cooked mode, ordinary
# screen) after a normal end, the I/O error report, SIGINT, SIGTERM and SIGHUP.
# Exit 77 (skipped) when tmux is missing; .ci/run installs it.
set -u
probe=$1
. "$(dirname "$0")/tmux_helpers.sh"
tmux_test probe

# A pane that runs the probe after a line of its own, then reports how it
# ended and the terminal's mode.
start() {  # session, probe arguments...
  local session=$1; shift
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work'; echo BEFORE; '$probe' $*; echo EXIT:\$?; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 600"
  wait_for "$session" "Show keys?"
}

# --- A whole run.
start probe
h=$'\u2550'
expect_line probe 1 "Screen probe"
expect_line probe 4 "        "$'\u2554'"$h$h Keys read $h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h"$'\u2557'
expect_line probe 15 "        "$'\u255a'"$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h$h"$'\u255d'
# The yes/no window: interior at row 11, columns 27 to 50, text from column 28.
expect_line probe 11 "        "$'\u2551'"                 "$'\u2551'" Show keys?  (y/n)   "$'\u2551\u2551'
expect_line probe 25 " Alt-X  Exit   Esc  a key like any other"
bar=$(tmux -L "$socket" capture-pane -p -e -t probe | sed -n 25p)
case "$bar" in
  *$'\e[97m\e[47m Alt-X \e[93m\e[40m Exit'*) ;;
  *) problem "key bar colours: $(printf %s "$bar" | cat -v)" ;;
esac
[ "$(tmux -L "$socket" display -p -t probe '#{alternate_on}')" = 1 ] || problem "not on the alternate screen"

# Keys that are not y or n change nothing; then Y.
type_keys probe x F1 Enter
expect_line probe 11 "        "$'\u2551'"                 "$'\u2551'" Show keys?  (y/n)   "$'\u2551\u2551'
tmux -L "$socket" send-keys -t probe Y
wait_for probe "Answer: yes"
expect_line probe 11 "        "$'\u2551'"                                        "$'\u2551'

tmux -L "$socket" send-keys -t probe Up Down Left Right Home End PPage NPage IC DC \
  F1 F2 F9 F10 C-Up C-Down C-Left C-Right C-IC M-1 M-r
wait_for probe "Key 21: 00 13"
# A lone Esc needs a pause after it, as when a person types it.
tmux -L "$socket" send-keys -t probe Escape
wait_for probe "Key 22: 1B 01"
tmux -L "$socket" send-keys -t probe BSpace Tab Enter a Z C-r
wait_for probe "Key 28: 12 13"
expect_line probe 5 "        "$'\u2551'" Key 19: 00 92                          "$'\u2551'
tmux -L "$socket" send-keys -t probe M-x
given_back probe 0
expect_line probe 2 "Answer: yes"
expect_line probe 3 "Keys: 00 48, 00 50, 00 4B, 00 4D, 00 47, 00 4F, 00 49, 00 51, 00 52, 00 53,"
expect_line probe 4 "Keys: 00 3B, 00 3C, 00 43, 00 44, 00 8D, 00 91, 00 73, 00 74, 00 92, 00 78,"
expect_line probe 5 "Keys: 00 13, 1B 01, 08 0E, 09 0F, 0D 1C, 61 1E, 5A 2C, 12 13, 00 2D,"

# --- The I/O error report comes after the terminal is given back.
start failing fail
tmux -L "$socket" send-keys -t failing n
given_back failing 2
screen failing | grep -qx "I/O error 2 (file not found): NOSUCH.TXT" || problem "no I/O error report"

# --- Signals end the program with the terminal given back.
for signal in INT TERM HUP; do
  session="signal$signal"
  start "$session"
  shell=$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')
  pid=$(pgrep -P "$shell" -f screen_probe)
  if [ -z "$pid" ]; then problem "$session: no probe process"; continue; fi
  kill -"$signal" "$pid"
  given_back "$session" $((128 + $(kill -l "$signal")))
  screen "$session" | grep -qx "BEFORE" || problem "$session: what was on the screen before is not back"
done

[ $fail -eq 0 ] && echo "ok: screen probe in tmux"
exit $fail
