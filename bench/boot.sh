#!/bin/bash
# FENKBOOT on the cognate road at full size: 180 lists of 1000 items with
# STRINGS marks, 1000 replicates.
#
# The lists descend from a family grown as a tree (family_series), so that
# every replicate reconstructs a tree of realistic depth.
#
# Times the whole run on every core (the default) against the same run with
# --threads 1, the two taking turns, and gives the ratio of the medians.
# Targets: every core under 10 s, and at least 0.6 x the number of cores
# times faster than one thread. The number of cores is nproc's; since a
# machine may be shared, the script also measures how many cores' worth of
# work it gets right now (as many busy processes as cores, against one) and
# prints that beside it. Both runs must write the same files. Then the same
# run with --network on every core, which builds the NeighborNet of every
# replicate besides its trees: its time beside the run without it.
#
#   bench/boot.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/all" "$work/one"
runs=3
limit=10

family_series 180 1000 > "$work/all/BENCH.S00"
cp "$work/all/BENCH.S00" "$work/one/"

ok_run() {  # ok_run DIR: the run wrote its three files
  for f in BTR BNW BNJ; do
    [ -s "$1/BENCH.$f" ] || { cat "$1/run.out"; echo "FAIL: the run in $1 wrote no BENCH.$f"; exit 1; }
  done
}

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

mkdir "$work/net"
cp "$work/all/BENCH.S00" "$work/net/"
net=()
for ((r = 0; r < runs; r++)); do
  net+=($(run "$work/net" "$build/boot/FENKBOOT" BENCH.S00 1000 SEED=1 --network))
  for f in BTR BNW BNJ; do
    cmp -s "$work/all/BENCH.$f" "$work/net/BENCH.$f" || { echo "FAIL: BENCH.$f differs with --network"; exit 1; }
  done
  [ -s "$work/net/BENCH_B.NEX" ] && [ -s "$work/net/BENCH_B.SVG" ] || { cat "$work/net/run.out"; echo "FAIL: no network files"; exit 1; }
done
net_median=$(median "${net[@]}")

share=$(cores_of_work "$cores")

printf 'boot: 180 lists x 1000 items, 1000 replicates, %d runs each\n' "$runs"
printf '  cores: %d (nproc); right now the machine gives about %s cores of work\n' "$cores" "$share"
printf '  every core:   median %s s  (%s)\n' "$all_median" "$(verdict "$all_median" "$limit")"
printf '  --threads 1:  median %s s\n' "$one_median"
printf '  one thread / every core = %s  (goal: at least %s, 0.6 x %d cores)\n' "$ratio" "$goal" "$cores"
printf '  --network, every core: median %s s (the network of every replicate besides its trees)\n' "$net_median"
