#!/bin/bash
# FENKSIM at the largest size it allows: 180 languages of 2000 items, with
# variation and LOG=ALL (the full log with its item lists, the percentages,
# 180 vocabulary files and the item lists in about 40 files). The run must
# take under 1 s.
#
#   bench/sim.sh BUILD_DIR        (a release build, e.g. build/bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/timing.sh"
bench_start "$@"
cd "$work"

# The root has marks at 1000 .. 4000 BP; four group leaders join them, each
# with marks of its own at 200 and 600 BP, which the other lines join.
name() { printf 'L%03d ' "$1"; }
dashes() { local n=$1; local s=''; while [ "$n" -gt 0 ]; do s="$s-"; n=$((n - 1)); done; printf '%s' "$s"; }
{
  echo "ITEMS=2000 RETENTION=81% VARIATION=50% LOG=ALL SEED=1234"
  echo "$(name 1)$(dashes 14)1000:-----2000:-----3000:-----4000:"
  line=2
  for group in 4 3 2 1; do
    join=$((14 + 10 * group))
    echo "$(name $line)-200:-600:$(dashes $((join - 16)))'"
    line=$((line + 1))
    last=$((line + 43)); [ "$group" -eq 1 ] && last=180
    while [ "$line" -le "$last" ]; do
      if [ $((line % 2)) -eq 0 ]; then echo "$(name $line)----'"; else echo "$(name $line)---------'"; fi
      line=$((line + 1))
    done
  done
  for k in $(seq 1 60); do
    printf '%d L%03d L%03d %d%%\n' $((10 + 3 * k)) $((6 + (k * 7) % 170)) $((6 + (k * 13) % 170)) $((k % 20 + 1))
  done
} | sed 's/$/\r/' > BENCH.SIM

runs=5
slowest=0
for ((r = 0; r < runs; r++)); do
  seconds=$(run "$work" "$build/sim/FENKSIM" bench)
  grep -q "No errors encountered" run.out || { cat run.out BENCH.ERR; exit 1; }
  slowest=$(awk -v a="$seconds" -v b="$slowest" 'BEGIN { print (a > b) ? a : b }')
  [ "$r" -eq 0 ] && fastest=$seconds
  fastest=$(awk -v a="$seconds" -v b="$fastest" 'BEGIN { print (a < b) ? a : b }')
done
printf 'sim: 180 languages x 2000 items, LOG=ALL, variation 50%%: %d files, %d KB (log %d lines, item lists .S00 to %s)\n' \
  "$(ls | wc -l)" "$(du -sk . | cut -f1)" "$(wc -l < BENCH.LOG)" "$(ls BENCH\$.S* | tail -1 | sed 's/.*\$//')"
printf '  whole run:  fastest %s s, slowest %s s of %d  (%s)\n' "$fastest" "$slowest" "$runs" "$(verdict "$slowest" 1)"
awk -v t="$slowest" 'BEGIN { exit !(t < 1) }'
