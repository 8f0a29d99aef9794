#!/bin/bash
# Runs a built program on one golden case and compares everything it did.
#
#   run_golden.sh PROGRAM CASE_DIR
#
# A case folder holds:
#   args              the arguments, one a line (absent: no arguments)
#   stdin             optional: fed to the program's standard input
#   in/               the files the run starts with (subfolders allowed)
#   expected/stdout   what the program prints, byte for byte
#   expected/exit_code  optional, default 0
#   expected/stderr   optional: compared when present
#   expected/files/   every file the run creates or changes, byte for byte
#   expected/deleted  optional: the input files the run removes, one a line
# The run happens in a fresh scratch folder. Any other file that appears,
# changes or disappears fails the case.
#
# UPDATE=1 writes what the run did into expected/ instead of comparing: for
# drafting a new case only; every byte of it must then be checked by hand.
set -u
program=$1
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -d "$case_dir/in" ]; then cp -R "$case_dir/in/." "$work/"; fi
( cd "$work" && find . -type f | sort > "$work.before" )

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi
stdin_file=/dev/null
[ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"

out=$(mktemp); err=$(mktemp)
( cd "$work" && LC_ALL=C "$program" "${args[@]}" < "$stdin_file" > "$out" 2> "$err" )
code=$?

if [ "${UPDATE:-0}" = 1 ]; then
  rm -rf "$case_dir/expected"; mkdir -p "$case_dir/expected/files"
  cp "$out" "$case_dir/expected/stdout"
  [ "$code" -ne 0 ] && echo "$code" > "$case_dir/expected/exit_code"
  [ -s "$err" ] && cp "$err" "$case_dir/expected/stderr"
  ( cd "$work" && find . -type f | sort ) | while read -r f; do
    if [ ! -f "$case_dir/in/$f" ] || ! cmp -s "$work/$f" "$case_dir/in/$f"; then
      mkdir -p "$(dirname "$case_dir/expected/files/$f")"; cp "$work/$f" "$case_dir/expected/files/$f"
    fi
  done
  ( cd "$work" && while read -r f; do [ -f "$f" ] || echo "${f#./}"; done < "$work.before" ) > "$case_dir/expected/deleted"
  [ -s "$case_dir/expected/deleted" ] || rm "$case_dir/expected/deleted"
  rm -f "$out" "$err" "$work.before"
  echo "updated $case_dir"; exit 0
fi

fail=0
problem() { echo "FAIL: $*"; fail=1; }

expected_code=0
[ -f "$case_dir/expected/exit_code" ] && expected_code=$(tr -d ' \r\n' < "$case_dir/expected/exit_code")
[ "$code" = "$expected_code" ] || problem "exit code $code, expected $expected_code"

if ! cmp -s "$out" "$case_dir/expected/stdout"; then
  problem "stdout differs (expected, then actual):"
  diff <(od -c "$case_dir/expected/stdout") <(od -c "$out") | head -40
fi
if [ -f "$case_dir/expected/stderr" ] && ! cmp -s "$err" "$case_dir/expected/stderr"; then
  problem "stderr differs:"; diff "$case_dir/expected/stderr" "$err" | head -20
fi

# Every expected file is there with its bytes.
if [ -d "$case_dir/expected/files" ]; then
  while read -r f; do
    if [ ! -f "$work/$f" ]; then problem "missing output $f"; continue; fi
    if ! cmp -s "$work/$f" "$case_dir/expected/files/$f"; then
      problem "output $f differs (expected, then actual):"
      diff <(od -c "$case_dir/expected/files/$f") <(od -c "$work/$f") | head -40
    fi
  done < <(cd "$case_dir/expected/files" && find . -type f | sort)
fi

# Nothing else appeared or changed; only the listed inputs are gone.
while read -r f; do
  [ -f "$case_dir/expected/files/$f" ] && continue
  if [ ! -f "$case_dir/in/$f" ]; then problem "unexpected file $f"
  elif ! cmp -s "$work/$f" "$case_dir/in/$f"; then problem "input $f was changed"; fi
done < <(cd "$work" && find . -type f | sort)
while read -r f; do
  [ -f "$work/$f" ] && continue
  grep -qxF "${f#./}" "$case_dir/expected/deleted" 2>/dev/null || problem "input $f was removed"
done < "$work.before"
if [ -f "$case_dir/expected/deleted" ]; then
  while read -r f; do [ -f "$work/$f" ] && problem "$f should have been removed"; done < "$case_dir/expected/deleted"
fi

rm -f "$out" "$err" "$work.before"
[ $fail -eq 0 ] && echo "ok: $(basename "$case_dir")"
exit $fail
