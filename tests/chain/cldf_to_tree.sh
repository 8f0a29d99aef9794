#!/bin/bash
# A published dataset (CLDF) through the suite by either road. FENKCLDF
# writes the study into a scratch folder, then the command it prints is run
# as it stands:
#   pc    FENKPC on the marked series and FENKTREE on the matrix, in the
#         folder cognates (the command line itself, run by the shell), the
#         percentages checked pair by pair against a count straight from the
#         dataset's CSV files (cldf_oracle.py);
#   lpp   FENKLPP and FENKTREE on the vocabularies (lpp_to_tree.sh, which
#         gives FENKLPP a terminal), once the command is the one expected;
# and every GROUP (language names, separated by commas) must be one group of
# the tree (tree_groups.awk).
#
#   cldf_to_tree.sh pc|lpp FENKCLDF FENKPC|FENKLPP FENKTREE DATASET STEM IDS CHOICE [GROUP...]
#
# IDS are the IDs of the languages the study must take, in its order,
# separated by commas. CHOICE is "languages" (the IDS are given to FENKCLDF
# as its --languages file) or the options to give it as they stand
# ("--min-coverage 0.5").
set -eu
export LC_ALL=C
road=$1 fenkcldf=$2 program=$3 fenktree=$4 dataset=$5 stem=$6 ids=$7 choice=$8; shift 8
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"

if [ "$choice" = languages ]; then
  tr ',' '\n' <<< "$ids" > languages.txt
  options=(--languages languages.txt)
else
  read -r -a options <<< "$choice"
fi
"$fenkcldf" "$dataset" "$stem" "${options[@]}" > cldf.out || { cat cldf.out; fail "FENKCLDF exit code $?"; }
taken=$(tr -d '\r' < "$stem.LST" | awk '{ print $2 }' | paste -sd, -)
[ "$taken" = "$ids" ] || fail "the study took the languages $taken"

case $road in
  pc)
    command=$(grep '^  (mkdir' cldf.out | sed 's/^  //')
    [ "$command" = "(mkdir -p cognates && cd cognates && FENKPC ../$stem.S00 && FENKTREE $stem)" ] ||
      fail "FENKCLDF points to '$command'"
    mkdir bin
    ln -s "$program" bin/FENKPC
    ln -s "$fenktree" bin/FENKTREE
    PATH="$work/bin:$PATH" bash -c "$command" < /dev/null > pc.out || { cat pc.out; fail "the command's exit code $?"; }
    grep -q "^Computing cognate percentages\.\.\.  Done\.\$" pc.out || { cat pc.out "$stem.ERR"; fail "FENKPC found errors"; }
    python3 "$here/cldf_oracle.py" "$dataset" "$ids" "cognates/$stem.PC" || fail "FENKPC's percentages differ from the count"
    for group in "$@"; do
      awk -v names="$group" -f "$here/tree_groups.awk" "cognates/$stem.TRE" || { cat "cognates/$stem.TRE"; fail "the tree splits the group $group"; }
    done
    echo "ok: $stem from FENKCLDF through FENKPC and FENKTREE, $# known group(s) kept together"
    ;;
  lpp)
    command=$(grep '^  FENKLPP ' cldf.out | sed 's/^  //')
    [ "$command" = "FENKLPP $stem && FENKTREE $stem.LPP" ] || fail "FENKCLDF points to '$command'"
    "$here/lpp_to_tree.sh" "$program" "$fenktree" "$work" "$stem" "$@"
    ;;
  *) fail "no road $road" ;;
esac
