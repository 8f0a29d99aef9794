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
#   bench/lpp.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
command -v script >/dev/null 2>&1 || { echo "lpp: script(1) missing, skipped"; exit 0; }
bench_start "$@"
mkdir "$work/all" "$work/one" "$work/blocks" "$work/utf8"
runs=5
limit=0.3

( cd "$work/all" && invented_study 2000 3 5 24 0 )
cp "$work/all"/* "$work/one/"
cp "$work/all"/* "$work/blocks/"
# The same study in UTF-8, each letter a symbol.
( cd "$work/utf8" && invented_study 2000 3 5 24 0 "a ɔ̃ ə ɛ ŋ ʃ t̪ ẽ ṵ ʒ ɲ n̥ ã ɨ ʔ ɸ β ð θ χ ɣ ʎ ɾ ʉ" )


# On a terminal of its own; the exit code comes back in the output.
on_terminal() { TERM=xterm script -qec "$*; echo EXIT:\$?" /dev/null < /dev/null; }
ok_run() {  # ok_run DIR: the run ended with exit code 0
  grep -q "EXIT:0" "$1/run.out" || { echo "FAIL: the run in $1 did not end with exit code 0"; exit 1; }
}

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

share=$(cores_of_work "$cores")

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
