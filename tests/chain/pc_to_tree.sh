#!/bin/bash
# The matrix FENKPC writes goes straight into FENKTREE: FENKPC runs on a
# series, then the FENKTREE command it prints is run as it stands, and the
# tree program must read the matrix whole and write its three results.
#
#   pc_to_tree.sh FENKPC FENKTREE INPUT_DIR ARGUMENT STEM
#
# INPUT_DIR holds the series STEM.* (and STEM.NAM for the plain kind); those
# files are copied to a scratch folder first. ARGUMENT is what FENKPC is given.
set -eu
export LC_ALL=C
fenkpc=$1; fenktree=$2; input=$3; argument=$4; stem=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp "$input/$stem".* "$work/"
cd "$work"
"$fenkpc" "$argument" > pc.out || fail "FENKPC exit code $?"
grep -q "^Computing cognate percentages\.\.\.  Done\.\$" pc.out || { cat pc.out; fail "FENKPC found errors"; }
command=$(grep '^  FENKTREE ' pc.out | sed 's/^  //')
[ "$command" = "FENKTREE $stem" ] || fail "FENKPC points to '$command'"
[ -s "$stem.PC" ] || fail "no $stem.PC"
[ ! -f "$stem.ERR" ] || fail "FENKPC left $stem.ERR"

"$fenktree" "${command#FENKTREE }" > tree.out || fail "FENKTREE exit code $?"
grep -q "The reconstructed tree is in file $stem.TRE\$" tree.out || { cat tree.out; fail "FENKTREE result lines"; }
for out in TRE TPC DPC; do [ -s "$stem.$out" ] || fail "FENKTREE wrote no $stem.$out"; done
lists=$(head -1 "$stem.PC" | tr -d '\r')
[ "$(head -1 "$stem.TPC" | tr -d '\r')" = "$lists" ] || fail "$stem.TPC is not of $lists"
# Every language of the matrix (the first line of its names, then "i name") is in the tree.
tr -d '\r' < "$stem.PC" | awk 'NR == 3 { print; next } NR > 3 && /^[0-9]+ [^ ]/ && !/^ / { sub(/^[0-9]+ /, ""); print }' |
  while IFS= read -r name; do
    grep -qF -- "$name" "$stem.TRE" || fail "$name is not in $stem.TRE"
  done
echo "ok: $stem ($lists) from FENKPC $argument through FENKTREE"
