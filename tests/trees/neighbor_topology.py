#!/usr/bin/python3
"""The neighbour-joining tree of the tree program has the topology of PHYLIP's
neighbor on the same distance matrix: random matrices of 4, 5, 30 and 181
languages whose distances all differ (so no two joins tie), read back by
dendropy and compared as unrooted trees.

    neighbor_topology.py JOINING_PROBE
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

try:
    import dendropy
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)
if shutil.which("phylip") is None:
    print("FAIL: PHYLIP is not installed (scripts/setup.sh test installs phylip)")
    sys.exit(1)
from dendropy.calculate import treecompare

probe = sys.argv[1]
failures = 0

for n, seeds in ((4, range(1, 21)), (5, range(1, 21)), (30, range(1, 6)), (181, range(1, 3))):
    failed_before = failures
    for seed in seeds:
        rng = random.Random(seed * 1000 + n)
        values = rng.sample(range(1, 30001), n * (n - 1) // 2)
        d = [[0] * n for _ in range(n)]
        k = 0
        for i in range(n):
            for j in range(i):
                d[i][j] = d[j][i] = values[k]
                k += 1
        with tempfile.TemporaryDirectory() as work:
            infile = os.path.join(work, "infile")
            with open(infile, "w") as out:
                out.write("%d\n" % n)
                for i in range(n):
                    out.write("%-10s" % ("L%d" % (i + 1)) + " ".join(str(v) for v in d[i]) + "\n")
            # neighbor's menu: accept the defaults (neighbour-joining, square matrix).
            subprocess.run(["phylip", "neighbor"], cwd=work, input="Y\n", text=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            ours = subprocess.run([probe, infile], text=True, capture_output=True, check=True).stdout
            taxa = dendropy.TaxonNamespace()
            theirs = dendropy.Tree.get(path=os.path.join(work, "outtree"), schema="newick",
                                       taxon_namespace=taxa, rooting="force-unrooted")
            mine = dendropy.Tree.get(data=ours, schema="newick", taxon_namespace=taxa,
                                     rooting="force-unrooted")
            if len(mine.leaf_nodes()) != n or len(theirs.leaf_nodes()) != n:
                print("FAIL: %d languages, seed %d: %d and %d leaves" %
                      (n, seed, len(mine.leaf_nodes()), len(theirs.leaf_nodes())))
                failures += 1
                continue
            mine.collapse_basal_bifurcation()
            difference = treecompare.symmetric_difference(mine, theirs)
            if difference != 0:
                print("FAIL: %d languages, seed %d: %d groups differ" % (n, seed, difference))
                print("  ours:     " + ours.strip()[:300])
                failures += 1
    if failures == failed_before:
        print("ok: %d languages, %d matrices" % (n, len(seeds)))

sys.exit(1 if failures else 0)
