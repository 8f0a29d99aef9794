#!/bin/bash
# Merges a real study with FENKMRG and checks every merged list against the
# vocabulary files themselves, then merges it again in three or more passes
# and checks that the files are the same.
#
#   merge_study.sh FENKMRG MERGE_WITH_MEMORY STUDY_DIR STEM
#
# STUDY_DIR holds STEM.LST and the .VOC files it names (all of one item count,
# as in the published studies); they are copied to a scratch folder first.
set -eu
export LC_ALL=C
fenkmrg=$1; with_memory=$2; study=$3; stem=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/one" "$work/three" "$work/expected"
cp "$study/$stem.LST" "$study"/*.VOC "$work/one/"
cp "$study/$stem.LST" "$study"/*.VOC "$work/three/"

# The vocabularies in list order (the published lists name them in capitals, one a line).
mapfile -t vocabularies < <(tr -d '\r' < "$study/$stem.LST" | awk 'NF { print $1 }')
items=$(sed -n 2p "$study/${vocabularies[0]}" | tr -d '\r ')
languages=${#vocabularies[@]}

# The merged lists as they must be, made from the vocabularies by a separate
# reading of the rules: per item "item #k", then each language's line k + 2
# indented by two blanks and cut to 255, or "*" alone; a new file after the
# first item that brings the count (12 an item line, the text plus 2 a
# language line) to 60000, unless it is the last item.
( cd "$work/one" && awk -v n="$items" -v out="$work/expected/$stem" '
    FNR == 1 { lang++ }
    { sub(/\r$/, ""); if (FNR >= 3 && FNR <= n + 2) word[lang, FNR - 2] = $0 }
    END {
      file = 0; name = sprintf("%s.%03d", out, file); bytes = 0
      for (k = 1; k <= n; k++) {
        printf "item #%d\r\n", k > name; bytes += 12
        for (i = 1; i <= lang; i++) {
          w = word[i, k]
          line = (w == "*") ? "*" : substr("  " substr(w, 1, 255), 1, 255)
          printf "%s\r\n", line > name; bytes += length(line) + 2
        }
        if (bytes >= 60000 && k != n) { close(name); file++; name = sprintf("%s.%03d", out, file); bytes = 0 }
      }
      close(name)
    }' "${vocabularies[@]}" )
for v in "${vocabularies[@]}"; do head -1 "$study/$v" | tr -d '\r'; done | sed 's/$/\r/' > "$work/expected/$stem.NAM"
files=$(ls "$work/expected" | grep -c "^$stem\.[0-9]")
last=$(printf '.%03d' $((files - 1)))

( cd "$work/one" && LC_ALL=C "$fenkmrg" "$stem" > "$work/one.out" ) || fail "FENKMRG exit code $?"
if [ "$files" -gt 1 ]; then where="files $stem.000 to $last"; else where="file $stem.000"; fi
printf '\n\nReading items #1 to %s...  Done.\nWriting items #1 to %s...  Done.\nMerged lists are in %s\n  and their names in file %s.NAM\n\nFirst edit those merged lists to identify cognates (see documentation).\nNext compute cognate percentages by issuing the command:\n  FENKPC %s\n\n' \
  "$items" "$items" "$where" "$stem" "$stem" > "$work/one.expected"
cmp -s "$work/one.out" "$work/one.expected" || { diff "$work/one.expected" "$work/one.out"; fail "console output"; }
for f in $(ls "$work/expected"); do
  cmp -s "$work/expected/$f" "$work/one/$f" || fail "$f differs from the vocabularies"
done
[ "$(ls "$work/one" | grep -c "^$stem\.[0-9A-Z][0-9][0-9]$")" = "$files" ] || fail "unexpected merged files"

# Three passes or more: a memory figure of two fifths of the single-pass need.
total=$(cat "${vocabularies[@]/#/$study/}" | wc -c)
need=$((total - items * languages + 4 * languages))
( cd "$work/three" && LC_ALL=C "$with_memory" $((4000 + need * 2 / 5)) "$stem" > "$work/three.out" ) ||
  fail "three-pass exit code $?"
passes=$(grep -c '^Reading items #' "$work/three.out")
[ "$passes" -ge 3 ] || fail "$passes passes, three or more expected"
for f in $(ls "$work/expected"); do
  cmp -s "$work/one/$f" "$work/three/$f" || fail "$f differs between one and $passes passes"
done
echo "ok: $stem, $languages languages, $items items, $files merged files, $passes passes"
