#!/bin/bash
# The error of FENKTREE's dates on 200 families simulated by FENKSIM, at 200
# and at 1000 items (bench/dating.py tells how it is measured).
#
#   bench/dating.sh BUILD_DIR        (a release build, e.g. build/bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/dating.py" "$1" 200 200
/usr/bin/python3 "$here/dating.py" "$1" 200 1000
