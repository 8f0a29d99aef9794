#!/bin/bash
# FENKTREE on large matrices: 3,000 languages beside quicktree (Debian's,
# exact neighbour-joining, installed by scripts/setup.sh with the test
# packages) on the same distances in PHYLIP's format, then 10,000 languages.
#
#   bench/tree_large.sh BUILD_DIR      (a release build of everything, e.g. build/bench)
#
# The goals: at 3,000 languages the neighbour-joining tree (timed alone, in
# the process, by bench/joining_bench) in at most 0.1 x quicktree's time and
# the whole run (both trees, every file) in at most quicktree's time; at
# 10,000 languages the whole run under 60 s and under 2 GB. Each program is
# run RUNS times (3 at 3,000 languages, 1 at 10,000), the fastest counts: on
# a shared machine it is the least disturbed.
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
here=$(cd "$(dirname "$0")" && pwd)
program=$build/tree/FENKTREE
joining=$build/bench/joining_bench

# seconds and peak memory of one whole run: "SECONDS KILOBYTES"
measured() { /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -1; }
fastest() { printf '%s\n' "$@" | sort -n | head -1; }

cd "$work"
python3 "$here/family_matrix.py" 3000 > BIG.PC
# quicktree's input: the distances FENKTREE computes first, 1000 ln(100/p)
# rounded (6000 for 0), in PHYLIP's square format.
phylip_distances < BIG.PC > big.phy

theirs=() whole=() joins=()
for r in 1 2 3; do
  start=${EPOCHREALTIME/[.,]/}
  quicktree -in m -out t big.phy > big.nwk
  end=${EPOCHREALTIME/[.,]/}
  theirs+=("$(awk -v t=$(( 10#$end - 10#$start )) 'BEGIN { printf "%.3f", t / 1e6 }')")
  rm -f BIG.TRE BIG.TPC BIG.DPC 'BIG.A$$' 'BIG.L$$' BIG.NWK BIG.SVG BIG.NJN
  read -r s kb <<< "$(measured "$program" big)"
  whole+=("$s")
  joins+=("$("$joining" BIG.PC 1 | awk '{ print $1 }')")
done
quick=$(fastest "${theirs[@]}")
ours=$(fastest "${whole[@]}")
nj=$(fastest "${joins[@]}")
printf 'tree: 3000 languages (fastest of 3 runs)\n'
printf '  quicktree (neighbour-joining):        %s s\n' "$quick"
printf '  FENKTREE neighbour-joining alone:     %s s = %s x quicktree (goal: at most 0.1)\n' \
  "$nj" "$(awk -v a="$nj" -v b="$quick" 'BEGIN { printf "%.3f", a / b }')"
printf '  FENKTREE whole run (both trees):      %s s = %s x quicktree (goal: at most 1), %d MB\n' \
  "$ours" "$(awk -v a="$ours" -v b="$quick" 'BEGIN { printf "%.2f", a / b }')" $((kb / 1024))

python3 "$here/family_matrix.py" 10000 > HUGE.PC
read -r s kb <<< "$(measured "$program" huge)"
printf 'tree: 10000 languages\n'
printf '  FENKTREE whole run: %s s (goal: under 60 s), %d MB (goal: under 2048 MB)\n' "$s" $((kb / 1024))
printf '  neighbour-joining alone: %s s\n' "$("$joining" HUGE.PC 1 | awk '{ print $1 }')"
awk -v t="$s" -v m="$kb" 'BEGIN { exit !(t < 60 && m < 2 * 1024 * 1024) }'
