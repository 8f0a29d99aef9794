#!/bin/bash
# Benchmark of FENKTREE at its largest size: a matrix of 181 languages.
#
#   bench/tree.sh BUILD_DIR      (a release build, e.g. build/bench)
#
# The matrix is grown as a family tree (each clade splits into two, neither
# under a third of it, at a lower height; percentages 100 e^(-2 height/1000)
# with a little noise), so the clustering has a realistic number of levels.
# Every whole run must take under 0.1 s; the script fails when one does not.
set -eu
build=$(cd "${1:?usage: bench/tree.sh BUILD_DIR}" && pwd)
program=$build/tree/FENKTREE
limit=0.1
runs=10

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n=181 'BEGIN {
  srand(181)
  grow(0, n, 900)
  printf "%d lists\r\n%% (cognates per hundred)\r\nLANGUAGE1\r\n", n
  for (i = 1; i < n; i++) {
    printf "%d LANGUAGE%d\r\n", i + 1, i + 1
    line = ""
    for (j = 0; j < i; j++) {
      p = P[i, j] + int(rand() * 5) - 2
      if (p < 0) p = 0
      if (p > 100) p = 100
      line = line sprintf("%4d", p)
      if ((j + 1) % 20 == 0 || j + 1 == i) { printf "%s\r\n", line; line = "" }
    }
  }
}
function grow(first, last, height,   size, least, middle, i, j, p, shrink) {
  size = last - first
  if (size < 2) return
  least = int(size / 3)
  if (least < 1) least = 1
  middle = first + least + int(rand() * (size - 2 * least + 1))
  p = int(100 * exp(-2 * height / 1000) + 0.5)
  for (i = middle; i < last; i++) for (j = first; j < middle; j++) P[i, j] = p
  shrink = 0.45 + rand() * 0.3
  grow(first, middle, height * shrink)
  grow(middle, last, height * shrink)
}' > "$work/BIG.PC"

cd "$work"
times=()
for ((r = 0; r < runs; r++)); do
  start=$(date +%s%N)
  "$program" big > /dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
fastest=${sorted[0]}
slowest=${sorted[$((runs - 1))]}
median=${sorted[$((runs / 2))]}
levels=$(awk 'NR == 4 { print $1; exit }' 'BIG.L$$')
if [ "$slowest" -lt 100000 ]; then verdict="ok, under $limit s"; else verdict="FAIL: over $limit s"; fi
printf 'tree: 181 languages, %s levels, %d runs\n' "$levels" "$runs"
printf '  whole run:  fastest %d.%03d ms, median %d.%03d ms, slowest %d.%03d ms  (%s)\n' \
  $((fastest / 1000)) $((fastest % 1000)) $((median / 1000)) $((median % 1000)) \
  $((slowest / 1000)) $((slowest % 1000)) "$verdict"
[ "$slowest" -lt 100000 ]
