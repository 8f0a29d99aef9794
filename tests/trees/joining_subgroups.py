#!/usr/bin/python3
"""The neighbour-joining tree of a published study keeps its known subgroups
together: FENKPC on the study's marked series, FENKTREE on the percentages,
then every named subgroup must be a group of the .NJN (all its languages
below one node, nothing else there).

    joining_subgroups.py FENKPC FENKTREE STUDY_DIR STEM SUBGROUP...
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import dendropy
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)

fenkpc, fenktree = (os.path.abspath(program) for program in sys.argv[1:3])
study, stem = sys.argv[3:5]
subgroups = sys.argv[5:]
with open(os.path.join(study, "truth.json")) as f:
    truth = json.load(f)
members = {group: {language["name"] for language in truth["languages"] if language["path"][0] == group}
           for group in subgroups}

failures = 0
with tempfile.TemporaryDirectory() as work:
    shutil.copy(os.path.join(study, stem + ".S00"), work)
    subprocess.run([fenkpc, stem + ".S00"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    subprocess.run([fenktree, stem], cwd=work, check=True, stdout=subprocess.DEVNULL)
    tree = dendropy.Tree.get(path=os.path.join(work, stem + ".NJN"), schema="newick", rooting="force-rooted")
    for group in subgroups:
        wanted = members[group]
        leaves = [leaf for leaf in tree.leaf_node_iter() if leaf.taxon.label in wanted]
        if len(leaves) != len(wanted) or len(wanted) < 2:
            print("FAIL: %s: %d of its %d languages in the tree" % (group, len(leaves), len(wanted)))
            failures += 1
            continue
        below = {leaf.taxon.label for leaf in tree.mrca(taxa=[leaf.taxon for leaf in leaves]).leaf_iter()}
        if below != wanted:
            print("FAIL: %s is not a group: its smallest group also holds %s" % (group, sorted(below - wanted)))
            failures += 1
        else:
            print("ok: %s (%d languages) is a group" % (group, len(wanted)))
sys.exit(1 if failures else 0)
