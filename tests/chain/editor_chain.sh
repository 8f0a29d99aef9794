#!/bin/bash
# The editor in the chain: a .PC of FENKPC or FENKSIM and the .TPC and .DPC
# of FENKTREE open in it and format for printing, and a .PC it saves after an
# edit goes straight into FENKTREE again.
#
#   editor_chain.sh EDITOR_WITH_KEYS FENKTREE FAMILY.PC SMALL.PC SIMULATED.PC
#
# EDITOR_WITH_KEYS is FENKED on the scripted terminal (editor/editor_with_keys.cpp),
# FAMILY.PC the example family, SMALL.PC a matrix as FENKPC writes it,
# SIMULATED.PC one as FENKSIM writes it.
set -eu
export LC_ALL=C
editor=$1; fenktree=$2; family=$3; small=$4; simulated=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
cp "$family" FAMILY.PC
cp "$small" SMALL.PC
cp "$simulated" SIM.PC

# FENKTREE's results open for viewing, and format.
"$fenktree" FAMILY > tree.out || fail "FENKTREE exit code $?"
printf 'F Enter Enter Alt-x\n' > format.keys
for kind in TPC:PTP DPC:PDP; do
  "$editor" format.keys "family.${kind%:*}" > editor.out || fail "the editor on FAMILY.${kind%:*}: exit code $?"
  [ "$(cat editor.out)" = "Formatted data is in FAMILY.${kind#*:}" ] || fail "FAMILY.${kind%:*}: $(cat editor.out)"
  [ "$(head -1 "FAMILY.${kind#*:}" | tr -d '\r')" = " ARVENI" ] || fail "FAMILY.${kind#*:} does not start with the first name"
done
# 12 rows and a heading, on one page.
[ "$(wc -l < FAMILY.PTP)" = 13 ] || fail "FAMILY.PTP has $(wc -l < FAMILY.PTP) lines"

# FENKPC's matrix: saved unchanged, byte for byte the same file.
printf 'F2 Alt-x\n' > save.keys
"$editor" save.keys small > editor.out || fail "the editor on SMALL.PC: exit code $?"
cmp -s "$small" SMALL.PC || fail "SMALL.PC saved differs from what FENKPC wrote"
# FENKSIM's: saved with the editor's kind line, the rest as it was; the tree
# program takes it.
"$editor" save.keys sim > editor.out || fail "the editor on SIM.PC: exit code $?"
sed '2s/.*/% (cognates per hundred)\r/' "$simulated" | cmp -s - SIM.PC || fail "SIM.PC saved: $(cat -v SIM.PC)"
"$fenktree" SIM > tree.out || fail "FENKTREE on the saved SIM.PC: exit code $?"
grep -q "The reconstructed tree is in file SIM.TRE\$" tree.out || { cat tree.out; fail "FENKTREE on SIM.PC"; }

# An edited matrix goes back into the tree program.
printf 'Down Right 9 9 Enter PgDn Del y Pause F2 Alt-x\n' > edit.keys
"$editor" edit.keys family > editor.out || fail "the editor on FAMILY.PC: exit code $?"
[ "$(cat editor.out)" = "New data is in FAMILY.PC" ] || fail "closing line: $(cat editor.out)"
[ "$(head -1 FAMILY.PC | tr -d '\r')" = "12 lists" ] || fail "FAMILY.PC: $(head -1 FAMILY.PC)"
"$fenktree" FAMILY > tree.out || fail "FENKTREE on the edited matrix: exit code $?"
grep -q "The reconstructed tree is in file FAMILY.TRE\$" tree.out || { cat tree.out; fail "FENKTREE result lines"; }
grep -q "ZANTE" FAMILY.TRE && fail "the deleted language is still in the tree"
grep -q "VORRA" FAMILY.TRE || fail "VORRA is missing from the tree"
echo "ok: FENKTREE, FENKPC and FENKSIM matrices through the editor, and back into FENKTREE"
