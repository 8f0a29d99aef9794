#!/bin/bash
# The road from vocabularies to a tree: FENKMRG merges a study, the cognate
# marks are put into the merged lists as a linguist would (over the first
# character of every list line), FENKPC computes the percentages and FENKTREE
# reconstructs the tree.
#
#   merge_to_tree.sh FENKMRG FENKPC FENKTREE STUDY_DIR STEM
#
# STUDY_DIR holds STEM.LST and the .VOC files, and the marks in one of two ways:
#   marks            one line per item, one mark character per language; the
#                    percentages must then equal STEM.PC.expected
#   STEM.S00         the same study as an item-by-item list with word marks;
#                    each item's words become characters, and FENKPC on the
#                    merged lists must write the same .PC as FENKPC on the
#                    .S00 (and FENKTREE the same tree from both)
# The study is copied to a scratch folder first.
set -eu
export LC_ALL=C
fenkmrg=$1; fenkpc=$2; fenktree=$3; study=$4; stem=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/merged"
cp "$study/$stem.LST" "$study"/*.VOC "$work/merged/"
cd "$work/merged"
"$fenkmrg" "$stem" > merge.out || fail "FENKMRG exit code $?"
grep -q "^  FENKPC $stem\$" merge.out || fail "FENKMRG does not point to FENKPC"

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
languages=$(wc -l < "$stem.NAM")
files=()
extension=000
while [ -f "$stem.$extension" ]; do
  files+=("$stem.$extension")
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

"$fenkpc" "$stem" > pc.out || fail "FENKPC exit code $?"
printf '\nComputing cognate percentages...  Done.\nCognates percentages are in file %s.PC\n\nTo view them issue the command:\n  FENKED %s\nTo classify the languages and reconstruct their tree:\n  FENKTREE %s\n\n' \
  "$stem" "$stem" "$stem" > pc.expected
cmp -s pc.out pc.expected || { diff pc.expected pc.out; fail "FENKPC console output"; }
[ ! -f "$stem.ERR" ] || fail "FENKPC left an error file"

if [ -f "$study/$stem.PC.expected" ]; then
  cmp -s "$stem.PC" "$study/$stem.PC.expected" || { diff "$study/$stem.PC.expected" "$stem.PC"; fail "$stem.PC"; }
else
  mkdir "$work/direct"
  cp "$study/$stem.S00" "$work/direct/"
  ( cd "$work/direct" && "$fenkpc" "$stem.S00" > pc.out ) || fail "FENKPC on $stem.S00 exit code $?"
  cmp -s "$stem.PC" "$work/direct/$stem.PC" || fail "the merged lists give other percentages than $stem.S00"
fi

"$fenktree" "$stem" > tree.out || fail "FENKTREE exit code $?"
for out in TRE TPC DPC; do [ -s "$stem.$out" ] || fail "FENKTREE wrote no $stem.$out"; done
while IFS= read -r name; do
  name=${name%$'\r'}
  grep -qF "${name:0:20}" "$stem.TRE" || fail "$name is not in the tree"
done < "$stem.NAM"
if [ -d "$work/direct" ]; then
  ( cd "$work/direct" && "$fenktree" "$stem" > tree.out ) || fail "FENKTREE on the direct percentages"
  for out in TRE TPC DPC; do
    cmp -s "$stem.$out" "$work/direct/$stem.$out" || fail "$stem.$out differs from the direct road"
  done
fi
echo "ok: $stem from ${#files[@]} merged list file(s) to a tree"
