# Helpers for the benchmark scripts (sourced, not run).

# The start of a benchmark: the build folder of its argument in $build, a
# scratch folder in $work, gone when the script ends.
bench_start() {  # BUILD_DIR
  export LC_ALL=C
  build=$(cd "${1:?usage: bench/NAME.sh BUILD_DIR (a release build, e.g. build/bench)}" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# A study of 180 invented vocabularies in the current folder, LANG001.VOC ..
# LANG180.VOC and BENCH.LST: words of SHORTEST to SHORTEST + SPAN - 1 of the
# first LETTERS letters, one item in twenty missing, and with LOANS one word
# in about thirty with a remark " (loan)". SYMBOLS, when given, are LETTERS
# symbols (blanks between) written in place of the letters, with the same
# random draws: the same study in other characters.
invented_study() {  # ITEMS SHORTEST SPAN LETTERS LOANS [SYMBOLS]
  awk -v items="$1" -v shortest="$2" -v span="$3" -v letters="$4" -v loans="$5" -v symbols="${6:-}" 'BEGIN {
    split(symbols, symbol, " ")
    srand(1993)
    for (i = 1; i <= 180; i++) {
      file = sprintf("LANG%03d.VOC", i)
      printf "Language %d\r\n%d\r\n", i, items > file
      for (k = 1; k <= items; k++) {
        r = rand()
        if (r < 0.05) { printf "*\r\n" > file; continue }
        word = ""
        n = shortest + int(rand() * span)
        for (c = 0; c < n; c++) {
          letter = int(rand() * letters)
          word = word (symbols == "" ? sprintf("%c", 97 + letter) : symbol[1 + letter])
        }
        if (loans && r > 0.97) word = word " (loan)"
        printf "%s\r\n", word > file
      }
      close(file)
      printf "lang%03d\r\n", i > "BENCH.LST"
    }
  }'
}

seconds() { date +%s.%N; }

run() {  # run DIR COMMAND...: runs the command in DIR (output in DIR/run.out), prints the seconds taken
  local dir=$1; shift
  local start end
  start=$(seconds)
  ( cd "$dir" && "$@" > run.out )
  end=$(seconds)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

median() { printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

verdict() {  # verdict SECONDS LIMIT
  awk -v t="$1" -v limit="$2" 'BEGIN { if (t < limit) print "ok, under " limit " s"; else print "TOO SLOW, target " limit " s" }'
}

# cores_of_work CORES: how many cores' worth of work the machine gives right
# now, which a shared machine may not give in full: one busy process, then
# CORES of them at once.
cores_of_work() {
  local cores=$1 alone start together c
  busy() { awk 'BEGIN { for (i = 0; i < 4000000; i++) s += i }'; }
  alone=$( { time -p busy; } 2>&1 | awk '/^real/ { print $2 }')
  start=$(seconds)
  for ((c = 0; c < cores; c++)); do busy & done
  wait
  together=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')
  awk -v c="$cores" -v a="$alone" -v t="$together" 'BEGIN { printf "%.1f", c * a / t }'
}

# A marked series of LISTS lists of ITEMS items with STRINGS marks, on
# standard output. The lists descend from a family grown as a tree (each
# clade splits in two, neither under a third of it, its branches shorter than
# the one above), an item's cognate set handed down and replaced on a branch
# with the chance its length gives, a form missing now and then.
family_series() {  # LISTS ITEMS
  awk -v lists="$1" -v items="$2" 'BEGIN {
    srand(2024)
    grow(0, lists, 1000)
    printf "strings\r\n%d\r\n", lists
    for (i = 1; i <= lists; i++) printf "Language %d\r\n", i
    for (k = 1; k <= items; k++) {
      descend(0, lists, "k" k "-" (++sets), k)
      line = "item"
      for (i = 0; i < lists; i++) {
        m = mark[i]
        if (rand() < 0.03) m = "*"
        if (length(line) + 1 + length(m) > 250) { printf "%s\r\n", line; line = "    " }
        line = line " " m
      }
      printf "%s\r\n", line
    }
  }
  # The clade of lists first .. last - 1 stands at `height`; its two parts
  # below it, each with the length of its branch.
  function grow(first, last, height,   size, least, middle, lower) {
    size = last - first
    if (size < 2) return
    least = int(size / 3); if (least < 1) least = 1
    middle = first + least + int(rand() * (size - 2 * least + 1))
    lower = height * (0.45 + rand() * 0.3)
    part[first, last] = middle
    branch[first, middle] = middle - first < 2 ? height : height - lower
    branch[middle, last] = last - middle < 2 ? height : height - lower
    grow(first, middle, lower)
    grow(middle, last, lower)
  }
  function descend(first, last, set, k,   middle) {
    if (last - first < 2) { mark[first] = set; return }
    middle = part[first, last]
    descend(first, middle, changed(set, branch[first, middle], k), k)
    descend(middle, last, changed(set, branch[middle, last], k), k)
  }
  function changed(set, len, k) {
    if (rand() < 1 - exp(-len / 2500)) return "k" k "-" (++sets)
    return set
  }'
}

# The lexical distances of a triangular matrix file on standard input, as
# FENKTREE computes them first (1000 ln(100/p) rounded, 6000 for 0), in
# PHYLIP's square format on standard output: the languages L1, L2, ... in
# fields of 10.
phylip_distances() {
  tr -d '\r' | awk 'NR == 1 { n = $1; next } NR == 2 { next }
  NR == 3 { row = 1; next }
  /^[0-9]+ [A-Z]/ && !/^ / { row++; col = 0; next }
  { for (k = 1; k <= NF; k++) { col++; d[row, col] = d[col, row] = ($k == 0 ? 6000 : int(1000 * log(100 / $k) + 0.5)) } }
  END {
    printf "%d\n", n
    for (i = 1; i <= n; i++) {
      line = sprintf("%-10s", "L" i)
      for (j = 1; j <= n; j++) line = line sprintf(" %d", i == j ? 0 : d[i, j])
      print line
    }
  }'
}
