#!/usr/bin/python3
"""How right FENKTREE's dates are, on families simulated by FENKSIM.

For each of 200 families (6 to 14 languages, the root 2000 to 6000 years
ago, every split between 0.35 and 0.85 of its parent's date, 200 items,
retention 810): FENKTREE dates the tree with the rate known (--date 810), with
one calibration, the oldest split at its true date ("oldest split"), and
with one calibration, the oldest of the true splits that the tree holds
("oldest held"). The error of a dated branching is |date - true date| /
true date, over the branchings whose sides are those of a true split (the
calibrated split itself left out). Then the same with a rate that varies by branch: every branch's rate
drawn from a normal distribution around 810 with a standard deviation of
0.1 and 0.2 of it. Prints the median error and the median signed error of
each, and the share of the true splits that the tree holds.

    bench/dating.py BUILD_DIR [FAMILIES] [ITEMS]
"""
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "chain"))
import sim_family  # noqa: E402

build = os.path.abspath(sys.argv[1])
families = int(sys.argv[2]) if len(sys.argv) > 2 else 200
items = int(sys.argv[3]) if len(sys.argv) > 3 else 200
fenksim = os.path.join(build, "sim", "FENKSIM")
fenktree = os.path.join(build, "tree", "FENKTREE")
RATE = 810


def run(work, *words):
    result = subprocess.run(list(words), cwd=work, capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        raise RuntimeError(result.stdout)
    return result.stdout


def errors_of(work, truth, skip=None):
    dated = sim_family.read_dates(os.path.join(work, "FAM$.DAT"))
    pairs = [(t, d) for t, d in sim_family.matched(dated, truth) if t != skip]
    return [(d - t) / t for t, d in pairs]


def first_languages(sides):
    return sorted(sides[0])[0], sorted(sides[1])[0]


METHODS = ("rate known", "oldest split", "oldest held")
results = {}
with tempfile.TemporaryDirectory() as work:
    for spread in (0, 0.1, 0.2):
        for how in METHODS:
            results[(spread, how)] = ([], [0, 0])
        for family in range(families):
            rng = random.Random(1000 * family + int(spread * 10))
            tree = sim_family.random_tree(rng, rng.randint(6, 14), rng.randint(2000, 6000))
            truth = sim_family.true_splits(tree)
            rates = sim_family.branch_rates(rng, tree, RATE, spread)
            settings = "ITEMS=%d RETENTION=%d SEED=%d" % (items, RATE, family + 1)
            with open(os.path.join(work, "FAM.SIM"), "w", newline="") as f:
                f.write(sim_family.sim_commands(tree, settings, rates))
            out = run(work, fenksim, "FAM")
            if "No errors encountered" not in out:
                raise RuntimeError(out)
            run(work, fenktree, "FAM$", "--date", str(RATE))
            held = sim_family.matched(sim_family.read_dates(os.path.join(work, "FAM$.DAT")), truth)
            oldest = max(truth, key=lambda split: split[0])
            calibrations = {"rate known": (["--date", str(RATE)], None),
                            "oldest split": (["--calibrate", "%s,%s=%d" % (*first_languages(oldest[1]), oldest[0])],
                                             oldest[0])}
            if held:
                date = max(t for t, _ in held)
                sides = next(s for t, s in truth if t == date)
                calibrations["oldest held"] = (["--calibrate", "%s,%s=%d" % (*first_languages(sides), date)], date)
            for how, (words, skip) in calibrations.items():
                try:
                    run(work, fenktree, "FAM$", *words)
                except RuntimeError as refusal:
                    # Calibrations that give no rate from 1 to 999 (a split whose
                    # languages share every word): the family counts as missed.
                    if "--calibrate: " not in str(refusal):
                        raise
                    results[(spread, how)][1][1] += len(truth) - 1
                    continue
                errors, counts = results[(spread, how)]
                found = errors_of(work, truth, skip)
                errors.extend(found)
                counts[0] += len(found)
                counts[1] += len(truth) - (1 if skip else 0)

print("%d families of 6 to 14 languages, %d items, retention %d per 1000 years" % (families, items, RATE))
print("%-24s %-16s %14s %14s %10s" % ("rates by branch", "dated with", "median error", "median signed", "splits held"))
for (spread, how), (errors, (held, splits)) in results.items():
    print("%-24s %-16s %13.1f%% %13.1f%% %10.0f%%" % (
        "one rate" if spread == 0 else "spread %.1f of the rate" % spread, how,
        100 * sim_family.median([abs(e) for e in errors]), 100 * sim_family.median(errors),
        100 * held / splits))
