#!/bin/bash
# FENKPC at the largest size it takes: 180 lists of 2000 items with STRINGS
# marks, once as an item-by-item series (.S00, .S01) and once as a
# list-by-list series (.G00, .G01) holding the same marks. Times both (target:
# under 0.3 s each), and the list-by-list series once more in four passes or
# more (a memory figure of a fifth of what one pass needs); checks that all
# three write the same percentages.
#
#   bench/pc.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/items" "$work/lists" "$work/passes"

# The marks: for every item a few cognate sets, words like "k7-12"; now and
# then a list without a form ("*") or with a form cognate with nothing ("-").
awk -v out="$work" 'BEGIN {
    srand(2024)
    lists = 180; items = 2000
    for (k = 1; k <= items; k++) {
      sets = 1 + int(rand() * 8)
      for (i = 1; i <= lists; i++) {
        r = rand()
        if (r < 0.04) mark[i, k] = "*"
        else if (r < 0.06) mark[i, k] = "-"
        else mark[i, k] = "k" k "-" (1 + int(rand() * sets))
      }
    }
    # Item by item, over two files; long items go on in lines of five blanks.
    s = out "/items/BENCH.S00"
    printf "strings\r\n%d\r\n", lists > s
    for (i = 1; i <= lists; i++) printf "Language %d\r\n", i > s
    for (k = 1; k <= items; k++) {
      if (k == items / 2 + 1) { close(s); s = out "/items/BENCH.S01" }
      line = "item"
      for (i = 1; i <= lists; i++) {
        if (length(line) + 1 + length(mark[i, k]) > 250) { printf "%s\r\n", line > s; line = "    " }
        line = line " " mark[i, k]
      }
      printf "%s\r\n", line > s
    }
    close(s)
    # List by list, over two files.
    g = out "/lists/BENCH.G00"
    printf "STRINGS\r\n%d items\r\n%d\r\n", items, lists > g
    for (i = 1; i <= lists; i++) printf "Language %d\r\n", i > g
    for (i = 1; i <= lists; i++) {
      if (i == lists / 2 + 1) { close(g); g = out "/lists/BENCH.G01" }
      line = "list (Language " i ")"
      for (k = 1; k <= items; k++) {
        if (length(line) + 1 + length(mark[i, k]) > 250) { printf "%s\r\n", line > g; line = "" }
        line = line " " mark[i, k]
      }
      printf "%s\r\n", line > g
    }
    close(g)
  }'
cp "$work/lists"/BENCH.G0* "$work/passes/"


items=$(run "$work/items" "$build/pc/FENKPC" BENCH.S00)
lists=$(run "$work/lists" "$build/pc/FENKPC" BENCH.G00)
# One pass needs about 8 bytes a mark (a word of up to 7 characters and its 0 byte).
need=$(cat "$work/lists"/BENCH.G0* | wc -c)
passes=$(run "$work/passes" "$build/pc/pc_with_memory" $((14 * 180 + need / 5)) BENCH.G00)

for dir in items lists passes; do
  grep -q '  Done\.$' "$work/$dir/run.out" || { cat "$work/$dir/run.out"; echo "FAIL: $dir found errors"; exit 1; }
done
cmp -s "$work/items/BENCH.PC" "$work/lists/BENCH.PC" || { echo "FAIL: the two layouts give other percentages"; exit 1; }
cmp -s "$work/lists/BENCH.PC" "$work/passes/BENCH.PC" || { echo "FAIL: the passes give other percentages"; exit 1; }

printf 'pc: 180 lists x 2000 items, STRINGS marks, %d bytes item by item, %d bytes list by list\n' \
  "$(cat "$work/items"/BENCH.S0* | wc -c)" "$need"
printf '  item by item (.S00):         %s s  (%s)\n' "$items" "$(verdict "$items" 0.3)"
printf '  list by list (.G00):         %s s  (%s)\n' "$lists" "$(verdict "$lists" 0.3)"
printf '  list by list, small memory:  %s s  (several passes, same percentages)\n' "$passes"
