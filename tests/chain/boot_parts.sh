#!/bin/bash
# A support run shared among parts: GNU parallel runs FENKBOOT --part K/M
# for K = 1 .. M, then FENKBOOT --combine M must write byte for byte the
# files one run of the same replicates and seed writes, for M that divides
# the replicates and M that does not, with --outgroup and with the dating
# options (whose intervals come from every replicate's dates), and with
# --network (the support of the network's splits). Then the combining run's refusals: a
# missing part, a part of another seed, a part given twice, a part with the
# network combined without it; each names the file and leaves the files of
# the run before as they were.
#
#   boot_parts.sh FENKBOOT SERIES
#
# SERIES is a marked series of one file (.S00), copied to a scratch folder.
set -eu
export LC_ALL=C
boot=$1; series=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v parallel >/dev/null || fail "GNU parallel is not installed (scripts/setup.sh test installs parallel)"

cp "$series" "$work/DATA.S00"
cd "$work"
# A second series of twelve languages whose marks share sets at random,
# so that its trees have many groups of every support.
awk 'BEGIN {
  srand(5); printf "characters\r\n12\r\n";
  for (i = 1; i <= 12; i++) printf "L%d\r\n", i;
  for (k = 1; k <= 60; k++) {
    line = "item";
    for (i = 1; i <= 12; i++) line = line " " substr("abcd", 1 + int(rand() * (i % 4 == 0 ? 4 : 2)), 1);
    printf "%s\r\n", line;
  }
}' > MANY.S00

files="BTR BNW BNJ"
# A console without the lines from computing or combining the replicates
# up to their "Done.".
without_count() {
  awk '/^(Computing [0-9]+ replicates|Combining the counts)/ { skip = 1 } !skip { print } skip && /Done\.$/ { skip = 0 }' "$1"
}
# series, replicates, parts, then the options of every run
check() {
  local stem=$1 replicates=$2 parts=$3; shift 3
  "$boot" "$stem.S00" "$replicates" SEED=11 "$@" > one.out || { cat one.out; fail "one run of $stem ended with $?"; }
  local written=$files network=""
  [ ! -f "$stem.BDT" ] || written="$files BDT"
  [ ! -f "${stem}_B.NEX" ] || network="${stem}_B.NEX ${stem}_B.SVG"
  mkdir -p one
  for f in $written; do mv "$stem.$f" "one/$stem.$f"; done
  for f in $network; do mv "$f" "one/$f"; done
  parallel --will-cite --halt now,fail=1 "$boot" "$stem.S00" "$replicates" SEED=11 --part {}/"$parts" \
    --threads 2 "$@" ">" part{}.out ::: $(seq 1 "$parts") || fail "a part of $stem in $parts parts failed"
  for ((k = 1; k <= parts; k++)); do
    [ -s "$(printf '%s.B%02d' "$stem" "$k")" ] || fail "part $k of $parts wrote no $(printf '%s.B%02d' "$stem" "$k")"
  done
  "$boot" "$stem.S00" "$replicates" SEED=11 --combine "$parts" "$@" > combined.out ||
    { cat combined.out; fail "combining $parts parts of $stem ended with $?"; }
  for f in $written; do
    cmp "one/$stem.$f" "$stem.$f" || fail "$stem.$f of $parts parts is not that of one run"
  done
  for f in $network; do
    cmp "one/$f" "$f" || fail "$f of $parts parts is not that of one run"
  done
  # The console too, but for the replicates computed (with the time they
  # will take, on a busy machine) and their combining.
  diff <(without_count one.out) <(without_count combined.out) ||
    fail "the console of combining $parts parts is not that of one run"
  # The files of the options alone, which the next run may not write.
  rm -f "$stem".B[0-9][0-9] part*.out "$stem.BDT" $network
}
check DATA 100 4
check DATA 100 7 --outgroup ALPHA,BETA
check MANY 250 4
check MANY 250 3
check MANY 250 10
check MANY 250 7 --date 810
check DATA 100 3 --calibrate ALPHA,GAMMA=1500 --outgroup ZETA
check MANY 250 4 --network
check DATA 100 3 --network --date 810

# Refusals. The parts of MANY in 3, then each fault in turn; the files of
# the last combining run stay as they are.
parallel --will-cite "$boot" MANY.S00 250 SEED=11 --part {}/3 ">" /dev/null ::: 1 2 3 || fail "the parts for the refusals"
cp MANY.B01 KEEP.B01; cp MANY.B02 KEEP.B02
for f in $files; do cp "MANY.$f" "KEEP.$f"; done
refused() {
  local expected=$1
  if "$boot" MANY.S00 250 SEED=11 --combine 3 > refused.out; then fail "combined: $expected"; fi
  [ "$(tail -1 refused.out)" = "$expected" ] || { cat refused.out; fail "not refused with: $expected"; }
  for f in $files; do cmp "KEEP.$f" "MANY.$f" || fail "a refused run changed MANY.$f"; done
}
rm MANY.B02
refused "Part 2 of 3 is missing: there is no MANY.B02 here."
"$boot" MANY.S00 250 SEED=12 --part 2/3 > /dev/null || fail "the part of seed 12"
refused "MANY.B02 holds a part of the run with seed 12, not seed 11."
cp KEEP.B01 MANY.B02
refused "MANY.B02 holds part 1 of 3, not part 2 of 3."
"$boot" MANY.S00 200 SEED=11 --part 2/3 > /dev/null || fail "the part of 200 replicates"
refused "MANY.B02 holds a part of a run of 200 replicates, not of 250."
"$boot" MANY.S00 250 SEED=11 --part 2/3 --network > /dev/null || fail "the part with the network"
refused "MANY.B02 holds a part of a run with --network, not without it."
echo "PASS"
