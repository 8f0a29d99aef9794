#!/bin/bash
# A family of known history through the second road: FENKSIM simulates the
# command file and writes its vocabularies and list, then lpp_to_tree.sh runs
# them through FENKLPP and FENKTREE and checks the groups given.
#
#   sim_to_lpp.sh FENKSIM FENKLPP FENKTREE COMMAND_FILE [GROUP...]
#
# The results are named after the command file with a "$" appended.
set -eu
sim=$1 fenklpp=$2 fenktree=$3 commands=$4; shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$commands" "$work/"
name=$(basename "$commands" .SIM)
code=0
( cd "$work" && "$sim" "$name" > sim.out ) || code=$?
[ $code -eq 0 ] || { cat "$work/sim.out"; echo "FAIL: FENKSIM exit code $code"; exit 1; }
"$(dirname "$0")/lpp_to_tree.sh" "$fenklpp" "$fenktree" "$work" "$name\$" "$@"
