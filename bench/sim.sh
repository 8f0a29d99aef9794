#!/bin/bash
# FENKSIM at the largest size it allows: 180 languages of 2000 items, with
# variation and LOG=ALL (the full log with its item lists, the percentages,
# 180 vocabulary files and the item lists in about 40 files). The run must
# take under 1 s.
#
#   bench/sim.sh BUILD_DIR        (a release build, e.g. build/release)
set -eu
build=$(cd "${1:?usage: bench/sim.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

start=$(date +%s%N)
"$build/sim/FENKSIM" bench > console.txt
end=$(date +%s%N)
grep -q "No errors encountered" console.txt || { cat console.txt BENCH.ERR; exit 1; }
ms=$(( (end - start) / 1000000 ))
files=$(ls | wc -l)
echo "FENKSIM: 180 languages x 2000 items, LOG=ALL, variation 50%: ${ms} ms," \
     "$(du -sk . | cut -f1) KB in $files files (log $(wc -l < BENCH.LOG) lines," \
     "item lists BENCH\$.S00 to $(ls BENCH\$.S* | tail -1 | sed 's/.*\$//'))"
[ "$ms" -lt 1000 ] || { echo "over the 1 s budget"; exit 1; }
