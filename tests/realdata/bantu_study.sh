#!/bin/bash
# The whole of a large published study, 424 Bantu languages of 100 meanings
# (beyond the 180 languages a study once held), through the programs that
# read and count it: FENKCLDF writes the study (every language taken), FENKPC
# counts its cognate percentages, which must equal a count straight from the
# dataset's CSV files (cldf_oracle.py), FENKTREE reconstructs the tree of
# both roads (every file, every language a leaf of each Newick tree), FENKLPP
# compares its vocabularies (without a terminal: a batch run) and FENKBOOT
# draws replicates of it.
#
#   bantu_study.sh FENKCLDF FENKPC FENKBOOT FENKLPP FENKTREE DATASET
set -eu
export LC_ALL=C
fenkcldf=$1 fenkpc=$2 fenkboot=$3 fenklpp=$4 fenktree=$5 dataset=$6
here=$(cd "$(dirname "$0")/../chain" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"

"$fenkcldf" "$dataset" BANTU > cldf.out || { cat cldf.out; fail "FENKCLDF exit code $?"; }
grep -qx "424 languages and 100 meanings taken" cldf.out || { cat cldf.out; fail "FENKCLDF did not take the whole study"; }
ids=$(tr -d '\r' < BANTU.LST | awk '{ print $2 }' | paste -sd, -)
expected=$(python3 -c 'import csv,sys; print(",".join(r["ID"] for r in csv.DictReader(open(sys.argv[1], encoding="utf-8-sig"))))' \
  "$dataset/languages.csv")
[ "$ids" = "$expected" ] || fail "the study took other languages than the dataset's, or in another order"

mkdir cognates
(cd cognates && "$fenkpc" ../BANTU.S00 > pc.out) || { cat cognates/pc.out; fail "FENKPC exit code $?"; }
[ "$(head -1 cognates/BANTU.PC | tr -d '\r')" = "424 lists" ] || fail "BANTU.PC is not of 424 lists"
python3 "$here/cldf_oracle.py" "$dataset" "$ids" cognates/BANTU.PC || fail "FENKPC's percentages differ from the count"

# Every leaf of a Newick tree, one a line: the labels before a ':' or ','
# or ')' that follow a '(' or ','.
leaves() { tr -d '\r\n' < "$1" | grep -oE "[(,]('[^']*'|[^,():;']+)" | sed -E "s/^[(,]//" | sort; }
(cd cognates && "$fenktree" BANTU > tree.out) || { cat cognates/tree.out; fail "FENKTREE exit code $?"; }
for file in BANTU.TRE BANTU.TPC BANTU.DPC BANTU.NWK BANTU.SVG BANTU.NJN; do
  [ -s "cognates/$file" ] || fail "FENKTREE wrote no $file"
done
for file in BANTU.NWK BANTU.NJN; do
  [ "$(leaves "cognates/$file" | wc -l)" = 424 ] || fail "cognates/$file has $(leaves "cognates/$file" | wc -l) leaves, not 424"
  [ "$(leaves "cognates/$file" | uniq -d | wc -l)" = 0 ] || fail "cognates/$file names a language twice"
done

"$fenklpp" BANTU < /dev/null > lpp.out 2> lpp.err || { tail -5 lpp.out lpp.err; fail "FENKLPP exit code $?"; }
[ "$(head -1 BANTU.LPP | tr -d '\r')" = "424 lists" ] || fail "BANTU.LPP is not of 424 lists"
"$fenktree" BANTU.LPP > tree.out || { cat tree.out; fail "FENKTREE on BANTU.LPP exit code $?"; }
[ "$(leaves BANTU.NJN | wc -l)" = 424 ] || fail "BANTU.NJN of the word forms has $(leaves BANTU.NJN | wc -l) leaves, not 424"

(cd cognates && "$fenkboot" ../BANTU.S00 20 SEED=7 > boot.out) || { cat cognates/boot.out; fail "FENKBOOT exit code $?"; }
for file in BANTU.BNW BANTU.BNJ; do [ -s "cognates/$file" ] || fail "FENKBOOT wrote no $file"; done
echo "ok: BANTU, 424 languages, through FENKCLDF, FENKPC (as counted from the CSV files), FENKTREE on both roads, FENKBOOT and FENKLPP"
