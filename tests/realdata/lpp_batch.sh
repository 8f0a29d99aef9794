#!/bin/bash
# FENKLPP without its screen on a real study: `FENKLPP --batch` with standard
# output to a file, and again with standard output a terminal, must write the
# .LPP (and .ERR, if any) of a terminal run byte for byte, end with its exit
# code, print its closing lines, and never take the screen over.
#
#   lpp_batch.sh FENKLPP STUDY_DIR STEM
#
# STUDY_DIR holds STEM.LST and the .VOC files (copied to a scratch folder for
# each run). The terminal runs happen under script(1), which gives FENKLPP a
# terminal. Exit 77 (skipped) when script is missing.
set -eu
export LC_ALL=C
fenklpp=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); study=$2; stem=$3
command -v script >/dev/null 2>&1 || { echo "script missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

for run in terminal batch batch_on_a_terminal; do
  mkdir "$work/$run"
  cp "$study/$stem.LST" "$study"/*.VOC "$work/$run/"
done

# The lines from the result line to the end, without the terminal's CRs.
closing() { tr -d '\r' < "$1" | sed -n "/^Lexicophonological similarities are in file /,\$p" | grep -v '^EXIT:'; }

cd "$work/terminal"
TERM=xterm script -qec "'$fenklpp' '$stem'; echo EXIT:\$?" /dev/null < /dev/null > tty 2>&1 || true
terminal_code=$(tr -d '\r' < tty | grep -ao 'EXIT:[0-9]*' | tail -1 | cut -d: -f2)
[ -n "$terminal_code" ] || { tail -5 tty; echo "FAIL: the terminal run did not end"; exit 1; }
[ -s "$stem.LPP" ] || problem "the terminal run wrote no $stem.LPP"

cd "$work/batch"
"$fenklpp" --batch "$stem" < /dev/null > out 2> err && code=0 || code=$?
[ "$code" = "$terminal_code" ] || problem "--batch: exit code $code, the terminal run's $terminal_code"

cd "$work/batch_on_a_terminal"
TERM=xterm script -qec "'$fenklpp' '$stem' --batch 2> err; echo EXIT:\$?" /dev/null < /dev/null > tty 2>&1 || true
code=$(tr -d '\r' < tty | grep -ao 'EXIT:[0-9]*' | tail -1 | cut -d: -f2)
[ "$code" = "$terminal_code" ] || problem "--batch on a terminal: exit code $code, the terminal run's $terminal_code"
# The alternate screen, the cursor hidden: the screen was taken over.
if grep -aq $'\e\[?1049h\|\e\[?25l' tty; then problem "--batch on a terminal drew the screen"; fi

for run in batch batch_on_a_terminal; do
  for file in "$stem.LPP" "$stem.ERR"; do
    if [ -f "$work/terminal/$file" ] || [ -f "$work/$run/$file" ]; then
      cmp -s "$work/terminal/$file" "$work/$run/$file" || problem "$run: $file is not the terminal run's"
    fi
  done
  output=$work/$run/out; [ "$run" = batch ] || output=$work/$run/tty
  [ "$(closing "$output")" = "$(closing "$work/terminal/tty")" ] ||
    { problem "$run: not the closing lines of the terminal run:"; closing "$output" | head -12; }
  # A study without errors: standard error holds lines of percent at most.
  if grep -qv '^ *[0-9]*%$' "$work/$run/err"; then problem "$run: standard error: $(head -3 "$work/$run/err")"; fi
done
[ "$(head -1 "$work/batch/out")" = "" ] && [ "$(sed -n 2p "$work/batch/out")" = "Reading $stem.LST..." ] ||
  problem "--batch does not begin with the list read: $(head -2 "$work/batch/out")"

[ $fail -eq 0 ] && echo "ok: $stem: FENKLPP --batch wrote the terminal run's $stem.LPP, exit code $terminal_code"
exit $fail
