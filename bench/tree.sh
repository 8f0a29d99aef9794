#!/bin/bash
# Benchmark of FENKTREE at its largest size: a matrix of 181 languages.
#
#   bench/tree.sh BUILD_DIR      (a release build, e.g. build/bench)
#
# The matrix is grown as a family tree (each clade splits into two, neither
# under a third of it, at a lower height; percentages 100 e^(-2 height/1000)
# with a little noise), so the clustering has a realistic number of levels.
# Every whole run must take under 0.1 s; the script fails when one does not.
#
# Side by side in the same run: PHYLIP's neighbor (UPGMA, installed by
# scripts/setup.sh with the test packages) on the lexical distances of the
# same matrix, as a whole process like FENKTREE, the two taking turns, each
# started the same way on the same core in a folder without its outputs; the
# ratio of the medians is printed (the speed goal: FENKTREE at most half of neighbor's
# time). Where neighbor is not installed, the ratio is skipped with a message.
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
program=$build/tree/FENKTREE
limit=0.1
runs=21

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

# neighbor's input: the distances FENKTREE computes first, 1000 ln(100/p)
# rounded (6000 for 0), names in fields of 10.
phylip_distances < "$work/BIG.PC" > "$work/infile"
neighbor=""
if [ -x /usr/lib/phylip/bin/neighbor ]; then neighbor=/usr/lib/phylip/bin/neighbor
elif command -v neighbor > /dev/null 2>&1; then neighbor=$(command -v neighbor); fi

cd "$work"
printf 'N\nY\n' > keys
# Both programs run on one core, the one this shell is on: on a machine of
# many cores a process that the system moves on its way pays for the move
# (a cold cache), the more the longer it computes, and the two medians then
# measure the moves as much as the programs.
if command -v taskset > /dev/null 2>&1; then
  core=$(awk '{ print $39 }' /proc/self/stat)
  taskset -pc "$core" $$ > /dev/null
fi
times=()
theirs=()
for ((r = 0; r < runs; r++)); do
  rm -f BIG.TRE BIG.TPC BIG.DPC 'BIG.A$$' 'BIG.L$$' BIG.NWK BIG.SVG BIG.NJN
  # The shell's own clock: no process is started to read it, which would
  # count in the run it times.
  start=${EPOCHREALTIME/[.,]/}
  "$program" big > /dev/null
  end=${EPOCHREALTIME/[.,]/}
  times+=($(( 10#$end - 10#$start )))
  if [ -n "$neighbor" ]; then
    rm -f outfile outtree
    start=${EPOCHREALTIME/[.,]/}
    "$neighbor" < keys > /dev/null  # N: UPGMA instead of neighbour-joining
    end=${EPOCHREALTIME/[.,]/}
    theirs+=($(( 10#$end - 10#$start )))
  fi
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
if [ -n "$neighbor" ]; then
  [ -s outtree ] || { echo "  neighbor wrote no tree"; exit 1; }
  sorted=($(printf '%s\n' "${theirs[@]}" | sort -n))
  their_fastest=${sorted[0]}
  their_median=${sorted[$((runs / 2))]}
  ratio=$(awk -v a="$median" -v b="$their_median" 'BEGIN { printf "%.2f", a / b }')
  # On a shared machine the fastest runs are the least disturbed ones.
  fastest_ratio=$(awk -v a="$fastest" -v b="$their_fastest" 'BEGIN { printf "%.2f", a / b }')
  goal=$(awk -v r="$ratio" 'BEGIN { print (r <= 0.5 ? "ok" : "ABOVE THE GOAL") }')
  printf '  neighbor (UPGMA): fastest %d.%03d ms, median %d.%03d ms\n' \
    $((their_fastest / 1000)) $((their_fastest % 1000)) $((their_median / 1000)) $((their_median % 1000))
  printf '  FENKTREE / neighbor = %s of the medians (goal: at most 0.5, %s), %s of the fastest runs\n' \
    "$ratio" "$goal" "$fastest_ratio"
else
  echo "  PHYLIP's neighbor is not installed (scripts/setup.sh test installs it): no ratio"
fi
[ "$slowest" -lt 100000 ]
