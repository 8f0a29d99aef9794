#!/bin/bash
# The road from vocabularies to a tree: FENKMRG merges a study, the cognate
# marks are put into the merged lists as a linguist would (over the first
# character of every list line), FENKPC computes the percentages and FENKTREE
# reconstructs the tree.
#
#   merge_to_tree.sh FENKMRG FENKPC FENKTREE STUDY_DIR STEM [folders]
#
# STUDY_DIR holds STEM.LST and the .VOC files, and the marks in one of two ways:
#   marks            one line per item, one mark character per language; the
#                    percentages must then equal STEM.PC.expected
#   STEM.S00         the same study as an item-by-item list with word marks;
#                    each item's words become characters, and FENKPC on the
#                    merged lists must write the same .PC as FENKPC on the
#                    .S00 (and FENKTREE the same tree from both)
# The study is copied to a scratch folder first. With "folders" the files lie
# as a study copied from DOS may: the list and the merged lists in Study/, the
# vocabularies in Study/Lists/ under lower-case names, the list's entries
# naming them STUDY\LISTS\..., and every program is given the folders in
# upper case (STUDY/, and RESULTS/ for the tree of Results/).
set -eu
export LC_ALL=C
fenkmrg=$1; fenkpc=$2; fenktree=$3; study=$4; stem=$5; layout=${6:-flat}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/merged"
cd "$work/merged"
if [ "$layout" = folders ]; then
  lists=Study; typed=STUDY/; results=Results; typedResults=RESULTS/
  mkdir -p Study/Lists "$results"
  for f in "$study"/*.VOC; do
    name=$(basename "$f"); cp "$f" "Study/Lists/$(echo "$name" | tr 'A-Z' 'a-z')"
  done
  tr -d '\r' < "$study/$stem.LST" | sed 's/^\([^ .]\)/STUDY\\LISTS\\\1/; s/$/\r/' \
    > "Study/$(echo "$stem" | tr 'A-Z' 'a-z').lst"
else
  lists=.; typed=; results=.; typedResults=
  cp "$study/$stem.LST" "$study"/*.VOC .
fi
"$fenkmrg" "$typed$stem" > merge.out || fail "FENKMRG exit code $?"
grep -q "^  FENKPC $typed$stem\$" merge.out || fail "FENKMRG does not point to FENKPC"

if [ -f "$study/marks" ]; then
  cp "$study/marks" "$work/marks"
else
  # One character per cognate set of an item, in order of first appearance;
  # "*" (no form) and "-" (cognate with nothing) stay as they are.
  tr -d '\r' < "$study/$stem.S00" | awk -v pool="abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" '
    NR == 2 { lists = $1 }
    NR <= 2 + lists { next }
    function flush() { if (started) print marks }
    /^item( |$)/ { flush(); started = 1; marks = ""; used = 0; delete code; sub(/^item/, "") }
    {
      for (f = 1; f <= NF; f++) {
        w = $f
        if (w == "*" || w == "-") { marks = marks w; continue }
        if (!(w in code)) code[w] = substr(pool, ++used, 1)
        marks = marks code[w]
      }
    }
    END { flush() }' > "$work/marks"
fi

# Marking: every list line of item k gets its first character replaced by
# the mark of its language, through the whole series of merged lists.
languages=$(wc -l < "$lists/$stem.NAM")
files=()
extension=000
while [ -f "$lists/$stem.$extension" ]; do
  files+=("$lists/$stem.$extension")
  extension=$(printf '%03d' $((10#$extension + 1)))
done
[ ${#files[@]} -gt 0 ] || fail "no merged lists"
for f in "${files[@]}"; do
  awk -v lists="$languages" -v marksfile="$work/marks" '
    BEGIN { while ((getline m < marksfile) > 0) mark[++items] = m; RS = "\r\n"; ORS = "\r\n" }
    /^item #/ { k = substr($0, 7) + 0; i = 0; print; next }
    { i++; c = substr(mark[k], i, 1); if (c == "") exit 1; print c substr($0, 2) }
  ' "$f" > "$f.marked" || fail "marks do not fit $f"
  mv "$f.marked" "$f"
done

"$fenkpc" "$typed$stem" > pc.out || fail "FENKPC exit code $?"
items=$(cat "${files[@]}" | grep -c '^item #')
read_from="$typed$stem.000"
[ ${#files[@]} -gt 1 ] && read_from="$read_from to $typed$stem.${files[-1]##*.}"
printf '\nComputing cognate percentages...  Done.\n%s items of %s lists were read from %s.\nCognates percentages are in file %s.PC\n\nTo view them issue the command:\n  FENKED %s\nTo classify the languages and reconstruct their tree:\n  FENKTREE %s\n\n' \
  "$items" "$languages" "$read_from" "$stem" "$stem" "$stem" > pc.expected
cmp -s pc.out pc.expected || { diff pc.expected pc.out; fail "FENKPC console output"; }
[ ! -f "$lists/$stem.ERR" ] || fail "FENKPC left an error file"
# FENKPC writes into the current folder; the tree is made in another one.
pc=$stem.PC
if [ "$results" != . ]; then
  pc=$results/$(echo "$stem" | tr 'A-Z' 'a-z').pc
  mv "$stem.PC" "$pc"
fi

if [ -f "$study/$stem.PC.expected" ]; then
  cmp -s "$pc" "$study/$stem.PC.expected" || { diff "$study/$stem.PC.expected" "$pc"; fail "$stem.PC"; }
else
  mkdir "$work/direct"
  cp "$study/$stem.S00" "$work/direct/"
  ( cd "$work/direct" && "$fenkpc" "$stem.S00" > pc.out ) || fail "FENKPC on $stem.S00 exit code $?"
  cmp -s "$pc" "$work/direct/$stem.PC" || fail "the merged lists give other percentages than $stem.S00"
fi

"$fenktree" "$typedResults$stem" > tree.out || fail "FENKTREE exit code $?"
for out in TRE TPC DPC; do [ -s "$results/$stem.$out" ] || fail "FENKTREE wrote no $stem.$out"; done
while IFS= read -r name; do
  name=${name%$'\r'}
  grep -qF "${name:0:20}" "$results/$stem.TRE" || fail "$name is not in the tree"
done < "$lists/$stem.NAM"
if [ -d "$work/direct" ]; then
  ( cd "$work/direct" && "$fenktree" "$stem" > tree.out ) || fail "FENKTREE on the direct percentages"
  for out in TRE TPC DPC; do
    cmp -s "$results/$stem.$out" "$work/direct/$stem.$out" || fail "$stem.$out differs from the direct road"
  done
fi
echo "ok: $stem from ${#files[@]} merged list file(s) to a tree"
