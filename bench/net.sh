#!/bin/bash
# Benchmark of FENKNET: the whole run at 180 languages, and the network's
# core (order, weights and delta scores, the last two on every core) up to
# 1000 languages, and one whole run at 1000 (where the delta scores are
# worked out while the order and the weights are). Where the weights'
# threads were used, they are worked out a second time on one thread, and
# must be the same bit for bit.
#
#   bench/net.sh BUILD_DIR      (a release build, e.g. build/bench)
#
# The family is grown as a tree (net_bench: each clade splits into two,
# neither under a third of it, at a lower height) with every distance
# scaled by a random 0.9 to 1.1, so that many splits compete. Every whole
# run at 180 languages must take under 0.3 s; the script fails when one does
# not. The whole run at 1000 languages is timed once against its goal of
# 10 s and the verdict printed (a busy machine shares its cores, so it does
# not fail the script).
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
program=$build/net/FENKNET
tool=$build/bench/net_bench
runs=21
"$tool" --matrix 180 "$work/BIG.PC"
cd "$work"
if command -v taskset > /dev/null 2>&1; then
  core=$(awk '{ print $39 }' /proc/self/stat)
  taskset -pc "$core" $$ > /dev/null
fi
times=()
for ((r = 0; r < runs; r++)); do
  rm -f BIG_.NEX BIG_.SVG
  start=${EPOCHREALTIME/[.,]/}
  "$program" big > net.out
  end=${EPOCHREALTIME/[.,]/}
  times+=($(( 10#$end - 10#$start )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
fastest=${sorted[0]}
slowest=${sorted[$((runs - 1))]}
median=${sorted[$((runs / 2))]}
if [ "$slowest" -lt 300000 ]; then verdict="ok, under 0.3 s"; else verdict="FAIL: over 0.3 s"; fi
printf 'net: 180 languages, %s, %d runs\n' "$(grep '^Splits' net.out)" "$runs"
printf '  whole run:  fastest %d.%03d ms, median %d.%03d ms, slowest %d.%03d ms  (%s)\n' \
  $((fastest / 1000)) $((fastest % 1000)) $((median / 1000)) $((median % 1000)) \
  $((slowest / 1000)) $((slowest % 1000)) "$verdict"
# One whole run at 1000 languages, on every core (the delta scores use all
# but one while the order and the weights are worked out, and the weights'
# substitutions all): its time, and the time its threads worked.
cores=$(getconf _NPROCESSORS_ONLN)
if command -v taskset > /dev/null 2>&1; then taskset -pc "0-$((cores - 1))" $$ > /dev/null; fi
"$tool" --matrix 1000 "$work/HUGE.PC"
rm -f HUGE_.NEX HUGE_.SVG
# The processor time of the children waited for, in clock ticks.
children_ticks() { awk '{ print $16 + $17 }' /proc/$$/stat; }
ticks=$(children_ticks)
start=${EPOCHREALTIME/[.,]/}
"$program" huge > huge.out
end=${EPOCHREALTIME/[.,]/}
wall=$(( 10#$end - 10#$start ))
cpu=$(awk -v used=$(( $(children_ticks) - ticks )) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", used / hz }')
if [ "$wall" -lt 10000000 ]; then verdict="under 10 s"; else verdict="over 10 s"; fi
printf 'net: 1000 languages, %s\n' "$(grep '^Splits' huge.out)"
printf '  whole run:  %d.%03d s on %d cores, %s s of processor time  (%s)\n' \
  $((wall / 1000000)) $((wall / 1000 % 1000)) "$cores" "$cpu" "$verdict"
echo "  the core alone:"
"$tool" 180 400 1000 | sed 's/^/  /'
[ "$slowest" -lt 300000 ]
