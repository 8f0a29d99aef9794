#!/bin/bash
# The second road from vocabularies to a tree: FENKLPP computes the
# lexicophonological similarities of a study, then the FENKTREE command it
# prints is run as it stands, and the tree must keep known subgroups together.
#
#   lpp_to_tree.sh FENKLPP FENKTREE STUDY_DIR STEM [GROUP...]
#
# STUDY_DIR holds STEM.LST and the .VOC files (copied to a scratch folder
# first). Each GROUP is a comma-separated list of language names that must
# form one group of the tree (tree_groups.awk). FENKLPP needs a terminal: it runs under script(1), which gives it
# one. Exit 77 (skipped) when script is missing.
set -eu
export LC_ALL=C
fenklpp=$1; fenktree=$2; study=$3; stem=$4; shift 4
here=$(cd "$(dirname "$0")" && pwd)
command -v script >/dev/null 2>&1 || { echo "script missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp "$study/$stem.LST" "$study"/*.VOC "$work/"
cd "$work"
TERM=xterm script -qec "'$fenklpp' '$stem'; echo EXIT:\$?" /dev/null < /dev/null > lpp.tty 2>&1 || true
tr -d '\r' < lpp.tty > lpp.out
grep -qx "EXIT:0" lpp.out || { tail -5 lpp.out; fail "FENKLPP did not end with exit code 0"; }
grep -qx "Lexicophonological similarities are in file $stem.LPP" lpp.out || fail "FENKLPP result line"
grep -q "Errors encountered reading" lpp.out && fail "FENKLPP found errors in the list"
command=$(grep '^  FENKTREE ' lpp.out | sed 's/^  //')
[ "$command" = "FENKTREE $stem.LPP" ] || fail "FENKLPP points to '$command'"
languages=$(tr -d '\r' < "$stem.LST" | awk 'NF && $0 !~ /^[ .]/' | wc -l)
[ "$(head -1 "$stem.LPP" | tr -d '\r')" = "$languages lists" ] || fail "$stem.LPP is not of $languages lists"

"$fenktree" "${command#FENKTREE }" > tree.out || fail "FENKTREE exit code $?"
grep -q "The reconstructed tree is in file $stem.TRE\$" tree.out || { cat tree.out; fail "FENKTREE result lines"; }
for out in TRE TLP DLP; do [ -s "$stem.$out" ] || fail "FENKTREE wrote no $stem.$out"; done

for group in "$@"; do
  awk -v names="$group" -f "$here/tree_groups.awk" "$stem.TRE" || { cat "$stem.TRE"; fail "the tree splits the group $group"; }
done
echo "ok: $stem ($languages languages) from FENKLPP through FENKTREE, $# known group(s) kept together"
