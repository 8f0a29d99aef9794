#!/bin/sh
# The demo: runs the suite on the bundled example study.
#
#   scripts/demo.sh [BUILD_DIR]      (make demo passes build/release)
#
# The example is copied into demo/ at the repository's root (git-ignored, made
# anew on every run), so examples/ stays as it is. Each step of the chain
# prints the command it runs, then the program's own lines.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
demo=$root/demo

rm -rf "$demo"
mkdir -p "$demo"
cp -R "$root/examples/." "$demo/"
cd "$demo"

# One step of the chain: the program's folder in the build, the program, its arguments.
step() {
  folder=$1
  program=$2
  shift 2
  echo "==> $program $*"
  "$build/$folder/$program" "$@"
}

# Shows a text file the chain wrote, CR LF ends and all, as plain lines.
show() {
  echo "==> $1"
  tr -d '\r' < "$1"
  echo
}

step tree FENKTREE family
show FAMILY.TRE

# The second road, from vocabularies: FENKLPP draws a progress screen, so it
# needs a terminal; the example study is clean, so it asks nothing.
if [ -t 0 ] && [ -t 1 ] && [ "${TERM:-dumb}" != dumb ]; then
  step lpp FENKLPP branches
  step tree FENKTREE branches.lpp
  show BRANCHES.TRE
else
  echo "==> FENKLPP branches: skipped (it needs a terminal)"
fi

echo "The files of the run are in $demo"
