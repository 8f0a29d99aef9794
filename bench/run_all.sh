#!/bin/sh
# Runs the benchmark of every program: bench/run_all.sh BUILD_DIR (the release build).
# Each bench/<program>.sh reports its figures and fails when a limit is missed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: bench/run_all.sh BUILD_DIR}
status=0
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run_all.sh ] && continue
  "$script" "$build" || status=1
done
exit $status
