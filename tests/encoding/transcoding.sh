#!/bin/bash
# The transcoding property: a study written in code page 437, and the same
# study converted to UTF-8 file by file, give the same results. Every file
# the UTF-8 run writes, converted back to code page 437, is byte for byte the
# file of the code page 437 run (a file that is the same in both, such as a
# picture in UTF-8 or one without a letter beyond ASCII, may also be equal as
# it stands); both runs delete the same files, end with the same exit code
# and print the same lines, in UTF-8.
#
#   transcoding.sh [--terminal] [--expected DIR] STUDY_DIR COMMAND...
#
# COMMAND runs in a scratch copy of STUDY_DIR. --terminal runs it under
# script(1) for the programs that need a terminal; what their screen showed
# (memory figures among it) is then not compared. --expected names a folder
# of files that the code page 437 run must write byte for byte: what the
# programs wrote before they knew of UTF-8. Exit 77 (skipped) when iconv, or
# script, is missing.
set -eu
export LC_ALL=C
terminal=0
expected=""
if [ "$1" = --terminal ]; then terminal=1; shift; fi
if [ "$1" = --expected ]; then expected=$2; shift 2; fi
study=$1; shift
command -v iconv >/dev/null 2>&1 || { echo "iconv missing: skipped"; exit 77; }
if [ $terminal = 1 ]; then command -v script >/dev/null 2>&1 || { echo "script missing: skipped"; exit 77; }; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

mkdir "$work/cp437" "$work/utf8" "$work/input"
cp -R "$study/." "$work/input/"
cp -R "$study/." "$work/cp437/"
( cd "$work/input" && find . -type f | sort ) > "$work/inputs"
while read -r f; do
  mkdir -p "$(dirname "$work/utf8/$f")"
  iconv -f CP437 -t UTF-8 "$work/input/$f" > "$work/utf8/$f"
done < "$work/inputs"

run() {  # folder: runs the command there, output in folder.out, exit code in folder.code
  local code=0
  if [ $terminal = 1 ]; then
    local line
    printf -v line '%q ' "$@"
    ( cd "$work/$folder" && TERM=xterm script -qec "$line; echo EXIT:\$?" /dev/null < /dev/null > "$work/$folder.tty" 2>&1 ) || true
    code=$(tr -d '\r' < "$work/$folder.tty" | sed -n 's/^EXIT://p' | tail -1)
    : > "$work/$folder.out"
  else
    ( cd "$work/$folder" && "$@" > "$work/$folder.out" 2>&1 ) || code=$?
  fi
  echo "$code" > "$work/$folder.code"
}
folder=cp437 run "$@"
folder=utf8 run "$@"

cmp -s "$work/cp437.code" "$work/utf8.code" ||
  problem "exit codes $(cat "$work/cp437.code") (code page 437) and $(cat "$work/utf8.code") (UTF-8)"
cmp -s "$work/cp437.out" "$work/utf8.out" ||
  { problem "the console differs"; diff "$work/cp437.out" "$work/utf8.out" | head -20; }
iconv -f UTF-8 -t UTF-8 "$work/cp437.out" > /dev/null 2>&1 || problem "the console of the code page 437 run is not UTF-8"

# What each run wrote: new files and changed ones.
written() {  # folder
  ( cd "$work/$1" && find . -type f | sort ) | while read -r f; do
    if [ ! -f "$work/input/$f" ] || ! cmp -s "$work/$1/$f" "$work/input/$f"; then echo "$f"; fi
  done
}
written cp437 > "$work/cp437.written"
written utf8 | while read -r f; do
  # An input the UTF-8 copy converted is not written by the run.
  if [ -f "$work/input/$f" ] && cmp -s "$work/utf8/$f" <(iconv -f CP437 -t UTF-8 "$work/input/$f"); then continue; fi
  echo "$f"
done > "$work/utf8.written"
cmp -s "$work/cp437.written" "$work/utf8.written" ||
  { problem "the runs wrote different files"; diff "$work/cp437.written" "$work/utf8.written"; }
outputs=0
while read -r f; do
  [ -f "$work/utf8/$f" ] || continue
  outputs=$((outputs + 1))
  cmp -s "$work/utf8/$f" "$work/cp437/$f" && continue
  if ! iconv -f UTF-8 -t CP437 "$work/utf8/$f" > "$work/back" 2>/dev/null; then
    problem "$f of the UTF-8 run is not UTF-8 or holds a character code page 437 lacks"
  elif ! cmp -s "$work/back" "$work/cp437/$f"; then
    problem "$f of the UTF-8 run, converted back, differs from the code page 437 run's"
    diff <(iconv -f CP437 -t UTF-8 "$work/cp437/$f") "$work/utf8/$f" | head -10
  fi
done < "$work/cp437.written"
for folder in cp437 utf8; do
  while read -r f; do [ -f "$work/$folder/$f" ] || echo "$f"; done < "$work/inputs" > "$work/$folder.deleted"
done
cmp -s "$work/cp437.deleted" "$work/utf8.deleted" || problem "the runs deleted different files"
[ "$outputs" -gt 0 ] || problem "the run wrote nothing to compare"
if [ -n "$expected" ]; then
  ( cd "$expected" && find . -type f | sort ) > "$work/expected"
  while read -r f; do
    cmp -s "$expected/$f" "$work/cp437/$f" || problem "$f of the code page 437 run is not what it always was"
  done < "$work/expected"
fi

[ $fail = 0 ] && echo "ok: $outputs file(s) the same in code page 437 and in UTF-8: $*"
exit $fail
