#!/usr/bin/env python3
"""A simulated family of 500 languages through the chain: FENKSIM simulates
twenty groups of twenty-five languages (each group one split from its own
ancestor at 1000 BP, the groups from the family's root at 3000 BP), then
FENKTREE reconstructs the simulated matrix; the neighbour-joining tree
(.NJN) must hold every group as a group of its own, and the clock tree's
drawing (.TRE) every language once.

    sim_groups.py FENKSIM FENKTREE
"""
import os
import re
import subprocess
import sys
import tempfile

GROUPS, MEMBERS = 20, 25


def command_file():
    lines = ["ITEMS=400 RETENTION=85% SEED=7",
             "Five hundred languages in twenty groups, written by the tests"]
    for g in range(1, GROUPS + 1):
        for m in range(1, MEMBERS + 1):
            name = "  G%02dL%02d " % (g, m)
            last_group = g == GROUPS
            if m == 1 and g == 1:
                lines.append(name + "------1000:------3000:")
            elif m == 1:
                lines.append(name + "------1000:----------'")
            else:
                # The group's join, then the root's carried past to the
                # groups below.
                lines.append(name + "----------'" + ("" if last_group else "          |"))
    return "\r\n".join(lines) + "\r\n"


def leaf_sets(newick):
    """The leaf names below every node of a Newick tree."""
    sets, stack, current = [], [[]], ""
    for token in re.findall(r"[(),;]|[^(),;]+", newick.strip()):
        if token == "(":
            stack.append([])
        elif token in ",);":
            if token == ")":
                members = stack.pop()
                sets.append(frozenset(members))
                stack[-1].extend(members)
        else:
            name = token.split(":")[0].strip().strip("'")
            if name:
                stack[-1].append(name)
    return sets


def main():
    sim, tree = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "GROUPS.SIM"), "w", newline="") as f:
            f.write(command_file())
        for command in ([sim, "groups"], [tree, "groups$"]):
            done = subprocess.run(command, cwd=work, capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit("FAIL: %s ended with %d:\n%s" % (command, done.returncode, done.stdout))
        with open(os.path.join(work, "GROUPS$.PC"), newline="") as f:
            assert f.readline() == "500 lists\r\n", "FENKSIM's matrix is not of 500 languages"
        with open(os.path.join(work, "GROUPS$.NJN")) as f:
            found = set(leaf_sets(f.read()))
        everyone = frozenset("G%02dL%02d" % (g, m) for g in range(1, GROUPS + 1)
                             for m in range(1, MEMBERS + 1))
        missing = []
        for g in range(1, GROUPS + 1):
            group = frozenset("G%02dL%02d" % (g, m) for m in range(1, MEMBERS + 1))
            # A group of the unrooted tree: below a node, or all but it.
            if group not in found and (everyone - group) not in found:
                missing.append("G%02d" % g)
        if missing:
            sys.exit("FAIL: the neighbour-joining tree does not hold the groups " + ", ".join(missing))
        with open(os.path.join(work, "GROUPS$.TRE"), newline="") as f:
            drawing = f.read()
        for name in everyone:
            if len(re.findall(r"(?<![A-Z0-9])%s(?![0-9])" % name, drawing)) != 1:
                sys.exit("FAIL: %s is not drawn once in GROUPS$.TRE" % name)
    print("ok: 500 simulated languages, the 20 groups in the neighbour-joining tree")


main()
