# Timing helpers for the benchmark scripts (sourced, not run).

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
