#!/bin/bash
# Runs every benchmark of this folder on a release build: bench/run_all.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for script in "$here"/*.sh; do
  [ "$script" = "$here/run_all.sh" ] && continue
  [ "$script" = "$here/timing.sh" ] && continue  # sourced by the others
  "$script" "$1"
done
