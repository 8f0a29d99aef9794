#!/usr/bin/python3
"""The files of FENKNEX read by the tools they are written for. A study
goes through FENKPC, FENKTREE and FENKBOOT, then FENKNEX, and:

- dendropy reads every block of the .NEX: its taxa are the languages (each
  name as a word, blanks as underscores, or its code of the .TAX), its
  distances 1000 ln(100/p) / 1000 of the .PC (0 giving 6, a missing pair 7),
  its characters the cognate classes of the series counted here from the
  .S00 itself, a CHARSET per item, and its trees the Newick files' trees,
  lengths and support;
- PHYLIP's neighbor on the .PHY gives the topology of FENKTREE's .NJN;
- IQ-TREE builds a tree from the .BIN and from the .NEX (GTR2+FO+G4, one
  thread, a fixed seed); with +ASC it refuses the characters every language
  with a word shares, writes the variable ones out, and builds a tree of
  those;
- MrBayes executes the .NEX and runs a short chain on its characters;
- Python's csv module reads the .CSV back as the .PC's percentages;
- every file is UTF-8 with LF line ends.

    readers.py FENKPC FENKTREE FENKBOOT FENKNEX FOLDER STEM    the series FOLDER/STEM.S00
    readers.py FENKPC FENKTREE FENKBOOT FENKNEX --made quoting names that need quoting
"""
import csv
import io
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

try:
    import dendropy
    from dendropy.calculate import treecompare
    from dendropy.dataio import nexusprocessing
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)
for tool, package in (("phylip", "phylip"), ("iqtree2", "iqtree"), ("mb", "mrbayes")):
    if shutil.which(tool) is None:
        print("FAIL: %s is not installed (scripts/setup.sh test installs %s)" % (tool, package))
        sys.exit(1)

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


def run(command, work, **kwargs):
    return subprocess.run(command, cwd=work, capture_output=True, text=True, **kwargs)


def made_series(work):
    """Names that a NEXUS word or a PHYLIP name cannot hold as they are, in a
    family grown as a tree, 40 items."""
    names = ["Old (Classical)", "O'Brien's speech", "North_Saami", "a:b, c; d", "[bracketed]",
             "Two  blanks", "V\u00f5ro", "Quechua Cuzco", "Quechua Cuzqueno", "plain", "Komi-Zyrian",
             "'quoted'", '"Old"', "Tupi", "TUPI", "South Saami", "1980"]
    rng = random.Random(27)
    items = []
    for item in range(40):
        # Each language's class handed down a random binary tree of the
        # languages in order, now and then replaced by a new one.
        marks = [None] * len(names)
        fresh = [0]

        def grow(languages, mark):
            if rng.random() < 0.25:
                fresh[0] += 1
                mark = "%d-%d" % (item + 1, fresh[0])
            if len(languages) == 1:
                marks[languages[0]] = mark
                return
            cut = len(languages) // 2
            grow(languages[:cut], mark)
            grow(languages[cut:], mark)

        grow(list(range(len(names))), "%d-0" % (item + 1))
        for language in range(len(names)):
            draw = rng.random()
            if draw < 0.05:
                marks[language] = "*"
            elif draw < 0.08:
                marks[language] = "-"
        items.append(marks)
    with open(os.path.join(work, "MADE.S00"), "w", encoding="utf-8", newline="") as f:
        f.write("strings\r\n%d\r\n" % len(names))
        for name in names:
            f.write(name + "\r\n")
        for marks in items:
            f.write("item " + " ".join(marks) + "\r\n")
    return "MADE"


def series_of(path):
    """The names and the items of an item-by-item series with STRINGS marks."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp437")
    lines = text.replace("\r\n", "\n").split("\n")
    n = int(lines[1].split()[0])
    names = [line[:20] for line in lines[2:2 + n]]
    items = []
    for line in lines[2 + n:]:
        if line.startswith("item ") or line == "item":
            items.append(line[4:].split())
        elif items:
            items[-1].extend(line.split())
    return names, items


def expected_characters(items, n):
    """Per language the 0/1/? text, and per item its number of classes."""
    rows = [""] * n
    classes = []
    for marks in items:
        number = {}
        class_of = []
        for mark in marks:
            if mark == "*":
                class_of.append(0)
            elif mark == "-":
                number[object()] = len(number) + 1
                class_of.append(len(number))
            else:
                if mark not in number:
                    number[mark] = len(number) + 1
                class_of.append(number[mark])
        classes.append(len(number))
        for k in range(1, len(number) + 1):
            for language in range(n):
                rows[language] += "?" if class_of[language] == 0 else "1" if class_of[language] == k else "0"
    return rows, classes


def matrix_of(path):
    """The names and the percentages (a dict of pairs) of a .PC."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    n = int(lines[0].split()[0])
    names = [lines[2]]
    values = {}
    k = 3
    for i in range(2, n + 1):
        names.append(lines[k][len(str(i)) + 1:])
        k += 1
        row = []
        while len(row) < i - 1:
            row.extend(int(v) for v in lines[k].split())
            k += 1
        for j, v in enumerate(row):
            values[(i - 1, j)] = values[(j, i - 1)] = v
    return names, values


def distance_of(percent):
    if percent < 0:
        return 7000
    if percent == 0:
        return 6000
    if percent >= 100:
        return 0
    return int(math.floor(1000.0 * math.log(100.0 / percent) + 0.5))


def leaf_index(names):
    """A leaf's language as the suite's trees name it: its name, or where
    names are alike, its name with its number after it."""
    index = {}
    folded = [name.lower() for name in names]
    for i, name in enumerate(names):
        index["%s (%d)" % (name, i + 1)] = i
        if folded.count(folded[i]) == 1:
            index[name] = i
    return index


def splits(tree, language_of, unrooted):
    """Every group of the tree as a set of languages, with its edge length
    and support; unrooted, each group and its complement are one."""
    result = {}
    everything = frozenset(language_of(leaf) for leaf in tree.leaf_node_iter())
    for node in tree.postorder_node_iter():
        below = frozenset(language_of(leaf) for leaf in node.leaf_iter())
        if unrooted and (len(below) * 2 > len(everything) or
                         (len(below) * 2 == len(everything) and min(everything - below) < min(below))):
            below = everything - below
        result[below] = node
    return result


def check_files(work, stem):
    for ext in (".NEX", ".PHY", ".TAX", ".BIN", ".CSV"):
        with open(os.path.join(work, stem + ext), "rb") as f:
            data = f.read()
        if b"\r" in data:
            fail("%s%s has a CR" % (stem, ext))
        try:
            data.decode("utf-8")
        except UnicodeDecodeError:
            fail("%s%s is not UTF-8" % (stem, ext))


def check_codes(work, stem, names):
    with open(os.path.join(work, stem + ".TAX"), encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines[-1] != "":
        fail(".TAX does not end with a line end")
    pairs = [line.split("\t", 1) for line in lines[:-1]]
    codes = [pair[0] for pair in pairs]
    if [pair[1] for pair in pairs] != names:
        fail(".TAX names %s, the .PC %s" % ([pair[1] for pair in pairs], names))
    if len(set(code.lower() for code in codes)) != len(codes):
        fail("codes alike: %s" % codes)
    for code in codes:
        if not code or len(code) > 10 or any(not (c.isascii() and (c.isalnum() or c == "_")) for c in code):
            fail("code %r" % code)
    return codes


def check_nexus(work, stem, names, codes, percent, items, trees):
    path = os.path.join(work, stem + ".NEX")
    data = dendropy.DataSet.get(path=path, schema="nexus", preserve_underscores=True,
                                store_ignored_blocks=True, extract_comment_metadata=True)
    labels = [taxon.label for taxon in data.taxon_namespaces[0]]
    for name, code, label in zip(names, codes, labels):
        if label != code and label.replace("_", " ") != name:
            fail("label %r of %r (code %r)" % (label, name, code))
    if len(labels) != len(names):
        fail("%d taxa, %d languages" % (len(labels), len(names)))
    n = len(names)
    # Distances: the one block dendropy keeps as it stands, read with its
    # own tokenizer.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index("BEGIN DISTANCES;")
    tokenizer = nexusprocessing.NexusTokenizer(src=io.StringIO(text[start:text.index("END;", start)]),
                                               preserve_unquoted_underscores=True)
    tokens = []
    while not tokenizer.is_eof():
        token = tokenizer.next_token()
        if token is not None:
            tokens.append(token)
    at = tokens.index("MATRIX") + 1
    for i in range(n):
        if tokens[at] != labels[i]:
            fail("distance row %d is %r" % (i + 1, tokens[at]))
        for j in range(i + 1):
            want = 0 if i == j else distance_of(percent[(i, j)])
            if round(float(tokens[at + 1 + j]) * 1000) != want:
                fail("distance %s - %s is %s, not %d/1000" % (names[i], names[j], tokens[at + 1 + j], want))
        at += i + 2
    # Characters and their sets.
    rows, classes = expected_characters(items, n)
    matrix = data.char_matrices[0]
    for taxon, name, row in zip(data.taxon_namespaces[0], names, rows):
        got = "".join(str(state) for state in matrix[taxon])
        if got != row:
            fail("characters of %s:\n  %s\n  %s" % (name, got, row))
    subsets = matrix.character_subsets
    first = 0
    for item, count in enumerate(classes):
        if count == 0:
            continue
        subset = subsets.get("item_%d" % (item + 1))
        if subset is None or sorted(subset.character_indices) != list(range(first, first + count)):
            fail("CHARSET item_%d" % (item + 1))
        first += count
    if len(subsets) != sum(1 for count in classes if count):
        fail("%d charsets, %d items with words" % (len(subsets), len(classes)))
    # Trees: each the file's, leaf for leaf, length for length, support for support.
    tree_list = data.tree_lists[0]
    index = leaf_index(names)
    by_label = {label: i for i, label in enumerate(labels)}
    if [tree.label for tree in tree_list] != [ext for ext, _ in trees]:
        fail("trees %s, files %s" % ([tree.label for tree in tree_list], [ext for ext, _ in trees]))
    for tree, (ext, newick) in zip(tree_list, trees):
        original = dendropy.Tree.get(data=newick, schema="newick", rooting="force-rooted")
        ours = splits(tree, lambda leaf: by_label[leaf.taxon.label], False)
        theirs = splits(original, lambda leaf: index[leaf.taxon.label], False)
        # A node of more than two children is written as pairs joined by
        # branches of length 0: no other groups than those.
        added = {group for group, node in ours.items() if group not in theirs}
        if not set(theirs) <= set(ours) or any(ours[group].edge.length != 0 for group in added):
            fail("%s: the groups differ" % ext)
            continue
        for group, node in theirs.items():
            mine = ours[group]
            annotations = {a.name: a.value for a in mine.annotations}
            length = node.edge.length
            if length is not None and length < 0:
                # Written 0, the figure in the comment.
                if mine.edge.length != 0 or float(annotations.get("length")) != length:
                    fail("%s: length %s %s, the file %s" % (ext, mine.edge.length, annotations, length))
            elif mine.edge.length != length:
                fail("%s: length %s, the file %s" % (ext, mine.edge.length, length))
            support = annotations.get("support")
            expected = None if node.is_leaf() or node.label is None else node.label
            if support != expected:
                fail("%s: support %s, the file %s" % (ext, support, expected))
    return labels


def check_neighbor(work, stem, names, codes, njn):
    phylip = os.path.join(work, "phylip")
    os.mkdir(phylip)
    shutil.copy(os.path.join(work, stem + ".PHY"), os.path.join(phylip, "infile"))
    # neighbor's menu: the defaults (neighbour-joining, a square matrix).
    result = run(["phylip", "neighbor"], phylip, input="Y\n")
    if result.returncode != 0 or not os.path.exists(os.path.join(phylip, "outtree")):
        fail("neighbor: %s" % result.stdout[-500:])
        return
    taxa = dendropy.TaxonNamespace()
    theirs = dendropy.Tree.get(path=os.path.join(phylip, "outtree"), schema="newick", taxon_namespace=taxa,
                               rooting="force-unrooted", preserve_underscores=True)
    mine = dendropy.Tree.get(data=njn, schema="newick", rooting="force-unrooted")
    index = leaf_index(names)
    code_index = {code: i for i, code in enumerate(codes)}
    a = set(splits(theirs, lambda leaf: code_index[leaf.taxon.label], True))
    b = set(splits(mine, lambda leaf: index[leaf.taxon.label], True))
    if a != b:
        fail("neighbor's tree of %s.PHY is not the .NJN's: %d groups differ" % (stem, len(a ^ b)))


def iqtree(work, alignment, prefix, model):
    return run(["iqtree2", "-s", alignment, "-m", model, "-T", "1", "-seed", "27", "--prefix", prefix,
                "-redo", "-quiet"], work)


def check_iqtree(work, stem, codes, labels, items, n):
    for alignment, leaves in ((stem + ".BIN", codes), (stem + ".NEX", labels)):
        prefix = "iq_" + alignment.replace(".", "_")
        result = iqtree(work, alignment, prefix, "GTR2+FO+G4")
        treefile = os.path.join(work, prefix + ".treefile")
        if result.returncode != 0 or not os.path.exists(treefile):
            fail("IQ-TREE on %s: %s" % (alignment, (result.stdout + result.stderr)[-800:]))
            continue
        tree = dendropy.Tree.get(path=treefile, schema="newick", preserve_underscores=True)
        if sorted(leaf.taxon.label for leaf in tree.leaf_node_iter()) != sorted(leaves):
            fail("IQ-TREE's tree of %s has other leaves" % alignment)
    rows, _ = expected_characters(items, n)
    invariant = sum(1 for c in range(len(rows[0])) if all(row[c] != "0" for row in rows))
    result = iqtree(work, stem + ".BIN", "asc", "GTR2+FO+G4+ASC")
    varsites = os.path.join(work, "asc.varsites.phy")
    if invariant == 0:
        if result.returncode != 0:
            fail("IQ-TREE +ASC refused %s.BIN without invariant characters" % stem)
        return
    if result.returncode == 0 or not os.path.exists(varsites):
        fail("IQ-TREE +ASC took %s.BIN with %d invariant characters" % (stem, invariant))
        return
    with open(varsites) as f:
        columns = int(f.readline().split()[1])
    if columns != len(rows[0]) - invariant:
        fail("IQ-TREE kept %d variable characters of %d, %d invariant" % (columns, len(rows[0]), invariant))
    result = iqtree(work, "asc.varsites.phy", "asc_variable", "GTR2+FO+G4+ASC")
    if result.returncode != 0 or not os.path.exists(os.path.join(work, "asc_variable.treefile")):
        fail("IQ-TREE +ASC on the variable characters: %s" % (result.stdout + result.stderr)[-800:])


def check_mrbayes(work, stem):
    with open(os.path.join(work, "run.nex"), "w") as f:
        f.write("#NEXUS\nbegin mrbayes;\n  set autoclose=yes nowarn=yes quitonerror=yes seed=27 swapseed=27;\n"
                "  execute %s.NEX;\n  lset rates=gamma;\n"
                "  mcmc ngen=200 samplefreq=100 printfreq=100 diagnfreq=100 nchains=1 nruns=1;\n"
                "  quit;\nend;\n" % stem)
    result = run(["mb", "run.nex"], work, timeout=600)
    if result.returncode != 0 or "Successfully read matrix" not in result.stdout or \
            not os.path.exists(os.path.join(work, stem + ".NEX.p")):
        fail("MrBayes: %s" % result.stdout[-1500:])


def check_table(work, stem, names, percent):
    with open(os.path.join(work, stem + ".CSV"), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != [""] + names:
        fail("the .CSV's header is %s" % rows[0])
    for i, row in enumerate(rows[1:]):
        want = [names[i]] + [str(100 if i == j else percent[(i, j)]) for j in range(len(names))]
        if row != want:
            fail("the .CSV's row %d is %s, the .PC's %s" % (i + 1, row, want))
    if len(rows) != len(names) + 1:
        fail("the .CSV has %d rows" % len(rows))


def main():
    fenkpc, fenktree, fenkboot, fenknex = (os.path.abspath(p) for p in sys.argv[1:5])
    with tempfile.TemporaryDirectory() as work:
        if sys.argv[5] == "--made":
            stem = made_series(work)
        else:
            stem = sys.argv[6]
            shutil.copy(os.path.join(sys.argv[5], stem + ".S00"), work)
        for command in ([fenkpc, stem + ".S00"], [fenktree, stem], [fenkboot, stem + ".S00", "20", "SEED=1"],
                        [fenknex, stem]):
            result = run(command, work)
            if result.returncode != 0:
                print(result.stdout)
                fail("%s: exit code %d" % (os.path.basename(command[0]), result.returncode))
                return 1
        print(result.stdout, end="")
        names, percent = matrix_of(os.path.join(work, stem + ".PC"))
        series_names, items = series_of(os.path.join(work, stem + ".S00"))
        if series_names != names:
            fail("the series names %s, the .PC %s" % (series_names, names))
        trees = []
        for ext in ("NWK", "NJN", "BNW", "BNJ"):
            with open(os.path.join(work, stem + "." + ext), encoding="utf-8") as f:
                trees.append((ext, f.read().strip()))
        check_files(work, stem)
        codes = check_codes(work, stem, names)
        labels = check_nexus(work, stem, names, codes, percent, items, trees)
        check_neighbor(work, stem, names, codes, trees[1][1])
        check_iqtree(work, stem, codes, labels, items, len(names))
        check_mrbayes(work, stem)
        check_table(work, stem, names, percent)
    if not failures:
        print("ok: %s read by dendropy, neighbor, IQ-TREE, MrBayes and csv" % stem)
    return 1 if failures else 0


sys.exit(main())
