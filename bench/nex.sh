#!/bin/bash
# FENKNEX at full size: 180 languages of 1000 items, with everything a study
# can hold (the .PC, the series, the four trees), so that every file of it is
# written. Target: under 0.5 s a run (the median of 5).
#
#   bench/nex.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
runs=5
limit=0.5

family_series 180 1000 > "$work/BENCH.S00"
( cd "$work" && "$build/pc/FENKPC" BENCH.S00 > /dev/null && "$build/tree/FENKTREE" BENCH > /dev/null &&
  "$build/boot/FENKBOOT" BENCH.S00 10 SEED=1 > /dev/null )

times=()
for ((r = 0; r < runs; r++)); do
  times+=($(run "$work" "$build/nex/FENKNEX" BENCH))
  for f in NEX PHY TAX BIN CSV; do
    [ -s "$work/BENCH.$f" ] || { cat "$work/run.out"; echo "FAIL: no BENCH.$f"; exit 1; }
  done
  grep -q "TREE BNJ" "$work/BENCH.NEX" || { echo "FAIL: BENCH.NEX holds not every tree"; exit 1; }
done
median=$(median "${times[@]}")
printf 'nex: 180 languages x 1000 items (%s characters), %d runs\n' \
  "$(head -1 "$work/BENCH.BIN" | cut -d' ' -f2)" "$runs"
printf '  median %s s  (%s)\n' "$median" "$(verdict "$median" "$limit")"
