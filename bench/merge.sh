#!/bin/bash
# FENKMRG at the largest size it takes: 180 vocabularies of 1000 items.
# Times a single-pass merge (the machine's own memory figure) and a forced
# three-pass merge (a memory figure of two fifths of the single-pass need),
# checks that both write the same files, and compares the times with the
# targets: under 0.5 s and under 1.5 s.
#
#   bench/merge.sh BUILD_DIR      (a release build: make release)
set -eu
export LC_ALL=C
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/one" "$work/three"

# Words of 2 to 13 letters, a missing item now and then, and a few remarks.
( cd "$work/one" && awk 'BEGIN {
    srand(1993)
    for (i = 1; i <= 180; i++) {
      file = sprintf("LANG%03d.VOC", i)
      printf "Language %d\r\n1000\r\n", i > file
      for (k = 1; k <= 1000; k++) {
        r = rand()
        if (r < 0.05) { printf "*\r\n" > file; continue }
        word = ""
        n = 2 + int(rand() * 12)
        for (c = 0; c < n; c++) word = word sprintf("%c", 97 + int(rand() * 26))
        if (r > 0.97) word = word " (loan)"
        printf "%s\r\n", word > file
      }
      close(file)
      printf "lang%03d\r\n", i > "BENCH.LST"
    }
  }' )
cp "$work/one"/* "$work/three/"

. "$(dirname "$0")/timing.sh"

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
