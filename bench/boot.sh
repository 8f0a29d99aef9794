#!/bin/bash
# FENKBOOT on the cognate road at full size: 180 lists of 1000 items with
# STRINGS marks, 1000 replicates.
#
# The lists descend from a family grown as a tree (each clade splits in two,
# neither under a third of it, its branches shorter than the one above), an
# item's cognate set handed down and replaced on a branch with the chance
# its length gives, a form missing now and then, so that every replicate
# reconstructs a tree of realistic depth.
#
# Times the whole run on every core (the default) against the same run with
# --threads 1, the two taking turns, and gives the ratio of the medians.
# Targets: every core under 10 s, and at least 0.6 x the number of cores
# times faster than one thread. The number of cores is nproc's; since a
# machine may be shared, the script also measures how many cores' worth of
# work it gets right now (as many busy processes as cores, against one) and
# prints that beside it. Both runs must write the same files.
#
#   bench/boot.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/all" "$work/one"
runs=3
limit=10

awk -v lists=180 -v items=1000 'BEGIN {
  srand(2024)
  grow(0, lists, 1000)
  printf "strings\r\n%d\r\n", lists
  for (i = 1; i <= lists; i++) printf "Language %d\r\n", i
  for (k = 1; k <= items; k++) {
    descend(0, lists, "k" k "-" (++sets), k)
    line = "item"
    for (i = 0; i < lists; i++) {
      m = mark[i]
      if (rand() < 0.03) m = "*"
      if (length(line) + 1 + length(m) > 250) { printf "%s\r\n", line; line = "    " }
      line = line " " m
    }
    printf "%s\r\n", line
  }
}
# The clade of lists first .. last - 1 stands at `height`; its two parts
# below it, each with the length of its branch.
function grow(first, last, height,   size, least, middle, lower) {
  size = last - first
  if (size < 2) return
  least = int(size / 3); if (least < 1) least = 1
  middle = first + least + int(rand() * (size - 2 * least + 1))
  lower = height * (0.45 + rand() * 0.3)
  part[first, last] = middle
  branch[first, middle] = middle - first < 2 ? height : height - lower
  branch[middle, last] = last - middle < 2 ? height : height - lower
  grow(first, middle, lower)
  grow(middle, last, lower)
}
function descend(first, last, set, k,   middle) {
  if (last - first < 2) { mark[first] = set; return }
  middle = part[first, last]
  descend(first, middle, changed(set, branch[first, middle], k), k)
  descend(middle, last, changed(set, branch[middle, last], k), k)
}
function changed(set, len, k) {
  if (rand() < 1 - exp(-len / 2500)) return "k" k "-" (++sets)
  return set
}' > "$work/all/BENCH.S00"
cp "$work/all/BENCH.S00" "$work/one/"

ok_run() {  # ok_run DIR: the run wrote its three files
  for f in BTR BNW BNJ; do
    [ -s "$1/BENCH.$f" ] || { cat "$1/run.out"; echo "FAIL: the run in $1 wrote no BENCH.$f"; exit 1; }
  done
}
median() { printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

cores=$(nproc)
all=(); one=()
for ((r = 0; r < runs; r++)); do
  all+=($(run "$work/all" "$build/boot/FENKBOOT" BENCH.S00 1000 SEED=1)); ok_run "$work/all"
  one+=($(run "$work/one" "$build/boot/FENKBOOT" BENCH.S00 1000 SEED=1 --threads 1)); ok_run "$work/one"
done
for f in BTR BNW BNJ; do
  cmp -s "$work/all/BENCH.$f" "$work/one/BENCH.$f" || { echo "FAIL: BENCH.$f differs between every core and one thread"; exit 1; }
done
all_median=$(median "${all[@]}")
one_median=$(median "${one[@]}")
ratio=$(awk -v a="$one_median" -v b="$all_median" 'BEGIN { printf "%.1f", a / b }')
goal=$(awk -v c="$cores" 'BEGIN { printf "%.1f", 0.6 * c }')

share=$(cores_of_work "$cores")

printf 'boot: 180 lists x 1000 items, 1000 replicates, %d runs each\n' "$runs"
printf '  cores: %d (nproc); right now the machine gives about %s cores of work\n' "$cores" "$share"
printf '  every core:   median %s s  (%s)\n' "$all_median" "$(verdict "$all_median" "$limit")"
printf '  --threads 1:  median %s s\n' "$one_median"
printf '  one thread / every core = %s  (goal: at least %s, 0.6 x %d cores)\n' "$ratio" "$goal" "$cores"
