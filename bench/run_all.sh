#!/bin/sh
# Runs every benchmark script of this folder on the given build folder.
#   bench/run_all.sh BUILD_FOLDER
set -eu
here=$(cd "$(dirname "$0")" && pwd)
status=0
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run_all.sh ] && continue
  echo "== $(basename "$script")"
  sh "$script" "$1" || status=1
done
exit $status
