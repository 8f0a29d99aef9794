#!/bin/bash
# FENKLPP at the largest size it takes: 180 vocabularies of 2000 items, words
# of 3 to 7 symbols (about 5), a missing item now and then: 16,110
# comparisons.
#
# Times the whole run on every core (the default) against the same run with
# --threads 1, the two taking turns, and gives the ratio of the medians.
# Targets: every core under 0.3 s, and at least 0.5 x the number of cores
# times faster than one thread. The number of cores is nproc's; since a
# machine may be shared, the script also measures how many cores' worth of
# work it gets right now (as many busy processes as cores, against one) and
# prints that beside it. Then once more with room for 30 vocabularies at a
# time (several blocks, every streamed vocabulary read again for each block).
# All runs must write the same similarities. Last, the same study written in
# UTF-8: every letter replaced, the same one all through, by a symbol of IPA
# of two or three bytes or one with a combining mark (ɔ̃, t̪, n̥), which must
# give the same similarities as the study in letters of one byte. FENKLPP
# draws its progress screen on a terminal: the runs get one from script(1).
#
#   bench/lpp.sh BUILD_DIR      (a release build: make release)
set -eu
export LC_ALL=C
build=$(cd "$1" && pwd)
command -v script >/dev/null 2>&1 || { echo "lpp: script(1) missing, skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/all" "$work/one" "$work/blocks" "$work/utf8"
runs=5
limit=0.3

# A study of the symbols given (24 of them, blanks between): the same random
# draws whatever the symbols are.
study() {  # folder, symbols
  ( cd "$1" && awk -v symbols="$2" 'BEGIN {
      split(symbols, symbol, " ")
      srand(1993)
      for (i = 1; i <= 180; i++) {
        file = sprintf("LANG%03d.VOC", i)
        printf "Language %d\r\n2000\r\n", i > file
        for (k = 1; k <= 2000; k++) {
          if (rand() < 0.05) { printf "*\r\n" > file; continue }
          word = ""
          n = 3 + int(rand() * 5)
          for (c = 0; c < n; c++) word = word symbol[1 + int(rand() * 24)]
          printf "%s\r\n", word > file
        }
        close(file)
        printf "lang%03d\r\n", i > "BENCH.LST"
      }
    }' )
}
study "$work/all" "a b c d e f g h i j k l m n o p q r s t u v w x"
cp "$work/all"/* "$work/one/"
cp "$work/all"/* "$work/blocks/"
# The same study in UTF-8, each letter a symbol.
study "$work/utf8" "a ɔ̃ ə ɛ ŋ ʃ t̪ ẽ ṵ ʒ ɲ n̥ ã ɨ ʔ ɸ β ð θ χ ɣ ʎ ɾ ʉ"

. "$(dirname "$0")/timing.sh"

# On a terminal of its own; the exit code comes back in the output.
on_terminal() { TERM=xterm script -qec "$*; echo EXIT:\$?" /dev/null < /dev/null; }
ok_run() {  # ok_run DIR: the run ended with exit code 0
  grep -q "EXIT:0" "$1/run.out" || { echo "FAIL: the run in $1 did not end with exit code 0"; exit 1; }
}
median() { printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

cores=$(nproc)
all=(); one=()
for ((r = 0; r < runs; r++)); do
  all+=($(run "$work/all" on_terminal "$build/lpp/FENKLPP" BENCH)); ok_run "$work/all"
  one+=($(run "$work/one" on_terminal "$build/lpp/FENKLPP" --threads 1 BENCH)); ok_run "$work/one"
done
cmp -s "$work/all/BENCH.LPP" "$work/one/BENCH.LPP" || { echo "FAIL: BENCH.LPP differs between every core and one thread"; exit 1; }
all_median=$(median "${all[@]}")
one_median=$(median "${one[@]}")
ratio=$(awk -v a="$one_median" -v b="$all_median" 'BEGIN { printf "%.1f", a / b }')
goal=$(awk -v c="$cores" 'BEGIN { printf "%.1f", 0.5 * c }')

# Cores' worth of work right now: one busy process, then as many as there
# are cores at once.
busy() { awk 'BEGIN { for (i = 0; i < 4000000; i++) s += i }'; }
alone=$( { time -p busy; } 2>&1 | awk '/^real/ { print $2 }')
start=$(seconds)
for ((c = 0; c < cores; c++)); do busy & done
wait
together=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
share=$(awk -v c="$cores" -v a="$alone" -v t="$together" 'BEGIN { printf "%.1f", c * a / t }')

# Names ("LANGnnn.VOC" and "Language n", each with a byte), the matrix, room
# for 30 of the largest vocabularies with their character tables, and the
# table of every thread beyond the first (64,416 bytes each, lpp/similarity.h).
largest=0; names=0
for f in "$work/blocks"/LANG*.VOC; do
  size=$(wc -c < "$f"); name=$(head -1 "$f" | tr -d '\r')
  text=$(( size - ${#name} - 2000 ))
  [ "$text" -gt "$largest" ] && largest=$text
  names=$(( names + 12 + ${#name} + 1 ))
done
figure=$(( names + 64800 + 30 * (largest + 256) + (cores - 1) * 64416 ))
blocks=$(run "$work/blocks" on_terminal "$build/lpp/lpp_with_memory" "$figure" BENCH); ok_run "$work/blocks"
cmp -s "$work/all/BENCH.LPP" "$work/blocks/BENCH.LPP" || { echo "FAIL: BENCH.LPP differs between the two schedules"; exit 1; }

utf8=()
for ((r = 0; r < runs; r++)); do
  utf8+=($(run "$work/utf8" on_terminal "$build/lpp/FENKLPP" BENCH)); ok_run "$work/utf8"
done
cmp -s "$work/all/BENCH.LPP" "$work/utf8/BENCH.LPP" || { echo "FAIL: the study in UTF-8 gives other similarities"; exit 1; }
utf8_median=$(median "${utf8[@]}")

total=$(cat "$work/all"/*.VOC | wc -c)
printf 'lpp: 180 vocabularies x 2000 items, %d bytes in, 16110 comparisons, %d runs each\n' "$total" "$runs"
printf '  cores: %d (nproc); right now the machine gives about %s cores of work\n' "$cores" "$share"
printf '  every core:           median %s s  (%s)\n' "$all_median" "$(verdict "$all_median" "$limit")"
printf '  --threads 1:          median %s s\n' "$one_median"
printf '  one thread / every core = %s  (goal: at least %s, 0.5 x %d cores)\n' "$ratio" "$goal" "$cores"
printf '  room for 30 at once:  %s s (every core)\n' "$blocks"
printf '  in UTF-8 (%d bytes):  median %s s (every core; the same similarities)\n' \
  "$(cat "$work/utf8"/*.VOC | wc -c)" "$utf8_median"
