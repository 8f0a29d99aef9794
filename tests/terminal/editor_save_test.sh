#!/bin/bash
# FENKED's saves on a real terminal when the disk says no: a real full disk
# (a small tmpfs), a folder it may not write, a save under another name,
# leaving with edits that could not be saved; and the screen at the
# terminal's size when the window changes, TERM=linux given back.
#
#   editor_save_test.sh FENKED
#
# The test runs in a mount namespace of its own (the tmux server with it),
# so that its small disk is seen by nothing else and goes with it. Exit 77
# (skipped) when tmux is missing or the test may not mount a file system.
set -u
program=$1
. "$(dirname "$0")/tmux_helpers.sh"
command -v tmux >/dev/null 2>&1 || { echo "tmux missing: skipped"; exit 77; }
if [ "${2:-}" != --inside ]; then
  for how in "-m" "-rm"; do
    if unshare $how --propagation private mount -t tmpfs tmpfs /mnt 2>/dev/null; then
      exec unshare $how --propagation private "$0" "$program" --inside
    fi
  done
  echo "no mount namespace for a small disk here: skipped"
  exit 77
fi
tmux_test editor-save
# tmux's socket folder of its own: in a user namespace the shared one
# (/tmp/tmux-0) belongs to a user the namespace does not know.
export TMUX_TMPDIR="$work"
cleanup='umount -l "$work/disk" 2>/dev/null'
cp "$program" "$work/FENKED"
mkdir "$work/disk" "$work/locked"
mount -t tmpfs -o size=256k,mode=0777 tmpfs "$work/disk" || { echo "tmpfs: skipped"; exit 77; }

start() {  # session, command line (run in the folder of the matrix)
  local session=$1 folder=$2; shift 2
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$folder'; $*; echo EXIT:\$?; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 600"
}
matrix() {  # the small matrix, its value of Bengali and Urdu given
  printf '4 lists\r\n%% (cognates per hundred)\r\nHindi\r\n2 Urdu\r\n  81\r\n3 Bengali\r\n  62%4s\r\n4 Nepali\r\n  70  66  58\r\n' "$1"
}
same() {  # file, expected bytes on stdin
  cmp -s - "$1" || { problem "$1 differs:"; od -c "$1" | head -12; }
}
only() {  # folder, the names it must hold (the hidden ones too)
  local found
  found=$(cd "$1" && ls -A | tr '\n' ' ')
  [ "$found" = "$2" ] || problem "$1 holds '$found', expected '$2'"
}
fill() { dd if=/dev/zero of="$work/disk/.filler" bs=4k >/dev/null 2>&1; sync; }
edits_kept="The edits are kept: F2 tries again, S saves under another name"

# --- A full disk: F2 says why, the file and the edits stay; once there is
# room, F2 saves and says so.
matrix 60 > "$work/disk/SMALL.PC"
fill
start full "$work/disk" "'$work/FENKED' small"
wait_for full "Editing SMALL.PC" || exit 1
type_keys full Down Right 5 7 Enter F2
expect_line full 2 "SMALL.PC could not be written: the disk is full"
expect_line full 3 "$edits_kept"
matrix 60 | same "$work/disk/SMALL.PC"
only "$work/disk" ".filler SMALL.PC "
# Leaving asks; y fails again and the editor stays.
type_keys full M-x
wait_for full "Save changes?  (y/n)"
type_keys full y
expect_line full 2 "SMALL.PC could not be written: the disk is full"
expect_line full 6 "  62  57 Bengali"
rm "$work/disk/.filler"
type_keys full F2
expect_line full 2 "Saved to SMALL.PC"
matrix 57 | same "$work/disk/SMALL.PC"
type_keys full M-x
given_back full 0
expect_line full 1 "New data is in SMALL.PC"
only "$work/disk" "SMALL.PC "

# --- A full disk, and the edits left with an explicit n.
fill
start leave "$work/disk" "'$work/FENKED' small"
wait_for leave "Editing SMALL.PC"
type_keys leave 9 Enter M-x
wait_for leave "Save changes?  (y/n)"
type_keys leave y
expect_line leave 2 "SMALL.PC could not be written: the disk is full"
type_keys leave M-x
wait_for leave "Save changes?  (y/n)"
type_keys leave n
given_back leave 0
matrix 57 | same "$work/disk/SMALL.PC"
rm "$work/disk/.filler"

# --- A folder that cannot be written (as a user meets it, also when the
# test runs as root): saved under another name instead.
matrix 60 > "$work/locked/SMALL.PC"
chmod 555 "$work/locked"
as_a_user=""
[ "$(id -u)" = 0 ] && as_a_user="setpriv --bounding-set -dac_override,-dac_read_search"
start locked "$work/locked" "$as_a_user '$work/FENKED' small"
wait_for locked "Editing SMALL.PC"
type_keys locked 4 4 Enter F2
expect_line locked 2 "SMALL.PC could not be written: access denied"
expect_line locked 3 "$edits_kept"
type_keys locked S
wait_for locked "Save as:"
type_keys locked "$work/disk/copy" Enter
expect_line locked 1 "Editing $work/disk/COPY.PC"
expect_line locked 2 "Saved to $work/disk/COPY.PC"
type_keys locked M-x
given_back locked 0
matrix 60 | same "$work/locked/SMALL.PC"
printf '4 lists\r\n%% (cognates per hundred)\r\nHindi\r\n2 Urdu\r\n  44\r\n3 Bengali\r\n  62  60\r\n4 Nepali\r\n  70  66  58\r\n' \
  | same "$work/disk/COPY.PC"
chmod 755 "$work/locked"

# --- The window changes size: the screen follows; the help on 20 rows says
# it does not fit. TERM=linux is given back from the second screen.
start resize "$work/disk" "TERM=linux '$work/FENKED' small"
wait_for resize "Editing SMALL.PC"
expect_line resize 25 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
tmux -L "$socket" resize-window -t resize -x 80 -y 15
expect_line resize 15 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
tmux -L "$socket" resize-window -t resize -x 80 -y 20
expect_line resize 20 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
type_keys resize F1
expect_line resize 2 "The screen is too small for the help: it needs 25 rows and 61 columns"
tmux -L "$socket" resize-window -t resize -x 80 -y 25
expect_line resize 25 " F1  Help   F2  Save   F9  configure keyboard  Alt-X  Exit"
type_keys resize F1
wait_for resize "Press  Esc  to continue"
type_keys resize Escape M-x
given_back resize 0

[ $fail -eq 0 ] && echo "ok: FENKED saves in tmux"
exit $fail
