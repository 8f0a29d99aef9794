#!/usr/bin/python3
"""The three new files of the tree program, read back by the field's own
readers: the Newick of the drawn tree (.NWK) and of the neighbour-joining
tree (.NJN) by dendropy, the picture (.SVG) by xmllint and Python's XML
parser.

    read_back.py FENKTREE DIRECTORY ARGUMENT      a run on DIRECTORY's files, as given
    read_back.py FENKTREE --made quoting|shared|181   a run on a matrix made here

Checked: the .NWK has the drawing's groups, its languages in the drawing's
order with their whole names, and on every branch the length behind the
figure the drawing shows there; the .NJN names every language once, has no
negative length and its root halves the longest path between two languages;
the .SVG is well formed, names every language, one row each, and puts every
leaf as far right as its way from the root is long. Languages whose names
a reader takes for one (dendropy also when they differ in case only) are
named with their numbers in the matrix, "Quechua (4)", in all three.
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

try:
    import dendropy
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)
for tool, package in (("xmllint", "libxml2-utils"),):
    if shutil.which(tool) is None:
        print("FAIL: %s is not installed (scripts/setup.sh test installs %s)" % (tool, package))
        sys.exit(1)

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


def retention(length):
    value = 1000.0 * math.exp(-0.001 * length)
    return int(math.floor(value + 0.5))


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp437")
    return text.replace("\r\n", "\n").split("\n")


def matrix_names(path):
    """The names of a matrix file, whole, and its kind line."""
    lines = read_lines(path)
    n = int(lines[0].split()[0])
    names = [lines[2]]
    k = 3
    for i in range(2, n + 1):
        header = lines[k]
        names.append(header[len(str(i)) + 1:])
        k += 1
        values = 0
        while values < i - 1:
            values += len(lines[k].split())
            k += 1
    return names, lines[1]


def leaf_names(names):
    """The names the trees give the languages: a name that another language
    shares, up to the case of A-Z, with the language's number."""
    folded = [name.translate(str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"))
              for name in names]
    return ["%s (%d)" % (name, i + 1) if folded.count(folded[i]) > 1 else name for i, name in enumerate(names)]


def parse_segments(rest, fw, depth):
    """A row after its name: depth segments of a branch (a dash and a figure,
    dashes, or blanks: fw + 1 characters, more for a wide figure) and a grid
    character each, and nothing after them. None when it is not that."""
    segments = []
    at = 0
    for _ in range(depth):
        part = rest[at:at + fw + 1]
        if len(part) < fw + 1:
            return None
        if part.startswith("-") and at + 1 < len(rest) and rest[at + 1].isdigit():
            digits = ""
            k = at + 1
            while k < len(rest) and rest[k].isdigit():
                digits += rest[k]
                k += 1
            length = max(fw + 1, 1 + len(digits))
            if rest[at + 1 + len(digits):at + length].strip("-"):
                return None
            figure = int(digits)
        elif part == "-" * (fw + 1):
            length, figure = fw + 1, 1000
        elif part == " " * (fw + 1):
            length, figure = fw + 1, None
        else:
            return None
        if at + length >= len(rest) or rest[at + length] not in "-:|' ":
            return None
        segments.append((figure, rest[at + length]))
        at += length + 1
    return segments if at == len(rest) else None


def parse_drawing(path, names, depth):
    """The rows of the .TRE: for each, the name it shows and its segments,
    deepest level first, as (figure or None, grid character). A row is its
    name right-aligned, a blank and the segments; the column width fw is
    the one with which every row reads."""
    rows = read_lines(path)[3:3 + len(names)]
    for fw in range(8, -1, -1):
        parsed = []
        for row in rows:
            for p in range(len(row) - 1):
                if row[p:p + 2] != " -":
                    continue
                shown = row[:p].lstrip(" ")
                if not any(name.startswith(shown) for name in names):
                    continue
                segments = parse_segments(row[p + 1:], fw, depth)
                if segments is not None:
                    parsed.append((shown, segments))
                    break
        if len(parsed) == len(rows):
            return parsed
    fail("%s: the drawing does not read" % path)
    return None


def drawing_tree(parsed):
    """The tree the drawing shows: every junction (a column of ":", "|" and
    "'" marks) a node, with the figure on its branch up to the junction it
    meets next (None for the root); and every row's own figure."""
    depth = len(parsed[0][1])

    def junction(row, column):  # the junction of a row's mark: its column and top row
        while parsed[row][1][column][1] != ":":
            row -= 1
        return (column, row)

    def piece(row, start):  # the figure of the segments up to the next mark, and that junction
        figure = 1000
        for column in range(start, depth):
            figure_here, mark = parsed[row][1][column]
            if figure_here is not None and figure_here != 1000:
                figure = figure_here
            if mark in ":|'":
                return figure, junction(row, column)
        return figure, None

    parent = {}
    figures = {}
    for row in range(len(parsed)):
        figures[row], parent[row] = piece(row, 0)
    for column in range(depth):
        for row in range(len(parsed)):
            if parsed[row][1][column][1] == ":":
                figures[(column, row)], parent[(column, row)] = piece(row, column + 1)
    rows_below = {}
    for row in range(len(parsed)):
        node = parent[row]
        while node is not None:
            rows_below.setdefault(node, set()).add(row)
            node = parent[node]
    groups = {frozenset(rows): figures[node] if parent[node] is not None else None
              for node, rows in rows_below.items()}
    return groups, [figures[row] for row in range(len(parsed))]


def leaf_rows(tree, shown, parsed):
    full_names = list(shown)
    leaves = [leaf.taxon.label for leaf in tree.leaf_node_iter()]
    if sorted(leaves) != sorted(full_names):
        fail("the leaves are not the names of the matrix: %s" % sorted(set(leaves) ^ set(full_names)))
        return None
    for r, label in enumerate(leaves):
        name = shown[label]
        if not name.startswith(parsed[r][0]) or len(parsed[r][0]) < min(len(name), 19):
            fail("leaf %d is %r, the drawing's row %r" % (r + 1, label, parsed[r][0]))
            return None
    return {label: r for r, label in enumerate(leaves)}


def check_newick(directory, stem, shown, depth):
    tree = dendropy.Tree.get(path=os.path.join(directory, stem + ".NWK"), schema="newick",
                             rooting="force-rooted", preserve_underscores=False)
    parsed = parse_drawing(os.path.join(directory, stem + ".TRE"), list(shown.values()), depth)
    if parsed is None:
        return tree
    rows = leaf_rows(tree, shown, parsed)
    if rows is None:
        return tree
    figures, leaf_figures = drawing_tree(parsed)
    seen = set()
    for node in tree.postorder_node_iter():
        if node.is_leaf():
            node.rows = frozenset([rows[node.taxon.label]])
            r = rows[node.taxon.label]
            if retention(node.edge.length) != leaf_figures[r]:
                fail("%s: %s is %s long, the drawing shows %d" %
                     (stem, node.taxon.label, node.edge.length, leaf_figures[r]))
            continue
        node.rows = frozenset().union(*(child.rows for child in node.child_node_iter()))
        seen.add(node.rows)
        if node.rows not in figures:
            fail("%s: a group the drawing does not have: rows %s" % (stem, sorted(node.rows)))
        elif node.parent_node is not None and retention(node.edge.length) != figures[node.rows]:
            fail("%s: the group of rows %s is %s long, the drawing shows %s" %
                 (stem, sorted(node.rows), node.edge.length, figures[node.rows]))
    for group in figures:
        if group not in seen:
            fail("%s: the drawing's group of rows %s is not in the Newick" % (stem, sorted(group)))
    return tree


def check_joining(directory, stem, full_names):
    tree = dendropy.Tree.get(path=os.path.join(directory, stem + ".NJN"), schema="newick",
                             rooting="force-rooted")
    leaves = [leaf.taxon.label for leaf in tree.leaf_node_iter()]
    if sorted(leaves) != sorted(full_names):
        fail("%s.NJN: the leaves are not the names of the matrix" % stem)
    for edge in tree.preorder_edge_iter():
        if edge.length is not None and edge.length < 0:
            fail("%s.NJN: a negative length %s" % (stem, edge.length))
    # The root halves the longest path: its two deepest leaves on different
    # sides are as deep as each other, and together as far apart as any two.
    depth = {}
    for node in tree.preorder_node_iter():
        depth[node] = 0 if node.parent_node is None else depth[node.parent_node] + node.edge.length
    deepest = sorted((max(depth[leaf] for leaf in child.leaf_iter()) for child in tree.seed_node.child_node_iter()),
                     reverse=True)
    distances = tree.phylogenetic_distance_matrix()
    taxa = [leaf.taxon for leaf in tree.leaf_node_iter()]
    longest = max(distances.patristic_distance(a, b) for i, a in enumerate(taxa) for b in taxa[i + 1:])
    rounding = 0.01 * len(taxa)
    if abs(deepest[0] - deepest[1]) > rounding or abs(deepest[0] + deepest[1] - longest) > rounding:
        fail("%s.NJN: the root is not the midpoint: sides %s and %s, longest path %s" %
             (stem, deepest[0], deepest[1], longest))
    return tree


def check_picture(directory, stem, full_names, newick):
    path = os.path.join(directory, stem + ".SVG")
    result = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if result.returncode != 0:
        fail("%s.SVG is not well formed: %s" % (stem, result.stderr.strip()))
        return
    root = ElementTree.parse(path).getroot()
    svg = "{http://www.w3.org/2000/svg}"
    texts = {}
    for text in root.iter(svg + "text"):
        texts.setdefault(text.text, []).append(text)
    names = [leaf.taxon.label for leaf in newick.leaf_node_iter()]
    ys = []
    leaves = []  # the x of its name and its way from the root, for every leaf
    for leaf in newick.leaf_node_iter():
        found = texts.get(leaf.taxon.label, [])
        if len(found) != 1:
            fail("%s.SVG: %r is written %d times" % (stem, leaf.taxon.label, len(found)))
            continue
        ys.append(float(found[0].get("y")))
        way = 0.0
        node = leaf
        while node.parent_node is not None:
            way += max(0.0, node.edge.length)
            node = node.parent_node
        leaves.append((float(found[0].get("x")), way))
    if any(b - a < 16 for a, b in zip(ys, ys[1:])):
        fail("%s.SVG: names closer than 16 apart or out of their order" % stem)
    # One scale for every way from the root: the names begin 6 beyond the
    # leaves, the root stands at 30.
    x_far, way_far = max(leaves, key=lambda leaf: leaf[1])
    scale = (x_far - 36) / way_far if way_far > 0 else 0
    for x, way in leaves:
        if abs(x - 36 - way * scale) > 0.15:
            fail("%s.SVG: a leaf %s from the root is drawn at %s, not %s" % (stem, way, x, 36 + way * scale))
            break


def run_case(fenktree, directory, argument):
    result = subprocess.run([fenktree, argument], cwd=directory, capture_output=True)
    if result.returncode != 0:
        fail("FENKTREE %s: exit code %d" % (argument, result.returncode))
        return
    base = argument.upper()
    for extension in (".PC", ".LPP"):
        if base.endswith(extension):
            base = base[:-len(extension)]
    stem = os.path.basename(base)
    folder = os.path.join(directory, os.path.dirname(argument))
    matrix = [f for f in os.listdir(folder) if f.upper() in (stem + ".PC", stem + ".LPP")][0]
    full_names, _ = matrix_names(os.path.join(folder, matrix))
    shown = dict(zip(leaf_names(full_names), full_names))  # a leaf's label: the drawing's name
    full_names = list(shown)
    depth = int(read_lines(os.path.join(folder, stem + ".L$$"))[3].split()[0])
    newick = check_newick(folder, stem, shown, depth)
    check_joining(folder, stem, full_names)
    check_picture(folder, stem, full_names, newick)
    print("ok: %s (%d languages)" % (argument, len(full_names)) if not failures else "checked " + argument)


def matrix_text(names, percent):
    lines = ["%d lists" % len(names), "% (cognates per hundred)", names[0]]
    for i in range(1, len(names)):
        lines.append("%d %s" % (i + 1, names[i]))
        row = ""
        for j in range(i):
            row += "%4d" % percent[i][j]
            if (j + 1) % 20 == 0 or j + 1 == i:
                lines.append(row)
                row = ""
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def grown_family(n, seed):
    """Percentages of a family grown as a tree, with a little noise."""
    rng = random.Random(seed)
    percent = [[0] * n for _ in range(n)]

    def grow(first, last, height):
        size = last - first
        if size < 2:
            return
        least = max(1, size // 3)
        middle = first + least + rng.randrange(size - 2 * least + 1)
        for i in range(middle, last):
            for j in range(first, middle):
                p = round(100 * math.exp(-2 * height / 1000)) + rng.randint(-2, 2)
                percent[i][j] = min(100, max(0, p))
        shrink = 0.45 + rng.random() * 0.3
        grow(first, middle, height * shrink)
        grow(middle, last, height * shrink)

    grow(0, n, 900)
    return percent


def made_case(kind, work):
    if kind == "quoting":
        names = ["Old (Classical)", "O'Brien's speech", "North_Saami", "a:b, c; d", "[bracketed]",
                 "Two  blanks", "V\u00f5ro", "A name well beyond twenty characters, kept whole", "plain",
                 "Komi-Zyrian", "'quoted'", "semi;colon",
                 '"Old"', "x=y", "{braced}", "back\\slash"]
        percent = grown_family(len(names), 5)
    elif kind == "shared":
        names = ["Quechua", "Aymara", "QUECHUA", "Quechua", "Uru", "Quechua (2)", "Aymara", "Mapudungun"]
        percent = grown_family(len(names), 8)
    else:
        names = ["Language %d" % (i + 1) if i % 3 else "Lang_%d" % (i + 1) for i in range(181)]
        percent = grown_family(181, 181)
    with open(os.path.join(work, "MADE.PC"), "wb") as f:
        f.write(matrix_text(names, percent))
    return "made"


def main():
    fenktree = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        if sys.argv[2] == "--made":
            argument = made_case(sys.argv[3], work)
        else:
            for entry in os.listdir(sys.argv[2]):
                source = os.path.join(sys.argv[2], entry)
                (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(work, entry))
            argument = sys.argv[3]
        run_case(fenktree, work, argument)
    sys.exit(1 if failures else 0)


main()
