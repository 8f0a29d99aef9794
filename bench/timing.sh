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
