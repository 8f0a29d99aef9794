#!/bin/sh
# FENKED on a matrix of 180 languages: 1000 keys through the whole editor,
# on the scripted terminal and on the real terminal backend into a
# pseudo-terminal, and single full redraws of the matrix screen (target:
# under 5 ms after a key); then a matrix of 10,000 languages opened and drawn
# (under 2 s) and its full redraws (under 1 ms).
#   bench/editor.sh BUILD_FOLDER     (a release build: build/bench)
set -eu
"${1:?the build folder}/bench/editor_bench"
