#!/bin/bash
# What the simulator writes, the rest of the suite reads: FENKSIM runs a
# command file with LOG=ALL, then FENKTREE reconstructs the simulator's own
# matrix, FENKPC counts the simulated item lists (and must find the very
# percentages the simulator computed), FENKTREE reconstructs that matrix,
# and FENKMRG merges the simulated vocabularies.
#
#   sim_outputs.sh FENKSIM FENKPC FENKTREE FENKMRG COMMAND_FILE
#
# The command file's name part must be shorter than 8 characters, so that
# the results are named after it with a "$" appended.
set -u
sim=$1 pc=$2 tree=$3 mrg=$4 commands=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$commands" "$work/"
cd "$work" || exit 1
name=$(basename "$commands" .SIM)
result="$name\$"

fail() { echo "FAIL: $*"; exit 1; }
run() {
  "$@" > console.txt 2>&1
  local code=$?
  [ $code -eq 0 ] || { cat console.txt; fail "$* ended with exit code $code"; }
}
need() { for f in "$@"; do [ -s "$f" ] || { cat console.txt; fail "$f was not written"; }; done; }

run "$sim" "$name"
need "$result.PC" "$result.S00" "$result.LST" "$name.LOG"
[ -f "$name.ERR" ] && fail "FENKSIM reported errors: $(cat "$name.ERR")"

mkdir own && cp "$result.PC" own/
( cd own && run "$tree" "$result.PC" && need "$result.TRE" "$result.TPC" "$result.DPC" ) || exit 1

run "$pc" "$result.S00"
need "$result.PC"
[ -f "$result.ERR" ] && fail "FENKPC found errors in $result.S00: $(cat "$result.ERR")"
# The counted percentages are the simulated ones; only the kind line differs.
diff <(sed 2d "own/$result.PC") <(sed 2d "$result.PC") > /dev/null ||
  fail "FENKPC's percentages differ from the simulator's"

run "$tree" "$result.PC"
need "$result.TRE" "$result.TPC" "$result.DPC"

run "$mrg" "$result.LST"
need "$result.NAM" "$result.000"
[ "$(wc -l < "$result.NAM")" -eq "$(wc -l < "$result.LST")" ] ||
  fail "FENKMRG did not take every vocabulary of $result.LST"

echo "ok: $name through FENKSIM, FENKTREE, FENKPC and FENKMRG"
