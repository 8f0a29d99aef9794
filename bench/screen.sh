#!/bin/sh
# The text screen's terminal backend: 1000 full 80 x 25 frames into a
# pseudo-terminal, each under 0.5 s in all and one write(2) a frame.
#   bench/screen.sh BUILD_FOLDER     (a release build: build/bench)
set -eu
"${1:?the build folder}/bench/screen_bench"
