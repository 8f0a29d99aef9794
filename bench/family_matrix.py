"""A matrix of cognate percentages of a family grown as a tree, in the
suite's triangular form, on standard output:

    python3 bench/family_matrix.py LANGUAGES [SEED] > BIG.PC

Each clade splits into two, neither under a third of it, at a lower height
(0.45 to 0.75 of its parent's); two languages share 100 e^(-2 height/1000)
percent of their words at the height of their split, with noise of -2 to +2,
as bench/tree.sh's matrix of 181 languages.
"""
import math
import random
import sys

n = int(sys.argv[1]); seed = int(sys.argv[2]) if len(sys.argv) > 2 else n
random.seed(seed)
# A family tree: each clade splits in two at a lower height; the percentage
# of a pair is that of the height of their split, with noise.
# Every split: the languages [first, middle) against [middle, last), and
# their percentage.
intervals = []
def grow(first, last, height):
    stack = [(first, last, height)]
    while stack:
        first, last, height = stack.pop()
        size = last - first
        if size < 2: continue
        least = max(1, size // 3)
        middle = first + least + int(random.random() * (size - 2 * least + 1))
        p = int(100 * math.exp(-2 * height / 1000) + 0.5)
        intervals.append((first, middle, last, p))
        shrink = 0.45 + random.random() * 0.3
        stack.append((first, middle, height * shrink))
        stack.append((middle, last, height * shrink))
grow(0, n, 900)
out = sys.stdout
w = out.write
w("%d lists\r\n%% (cognates per hundred)\r\nLANGUAGE1\r\n" % n)
# Row i holds, for j < i, the percentage of the split with j on its first
# side and i on its second: the splits that are open at row i paint their
# first sides, which never overlap.
by_row_start = {}
for (f, m, l, p) in intervals:
    by_row_start.setdefault(m, []).append((f, m, l, p))
active = []
rnd = random.random
for i in range(1, n):
    active = [a for a in active if a[2] > i]
    active += by_row_start.get(i, [])
    row = [0] * i
    for (f, m, l, p) in active:
        row[f:m] = [p] * (m - f)
    w("%d LANGUAGE%d\r\n" % (i + 1, i + 1))
    vals = []
    for j in range(i):
        v = row[j] + int(rnd() * 5) - 2
        if v < 0: v = 0
        if v > 100: v = 100
        vals.append("%4d" % v)
    for s in range(0, i, 20):
        w("".join(vals[s:s+20]) + "\r\n")
