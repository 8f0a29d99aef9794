#!/bin/bash
# Both roads of a study from a published dataset, as FENKCLDF's closing hints
# give them, run as they stand by a script without a terminal: each road's
# tree lands in a folder of its own (the cognate road in cognates/, the
# word-form road beside the study), FENKLPP says on standard error that it
# runs as with --batch, and neither tree replaces the other. A tree of the
# other road made in the same folder afterwards is said when it replaces one.
#
#   cldf_roads_apart.sh FENKCLDF FENKPC FENKLPP FENKTREE DATASET_DIR
set -u
export LC_ALL=C
dataset=$(cd "$5" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "FAIL: $*"; fail=1; }
mkdir "$work/bin"
for program in "$1" "$2" "$3" "$4"; do ln -s "$program" "$work/bin/$(basename "$program")"; done
export PATH="$work/bin:$PATH"
cd "$work"
cp -R "$dataset" germanic

FENKCLDF germanic germanic --min-coverage 0.5 > cldf.out || problem "FENKCLDF exit code $?"
mapfile -t hints < <(grep -A1 '^To ' cldf.out | grep '^  ' | sed 's/^  //')
[ "${#hints[@]}" = 3 ] || problem "FENKCLDF gave ${#hints[@]} commands: ${hints[*]}"
[ "${hints[0]}" = "(mkdir -p cognates && cd cognates && FENKPC ../GERMANIC.S00 && FENKTREE GERMANIC)" ] ||
  problem "the cognate road: ${hints[0]}"
[ "${hints[1]}" = "FENKLPP GERMANIC && FENKTREE GERMANIC.LPP" ] || problem "the word-form road: ${hints[1]}"
[ "${hints[2]}" = "FENKNEX GERMANIC" ] || problem "the way to other tools: ${hints[2]}"

for k in 0 1; do
  bash -c "${hints[$k]}" < /dev/null > road$k.out 2> road$k.err || problem "'${hints[$k]}': exit code $?"
done
[ ! -s road0.err ] || problem "the cognate road said on standard error: $(cat road0.err)"
[ "$(cat road1.err)" = "FENKLPP has no terminal to draw its screen on, so it runs as with --batch." ] ||
  problem "the word-form road said on standard error: $(cat road1.err)"
heading() { sed -n 2p "$1" | tr -d '\r'; }
[ "$(heading cognates/GERMANIC.TRE)" = "Tree reconstructed from cognate percentages in GERMANIC.PC" ] ||
  problem "cognates/GERMANIC.TRE: $(heading cognates/GERMANIC.TRE)"
[ "$(heading GERMANIC.TRE)" = "Tree reconstructed from lexicophonological percentages in GERMANIC.LPP" ] ||
  problem "GERMANIC.TRE: $(heading GERMANIC.TRE)"
for f in PC TPC DPC NWK SVG NJN; do [ -s cognates/GERMANIC.$f ] || problem "no cognates/GERMANIC.$f"; done
for f in LPP TLP DLP NWK SVG NJN; do [ -s GERMANIC.$f ] || problem "no GERMANIC.$f"; done
for f in PC TPC DPC; do [ ! -e GERMANIC.$f ] || problem "GERMANIC.$f beside the word-form road's tree"; done
grep -q "held the tree" road0.out road1.out && problem "a road replaced the other's tree"

# The cognate road's matrix brought beside the word-form road's tree.
cp cognates/GERMANIC.PC .
FENKTREE GERMANIC > mixed.out || problem "FENKTREE exit code $?"
# The lines between the list of files and FENKNEX's hint.
tail -6 mixed.out | head -3 > said
printf '%s\n' \
  "GERMANIC.TRE, GERMANIC.NWK, GERMANIC.SVG and GERMANIC.NJN held the tree reconstructed from GERMANIC.LPP and now hold the tree of GERMANIC.PC." \
  "GERMANIC.TLP and GERMANIC.DLP are still those of GERMANIC.LPP: to keep both trees, give each road a folder of its own." \
  "" | cmp -s - said || { problem "FENKTREE on the mixed folder said:"; cat said; }

[ $fail -eq 0 ] && echo "ok: the two roads of a study, each in its folder, from FENKCLDF's hints"
exit $fail
