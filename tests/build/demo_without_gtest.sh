#!/bin/sh
# `make demo` on a build of the programs alone: it must neither look for
# GoogleTest nor build a test, and the demo must run to its end.
#
#   demo_without_gtest.sh SOURCE_DIR
set -eu
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# This test runs under make test; the inner make is a make of its own.
unset MAKEFLAGS MAKELEVEL MFLAGS || true

if ! make -C "$source_dir" --no-print-directory demo JOBS=4 \
     BUILD_RELEASE="$scratch/build" DEMO_DIR="$scratch/demo" >"$scratch/out" 2>&1; then
  echo "FAIL: make demo failed:"; cat "$scratch/out"; exit 1
fi
fail=0
if grep -q -i gtest "$scratch/build/CMakeCache.txt"; then
  echo "FAIL: the programs-only build looked for GoogleTest"; fail=1
fi
if find "$scratch/build" -name '*_tests' -type f | grep -q .; then
  echo "FAIL: the programs-only build built tests"; fail=1
fi
for program in FENKTREE FENKPC FENKMRG FENKLPP FENKED FENKSIM FENKCLDF FENKBOOT FENKNET; do
  [ -n "$(find "$scratch/build" -name "$program" -type f)" ] || { echo "FAIL: $program was not built"; fail=1; }
done
# Only the programs' own output: no progress lines of cmake or make.
if grep -E '^(-- |\[ *[0-9]+%\]|make\[)' "$scratch/out"; then
  echo "FAIL: build messages in the demo's output"; fail=1
fi
tail -n 2 "$scratch/out" | head -n 1 | grep -q "^The files of the run are in $scratch/demo\$" ||
  { echo "FAIL: the demo did not run to its end:"; tail -n 5 "$scratch/out"; fail=1; }
# It ends by naming the picture of its tree, which is there.
tail -n 1 "$scratch/out" | grep -qF "The picture of the demo tree, for a web browser: $scratch/demo/DEMO\$.SVG" &&
  [ -s "$scratch/demo/DEMO\$.SVG" ] ||
  { echo "FAIL: the demo does not end with its picture:"; tail -n 2 "$scratch/out"; fail=1; }
exit $fail
