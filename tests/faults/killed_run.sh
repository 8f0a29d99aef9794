#!/bin/bash
# A run killed half-way (SIGKILL, at a random moment of a large run) leaves
# the files of the earlier run byte for byte as they were, and no file under
# a real name that the earlier run did not have.
#
#   killed_run.sh FENKMRG FENKSIM FENKPC
#
# For each program: an earlier run writes its files; a second run on changed
# inputs (so that its files differ) is timed once to the end, then run again
# and killed at a moment drawn between a tenth and nine tenths of that time.
# A run that ends before its kill is run again with a shorter delay.
set -u
merge=$(realpath "$1") sim=$(realpath "$2") pc=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# A study of 180 languages of 1000 items; the seed varies the words.
write_study() {  # folder, seed
  mkdir -p "$1"
  awk -v dir="$1" -v seed="$2" 'BEGIN {
    srand(seed)
    for (l = 1; l <= 180; ++l) {
      file = sprintf("%s/L%03d.VOC", dir, l)
      printf "Language %d\r\n1000\r\n", l > file
      for (i = 1; i <= 1000; ++i) {
        word = ""
        n = 3 + int(rand() * 8)
        for (k = 0; k < n; ++k) word = word substr("aeioumnptkbdgslr", 1 + int(rand() * 16), 1)
        printf "%s\r\n", word > file
      }
      close(file)
      printf "L%03d\r\n", l > (dir "/STUDY.LST")
    }
  }'
}

# 180 languages around one root, every item saved as vocabularies and lists.
write_family() {  # file, seed
  { printf 'ITEMS=2000 LOG=ALL SEED=%s\r\n' "$2"
    printf '  L001 -----1000:\r\n'
    for l in $(seq 2 180); do printf '  L%03d ---------'"'"'\r\n' "$l"; done
  } > "$1"
}

# Every file of the folder with its checksum (the hidden temporaries apart).
snapshot() { (cd "$1" && find . -type f ! -name '.*' -exec md5sum {} + | sort -k2); }

millis() { date +%s%3N; }

# Runs "$@" in the folder, to its end; prints the milliseconds it took.
timed() {  # folder, command...
  local folder=$1 start
  shift
  start=$(millis)
  (cd "$folder" && "$@" >/dev/null 2>&1)
  echo $(( $(millis) - start ))
}

# Runs "$@" in the folder and kills it after the delay in milliseconds;
# answers 0 when the kill came before the run ended.
killed_after() {  # folder, delay, command...
  local folder=$1 delay=$2 pid
  shift 2
  (cd "$folder" && exec "$@" >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null  # the shell's own "Killed" line is no news here
  [ $? -eq 137 ]
}

# The case: prepare writes the earlier inputs and runs them, change turns
# the inputs into the new ones; then the kill, and the comparison.
check() {  # name, prepare, change, command...
  local name=$1 prepare=$2 change=$3 total delay tries
  shift 3
  local folder="$work/$name" reference="$work/$name.reference"
  mkdir -p "$folder"
  $prepare "$folder"
  (cd "$folder" && "$@" >/dev/null 2>&1)
  $change "$folder"
  local earlier; earlier=$(snapshot "$folder")
  # The new run to its end, in a copy: its time, and proof that its files differ.
  cp -a "$folder" "$reference"
  total=$(timed "$reference" "$@")
  [ "$(snapshot "$reference")" != "$earlier" ] || problem "$name: the new run writes the same files"
  local newer; newer=$(snapshot "$reference")
  for tries in 1 2 3 4 5 6; do
    delay=$(( total / 10 + RANDOM % (total * 6 / 10 + 1) ))
    if killed_after "$folder" "$delay" "$@"; then
      local after; after=$(snapshot "$folder")
      if [ "$after" = "$earlier" ]; then
        echo "ok: $name killed after $delay of $total ms: the earlier files as they were"
        return
      fi
      # Every file whole, the earlier one or the new one: the kill came while
      # the run was putting its files in place, at its very end. Again.
      if ! comm -23 <(echo "$after" | sort) <(printf '%s\n%s\n' "$earlier" "$newer" | sort -u) \
           | grep -q .; then
        echo "note: $name killed after $delay of $total ms, as its files took their names"
      else
        problem "$name killed after $delay of $total ms changed the earlier files:"
        diff <(echo "$earlier") <(echo "$after") | head -20
        return
      fi
    fi
    # The run ended before its kill: the earlier files again, a shorter delay.
    rm -rf "$folder"; cp -a "$work/$name.earlier" "$folder" 2>/dev/null || break
    total=$(( total / 2 ))
  done
  problem "$name: no run could be killed before its end"
}

merge_prepare() { write_study "$1" 1; }
merge_change() { write_study "$1" 2; cp -a "$1" "$1.earlier"; }
check merge merge_prepare merge_change "$merge" study

sim_prepare() { write_family "$1/FAMILY.SIM" 1; }
sim_change() { write_family "$1/FAMILY.SIM" 2; cp -a "$1" "$1.earlier"; }
check sim sim_prepare sim_change "$sim" family

# The simulator's item lists as a series marked with cognates: FENKPC's
# error file and matrix of an earlier series, then a changed one.
pc_prepare() { cp "$work"/sim.reference/FAMILY\$.S* "$1"/; }
pc_change() {
  sed -i 's/^item \([a-z]*\) \([a-z]*\) /item \2 \1 /' "$1"/FAMILY\$.S00
  cp -a "$1" "$1.earlier"
}
check pc pc_prepare pc_change "$pc" 'family$.s00'

[ $fail -eq 0 ] && echo "ok: killed runs"
exit $fail
