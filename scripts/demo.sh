#!/bin/sh
# The demo: runs the suite on the bundled example study.
#
#   scripts/demo.sh [BUILD_DIR [DEMO_DIR]]    (make demo passes build/release demo)
#
# The example is copied into DEMO_DIR (by default demo/ at the repository's
# root, git-ignored), made anew on every run, so examples/ stays as it is.
# Each step of the chain prints the command it runs, then the program's own
# lines.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
mkdir -p "${2:-$root/demo}"
demo=$(cd "${2:-$root/demo}" && pwd)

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

# A real-looking matrix straight into the tree program.
step tree FENKTREE family
show FAMILY.TRE

# An invented family: simulate its history, then run its word lists through
# the chain and compare the reconstructed tree with the one drawn in DEMO.SIM.
show DEMO.SIM
step sim FENKSIM demo
step pc FENKPC 'DEMO$.S00'
step tree FENKTREE 'DEMO$'
show 'DEMO$.TRE'
# How firmly the simulated word lists support each group of that tree.
step boot FENKBOOT 'DEMO$.S00' 200 SEED=1
show 'DEMO$.BTR'
# The same languages as a network, where a borrowing shows beside the tree.
step net FENKNET 'DEMO$'
step merge FENKMRG 'DEMO$'

# The second road, from the same vocabularies and without marked cognates:
# lexicophonological similarities. FENKLPP draws a progress screen on a
# terminal, and runs without one (--batch) where the demo has none; the
# simulated study is clean, so it asks nothing. It runs in a folder of its
# own, so that its tree does not replace the one above.
batch=--batch
if [ -t 0 ] && [ -t 1 ] && [ "${TERM:-dumb}" != dumb ]; then batch=""; fi
mkdir similarities
cp ./*'$.VOC' 'DEMO$.LST' similarities/
cd similarities
step lpp FENKLPP $batch 'DEMO$'
step tree FENKTREE 'DEMO$.LPP'
show 'DEMO$.TRE'
cd ..

echo "The files of the run are in $demo"
echo "The picture of the demo tree, for a web browser: $demo/DEMO\$.SVG"
