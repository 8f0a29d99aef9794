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
