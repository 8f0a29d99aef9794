#!/usr/bin/python3
"""The dates of FENKTREE's branchings against the history FENKSIM simulated.

A family of nine languages and 2000 items with one rate on every branch:
every dated branching whose sides are those of a true split is within 10 %
of its true date or 50 years, whichever is more; one calibration with a
true split's date gives back the simulated rate within 5 %; the dates at
two rates differ by the ratio of the rates' logarithms; the tree in years
(.DNW) is read by dendropy with every branching at its date; the refusals.
Then FENKBOOT with the same option: FENKTREE shows the 95 % interval of
every date, and only for the option of FENKBOOT's run.

    dating.py FENKSIM FENKPC FENKTREE FENKBOOT
"""
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sim_family  # noqa: E402

try:
    import dendropy
except ImportError:
    print("FAIL: dendropy is not installed for /usr/bin/python3 (scripts/setup.sh test installs python3-dendropy)")
    sys.exit(1)

fenksim, fenkpc, fenktree, fenkboot = (os.path.abspath(program) for program in sys.argv[1:5])
RATE = 810
failures = 0


def check(condition, text):
    global failures
    print(("ok: " if condition else "FAIL: ") + text)
    if not condition:
        failures += 1


def run(work, *words):
    return subprocess.run(list(words), cwd=work, capture_output=True, text=True, errors="replace")


def simulate(work, items, log, seed):
    rng = random.Random(seed)
    tree = sim_family.random_tree(rng, 9, 4000)
    rates = sim_family.branch_rates(rng, tree, RATE, 0)
    with open(os.path.join(work, "FAM.SIM"), "w", newline="") as f:
        f.write(sim_family.sim_commands(tree, "ITEMS=%d LOG=%s SEED=%d" % (items, log, seed), rates))
    result = run(work, fenksim, "FAM")
    assert "No errors encountered" in result.stdout, result.stdout
    return tree


def dates(work):
    return sim_family.read_dates(os.path.join(work, "FAM$.DAT"))


with tempfile.TemporaryDirectory() as work:
    tree = simulate(work, 2000, "SHORT", 5)
    truth = sim_family.true_splits(tree)
    result = run(work, fenktree, "FAM$", "--date", str(RATE))
    check(result.returncode == 0 and "The dates of the branchings are in file FAM$.DAT" in result.stdout,
          "FENKTREE --date %d runs and names FAM$.DAT" % RATE)
    at_rate = dates(work)
    pairs = sim_family.matched(at_rate, truth)
    check(len(pairs) >= len(truth) / 2, "%d of the %d true splits are branchings of the tree" % (len(pairs), len(truth)))
    for true_date, date in pairs:
        check(abs(date - true_date) <= max(0.1 * true_date, 50),
              "split of %d years dated %d" % (true_date, date))

    # The tree in years: every branching where the dates put it.
    years = dendropy.Tree.get(path=os.path.join(work, "FAM$.DNW"), schema="newick", rooting="force-rooted")
    years.calc_node_ages(is_force_max_age=True)
    ages = {frozenset(leaf.taxon.label for leaf in node.leaf_iter()): node.age
            for node in years.internal_nodes()}
    for date, sides, _ in at_rate:
        below = frozenset().union(*sides)
        check(abs(ages[below] - date) <= 0.51, "dendropy reads the branching of %s at %.2f, dated %d"
              % (",".join(sorted(below)), ages[below], date))

    # Dates at two rates: t = height / ln(1000 / rate).
    run(work, fenktree, "FAM$", "--date", "860")
    at_other = dates(work)
    ratio = math.log(1000 / RATE) / math.log(1000 / 860)
    for (date, sides, _), (other, other_sides, _) in zip(at_rate, at_other):
        check(sides == other_sides and abs(date * ratio - other) <= 1,
              "dated %d at %d, %d at 860 (ratio of the logarithms %.4f)" % (date, RATE, other, ratio))

    # One calibration with the date of the root gives back the rate.
    root_date, root_sides = max(truth, key=lambda split: split[0])
    a, b = sorted(root_sides[0])[0], sorted(root_sides[1])[0]
    result = run(work, fenktree, "FAM$", "--calibrate", "%s,%s=%d" % (a, b, root_date))
    fitted = re.search(r"Retention fitted to the calibrations: ([0-9.]+) per 1000 years", result.stdout)
    check(fitted is not None and abs(float(fitted.group(1)) - RATE) <= 0.05 * RATE,
          "calibrated on %s,%s=%d: rate %s, simulated %d" % (a, b, root_date, fitted and fitted.group(1), RATE))
    check(re.search(r"  %s, %s: given %d, fitted %d" % (a, b, root_date, root_date), result.stdout) is not None,
          "one calibration is fitted exactly, beside its given date")

    # Refusals: nothing written, exit code 1.
    before = {name: os.path.getmtime(os.path.join(work, name)) for name in os.listdir(work)}
    for words, message in [
            (["--date", "0"], "--date must be followed by a retention rate from 1 to 999"),
            (["--date", "1000"], "--date must be followed by a retention rate from 1 to 999"),
            (["--date", "81%"], "--date must be followed by a retention rate from 1 to 999"),
            (["--calibrate", "L1,Nowhere=1000"], "--calibrate: FAM$.PC has no language Nowhere."),
            (["--calibrate", "L2,L2=1000"], "--calibrate L2,L2=1000: a split needs two different languages."),
            (["--calibrate", "L1,L2"], "--calibrate must be followed by \"A,B=YEARS\""),
            (["--date", "810", "--calibrate", "L1,L2=100"], "--date and --calibrate cannot be given together")]:
        result = run(work, fenktree, "FAM$", *words)
        check(result.returncode == 1 and message in result.stdout, "%s refused: %s" % (" ".join(words), message))
    after = {name: os.path.getmtime(os.path.join(work, name)) for name in os.listdir(work)}
    check(before == after, "the refusals wrote nothing")

with tempfile.TemporaryDirectory() as work:
    # The support run: FENKSIM's item lists, FENKPC's percentages.
    tree = simulate(work, 400, "ITEMS", 9)
    run(work, fenkpc, "FAM$.S00")
    result = run(work, fenkboot, "FAM$.S00", "100", "SEED=3", "--date", str(RATE), "--threads", "4")
    check(result.returncode == 0 and "FAM$.BDT" in result.stdout and "  FENKTREE FAM$ --date 810" in result.stdout,
          "FENKBOOT --date writes FAM$.BDT and names the FENKTREE command")
    run(work, fenktree, "FAM$", "--date", str(RATE))
    dated = dates(work)
    check(all(interval is not None for _, _, interval in dated), "every branching has its interval")
    for date, sides, interval in dated:
        if interval is not None:
            check(interval[0] <= date <= interval[1] and interval[0] < interval[1],
                  "%d within its interval %d - %d" % (date, *interval))
    for words, message in [
            (["--date", "0"], "--date must be followed by a retention rate from 1 to 999"),
            (["--calibrate", "L1,Nowhere=300"], "--calibrate: FAM$.S00 has no language Nowhere.")]:
        result = run(work, fenkboot, "FAM$.S00", "10", *words)
        check(result.returncode == 1 and message in result.stdout, "FENKBOOT %s refused: %s" % (" ".join(words), message))
    result = run(work, fenktree, "FAM$", "--date", "860")
    check("FAM$.BDT holds the dates of FENKBOOT for --date 810, not for --date 860: no intervals." in result.stdout
          and all(interval is None for _, _, interval in dates(work)),
          "no intervals for another option")
    # Other percentages of the same languages: the file is of other data.
    simulate(work, 400, "ITEMS", 10)
    result = run(work, fenktree, "FAM$", "--date", str(RATE))
    check("FAM$.BDT was written for other percentages than FAM$.PC: no intervals." in result.stdout
          and all(interval is None for _, _, interval in dates(work)),
          "no intervals from the support run of other percentages")

sys.exit(1 if failures else 0)
