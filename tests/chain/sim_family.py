"""Families for FENKSIM with a known history: a binary tree of splits with
their dates, drawn as a FENKSIM command file, every branch with its own
retention rate written on its stretch.

    tree = random_tree(rng, languages=10, root_date=4000)
    text = sim_commands(tree, "ITEMS=1000 SEED=5", rates)   # rates: branch -> rate
    truth = true_splits(tree)    # [(date, [side names], [side names])]
"""
import math


class Node:
    def __init__(self, date=0, children=(), name=None):
        self.date = date          # years before present; 0 for a language
        self.children = list(children)
        self.name = name

    def leaves(self):
        if not self.children:
            return [self.name]
        return [name for child in self.children for name in child.leaves()]

    def nodes(self):
        yield self
        for child in self.children:
            yield from child.nodes()


def random_tree(rng, languages, root_date, shortest=150):
    """A binary tree of `languages` leaves named L1, L2, ...; each split
    between 0.35 and 0.85 of its parent's date (none later than `shortest`
    years where its parent leaves room), no two splits within 10 years of
    each other."""
    names = ["L%d" % (k + 1) for k in range(languages)]
    used = set()

    def distinct(date, parent):
        date = int(round(date))
        while any(abs(date - other) < 10 for other in used):
            date -= 11
        assert 0 < date < parent, "no room for a split"
        used.add(date)
        return date

    def grow(members, date):
        children = []
        cut = rng.randint(1, len(members) - 1)
        for part in (members[:cut], members[cut:]):
            if len(part) == 1:
                children.append(Node(name=part[0]))
            else:
                later = max(date * rng.uniform(0.35, 0.85), min(shortest, date * 0.85))
                children.append(grow(part, distinct(later, date)))
        return Node(date=date, children=children)

    return grow(names, distinct(root_date, root_date + 1))


def true_splits(root):
    """Every split: its date and its two sides, as sets of names."""
    return [(node.date, [frozenset(child.leaves()) for child in node.children])
            for node in root.nodes() if node.children]


def branches(root):
    """Every node but the root (each stands for the branch above it)."""
    return [node for node in root.nodes() if node is not root]


def sim_commands(root, settings, rates, width=12):
    """The command file: the settings line, a title, the tree. rates maps
    every node but the root (id(node)) to the rate of the branch above it."""
    splits = sorted((node for node in root.nodes() if node.children), key=lambda node: node.date)
    rank = {id(node): k for k, node in enumerate(splits)}
    name_width = max(len(name) for name in root.leaves()) + 1
    col = name_width + 1

    def column(node):
        return col + width * (rank[id(node)] + 1)

    # The lines, one per language in the tree's order. A line carries the
    # marks of the splits of which its language is the first (left) one and
    # ends where it joins the split of which it is the second.
    rows = []       # (name, [chain of (node, rate of the branch below the mark)], join)
    first_row = {}  # split -> the row of its mark
    join_row = {}   # split -> the row that joins it

    def walk(node, parent):
        if not node.children:
            rows.append([node.name, [], None, node])
            row = len(rows) - 1
        else:
            row = walk(node.children[0], node)
            walk(node.children[1], node)
            rows[row][1].append(node)
            first_row[id(node)] = row
        if parent is not None and parent.children[1] is node:
            rows[row][2] = parent
            join_row[id(parent)] = row
        return row

    walk(root, None)
    lines = []
    for r, (name, marks, join, leaf) in enumerate(rows):
        text = name.rjust(name_width) + " "
        below = leaf  # the node whose branch the stretch being written is
        for mark in marks:
            stretch = "-%d-" % rates[id(below)]
            figure = "%d:" % mark.date
            fill = column(mark) - len(text) - len(stretch) - len(figure)
            assert fill >= 0, "columns too narrow"
            text += stretch + "-" * fill + figure
            below = mark
        if join is not None:
            stretch = "-%d" % rates[id(below)]
            fill = column(join) - len(text) - len(stretch) - 1
            assert fill >= 0, "columns too narrow"
            text += stretch + "-" * fill + "'"
        # The connections of the splits whose mark is above this row and
        # whose second line joins below it.
        for split in splits:
            c = column(split)
            if c > len(text) and first_row[id(split)] < r < join_row[id(split)]:
                text += " " * (c - len(text) - 1) + "|"
        lines.append(text)
    assert max(len(line) for line in lines) <= 255, "tree too wide for a command file"
    return "\r\n".join([settings, "A family with its dates, written by the tests"] + lines) + "\r\n"


def branch_rates(rng, root, rate, spread):
    """Every branch's rate: `rate`, or with a spread, drawn from a normal
    distribution of mean `rate` and standard deviation spread * rate, kept
    within 100 .. 999."""
    rates = {}
    for node in branches(root):
        value = rate if spread == 0 else rng.gauss(rate, spread * rate)
        rates[id(node)] = int(min(999, max(100, round(value))))
    return rates


def read_dates(path):
    """The branchings of a .DAT file: (date or None, [sides as sets of
    names], interval (low, high) or None)."""
    with open(path, encoding="utf-8", errors="replace", newline="") as f:
        lines = f.read().split("\r\n")
    header = next(k for k, line in enumerate(lines) if line.startswith("  Date"))
    intervals = "interval" in lines[header]
    result = []
    for line in lines[header + 1:]:
        if not line:
            continue
        date = line[:6].strip()
        rest = line[9:]
        interval = None
        if intervals:
            span = rest[:15]
            rest = rest[18:]
            if span.strip():
                low, high = span.split(" - ")
                interval = (int(low), int(high))
        sides = [frozenset(side.split(", ")) for side in rest.split(" | ")]
        result.append((None if date == "?" else int(date), sides, interval))
    return result


def matched(dated, truth):
    """(true date, dated date) for every dated branching whose sides are
    those of a true split."""
    pairs = []
    for date, sides, _ in dated:
        for true_date, true_sides in truth:
            if date is not None and set(sides) == set(true_sides):
                pairs.append((true_date, date))
    return pairs


def median(values):
    values = sorted(values)
    if not values:
        return math.nan
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2
