#!/bin/bash
# FENKMRG at the largest size it takes: 180 vocabularies of 1000 items.
# Times a single-pass merge (the machine's own memory figure) and a forced
# three-pass merge (a memory figure of two fifths of the single-pass need),
# checks that both write the same files, and compares the times with the
# targets: under 0.5 s and under 1.5 s.
#
#   bench/merge.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/one" "$work/three"

# Words of 2 to 13 letters, a missing item now and then, and a few remarks.
( cd "$work/one" && invented_study 1000 2 12 26 1 )
cp "$work/one"/* "$work/three/"

total=$(cat "$work/one"/*.VOC | wc -c)
need=$((total - 1000 * 180 + 4 * 180))
one=$(run "$work/one" "$build/merge/FENKMRG" BENCH)
three=$(run "$work/three" "$build/merge/merge_with_memory" $((4000 + need * 2 / 5)) BENCH)
passes=$(grep -c '^Reading items #' "$work/three/run.out")

for f in $(cd "$work/one" && ls BENCH.[0-9]* BENCH.NAM); do
  cmp -s "$work/one/$f" "$work/three/$f" || { echo "FAIL: $f differs between the two plans"; exit 1; }
done
files=$(cd "$work/one" && ls BENCH.[0-9]* | wc -l)
printf 'merge: 180 vocabularies x 1000 items, %d bytes in, %d merged list files out\n' "$total" "$files"
printf '  single pass:  %s s  (%s)\n' "$one" "$(verdict "$one" 0.5)"
printf '  %d passes:     %s s  (%s)\n' "$passes" "$three" "$(verdict "$three" 1.5)"
