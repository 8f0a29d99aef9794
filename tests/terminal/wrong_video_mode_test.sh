#!/bin/bash
# The video-mode check: a program of the text screen that is not on a
# terminal says so, ends with exit code 1, and sends nothing else (no escape
# sequence reaches the file or pipe it writes to).
#
#   wrong_video_mode_test.sh PROBE
set -u
probe=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

check() {  # what, then the command's output file and exit code
  local code=$2
  [ "$code" = 1 ] || problem "$1: exit code $code, expected 1"
  if ! printf 'Wrong video mode !  Halting...\n' | cmp -s - "$out"; then
    problem "$1: output differs:"; od -c "$out" | head
  fi
}

"$probe" < /dev/null > "$out" 2>&1; check "input and output not a terminal" $?
"$probe" > "$out" 2>&1 < /dev/null; check "again, with stderr joined" $?
TERM=dumb "$probe" < /dev/null > "$out"; check "a dumb terminal" $?
# Output a terminal but input from a file: still not a screen to use. The
# terminal is script(1)'s, when it is there.
if command -v script >/dev/null 2>&1; then
  script -qec "TERM=xterm '$probe' < /dev/null; echo EXIT:\$?" /dev/null > "$out.tty" 2>&1
  tr -d '\r' < "$out.tty" > "$out"
  grep -qx "EXIT:1" "$out" || problem "input not a terminal: $(cat -v "$out")"
  grep -q $'\e' "$out" && problem "escape sequences sent: $(cat -v "$out")"
  sed -i '/^EXIT:/d' "$out"
  check "input not a terminal, output one" 1
  rm -f "$out.tty"
fi

[ $fail -eq 0 ] && echo "ok: wrong video mode"
exit $fail
