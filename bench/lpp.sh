#!/bin/bash
# FENKLPP at the largest size it takes: 180 vocabularies of 2000 items, words
# of 3 to 7 symbols (about 5), a missing item now and then. Times the whole
# run, all 16,110 comparisons, with the machine's memory figure (one block;
# target: under 3 s), and once more with room for 30 vocabularies at a time
# (several blocks, every streamed vocabulary read again for each block);
# checks that both write the same similarities. FENKLPP draws its progress
# screen on a terminal: the runs get one from script(1).
#
#   bench/lpp.sh BUILD_DIR      (a release build: make release)
set -eu
export LC_ALL=C
build=$(cd "$1" && pwd)
command -v script >/dev/null 2>&1 || { echo "lpp: script(1) missing, skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/one" "$work/blocks"

( cd "$work/one" && awk 'BEGIN {
    srand(1993)
    for (i = 1; i <= 180; i++) {
      file = sprintf("LANG%03d.VOC", i)
      printf "Language %d\r\n2000\r\n", i > file
      for (k = 1; k <= 2000; k++) {
        if (rand() < 0.05) { printf "*\r\n" > file; continue }
        word = ""
        n = 3 + int(rand() * 5)
        for (c = 0; c < n; c++) word = word sprintf("%c", 97 + int(rand() * 24))
        printf "%s\r\n", word > file
      }
      close(file)
      printf "lang%03d\r\n", i > "BENCH.LST"
    }
  }' )
cp "$work/one"/* "$work/blocks/"

. "$(dirname "$0")/timing.sh"

# On a terminal of its own; the exit code comes back in the output.
on_terminal() { TERM=xterm script -qec "$*; echo EXIT:\$?" /dev/null < /dev/null; }

# Names ("LANGnnn.VOC" and "Language n", each with a byte), the matrix, and
# room for 30 of the largest vocabularies with their tables.
largest=0; names=0
for f in "$work/one"/LANG*.VOC; do
  size=$(wc -c < "$f"); name=$(head -1 "$f" | tr -d '\r')
  text=$(( size - ${#name} - 2000 ))
  [ "$text" -gt "$largest" ] && largest=$text
  names=$(( names + 12 + ${#name} + 1 ))
done
figure=$(( names + 64800 + 30 * (largest + 256) ))

one=$(run "$work/one" on_terminal "$build/lpp/FENKLPP" BENCH)
blocks=$(run "$work/blocks" on_terminal "$build/lpp/lpp_with_memory" "$figure" BENCH)
for dir in one blocks; do
  grep -q "EXIT:0" "$work/$dir/run.out" || { echo "FAIL: the $dir run did not end with exit code 0"; exit 1; }
done
cmp -s "$work/one/BENCH.LPP" "$work/blocks/BENCH.LPP" || { echo "FAIL: BENCH.LPP differs between the two schedules"; exit 1; }
total=$(cat "$work/one"/*.VOC | wc -c)
printf 'lpp: 180 vocabularies x 2000 items, %d bytes in, 16110 comparisons\n' "$total"
printf '  one block:            %s s  (%s)\n' "$one" "$(verdict "$one" 3)"
printf '  room for 30 at once:  %s s\n' "$blocks"
