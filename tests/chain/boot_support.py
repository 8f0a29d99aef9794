#!/usr/bin/python3
"""FENKBOOT on a family simulated by FENKSIM: its whole data's tree is the
one FENKPC then FENKTREE make of the same item lists, and the true groups
of a family with long, well separated branches are held by every replicate.

    boot_support.py FENKSIM FENKPC FENKTREE FENKBOOT COMMAND_FILE [GROUPS]

COMMAND_FILE's name part is shorter than 8 characters and its settings
save the item lists (LOG=ITEMS or ALL). GROUPS, when given, are the true
groups, "A,B;C,D;A,B,C,D": each must carry the support 100 in the .BNW, and
each division it makes (against the other languages) in the .BNJ, which
dendropy reads back.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import dendropy
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)

sim, pc, tree, boot, commands = (os.path.abspath(a) for a in sys.argv[1:6])
groups = [frozenset(g.split(",")) for g in sys.argv[6].split(";")] if len(sys.argv) > 6 else []
failures = []


def fail(what):
    failures.append(what)


def run(work, *command):
    done = subprocess.run(command, cwd=work, capture_output=True, text=True, errors="replace")
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        print("FAIL: %s ended with exit code %d" % (" ".join(command), done.returncode))
        sys.exit(1)
    return done.stdout


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def without_labels(newick):
    return re.sub(r"\)[0-9]+", ")", newick)


def drawing_rows(text, first):
    """The rows of a drawing, from line `first` (0-based) up to the empty line,
    without support labels, dashes and runs of blanks: names, figures and
    junctions in order, whatever the widths of the columns."""
    lines = text.split("\r\n")
    end = lines.index("", first)
    rows = []
    for line in lines[first:end]:
        line = re.sub(r"\([0-9]+\)", "", line).replace("-", "")
        rows.append(re.sub(r" +", " ", line).strip())
    return rows


def clades(path):
    """Every inner node's languages with its label, read by dendropy."""
    trees = dendropy.Tree.get(path=path, schema="newick", preserve_underscores=True)
    found = {}
    for node in trees.postorder_node_iter():
        if node.is_leaf() or node.parent_node is None:
            continue
        found[frozenset(leaf.taxon.label for leaf in node.leaf_iter())] = node.label
    return found, frozenset(t.label for t in trees.taxon_namespace)


work = tempfile.mkdtemp()
try:
    shutil.copy(commands, work)
    name = os.path.splitext(os.path.basename(commands))[0]
    stem = name + "$"
    run(work, sim, name)
    run(work, pc, stem + ".S00")
    run(work, tree, stem)
    out = run(work, boot, stem + ".S00", "200", "SEED=1")
    if "Computing 200 replicates" not in out:
        fail("no replicates in the console:\n" + out)

    files = {ext: read(os.path.join(work, stem + ext)) for ext in (".NWK", ".NJN", ".TRE", ".BNW", ".BNJ", ".BTR")}
    if without_labels(files[".BNW"]) != files[".NWK"]:
        fail(".BNW without its labels is not FENKTREE's .NWK:\n%s\n%s" % (files[".BNW"], files[".NWK"]))
    if without_labels(files[".BNJ"]) != files[".NJN"]:
        fail(".BNJ without its labels is not FENKTREE's .NJN:\n%s\n%s" % (files[".BNJ"], files[".NJN"]))
    if drawing_rows(files[".BTR"], 4) != drawing_rows(files[".TRE"], 3):
        fail(".BTR does not draw FENKTREE's tree:\n%s\n%s" % (files[".BTR"], files[".TRE"]))

    drawn, languages = clades(os.path.join(work, stem + ".BNW"))
    joined, _ = clades(os.path.join(work, stem + ".BNJ"))
    for group in groups:
        label = drawn.get(group)
        if label != "100":
            fail("the group %s carries %s in the .BNW" % (sorted(group), label))
        # In the joined tree the division shows as the group or the rest.
        label = joined.get(group, joined.get(languages - group))
        if label != "100":
            fail("the division %s carries %s in the .BNJ" % (sorted(group), label))
finally:
    shutil.rmtree(work)

for what in failures:
    print("FAIL: " + what)
if failures:
    sys.exit(1)
print("ok: %s through FENKSIM, FENKPC, FENKTREE and FENKBOOT%s" % (name, ", %d true groups at 100" % len(groups) if groups else ""))
