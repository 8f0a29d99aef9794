#!/usr/bin/env python3
"""The cognate percentages of a CLDF Wordlist counted straight from its CSV
files, by the rule the study's marks follow, and compared pair by pair with
a matrix the suite computed.

    cldf_oracle.py DATASET_DIR LANGUAGE_IDS MATRIX.PC

LANGUAGE_IDS are the IDs of the study's languages in its order, separated by
commas; the items are every meaning of parameters.csv in its order. The rule:
a language's form for a meaning is its first row in forms.csv with a word
(one character beyond blanks and asterisks); that form's cognate set is the
first set cognates.csv gives it; two languages are compared on an item when
both have a form, and cognate when both forms are in the same set. The
percentage is 100 cognate / compared, rounded half up (0 when never
compared). Exit 0 when every pair agrees.
"""
import csv
import sys


def rows(path):
    with open(path, encoding="utf-8-sig", newline="") as table:
        return list(csv.DictReader(table))


def main(folder, ids, matrix):
    languages = ids.split(",")
    meanings = [row["ID"] for row in rows(f"{folder}/parameters.csv")]
    first_set = {}
    for row in rows(f"{folder}/cognates.csv"):
        if row["Cognateset_ID"]:
            first_set.setdefault(row["Form_ID"], row["Cognateset_ID"])
    form_of = {}
    for row in rows(f"{folder}/forms.csv"):
        if row["Form"].strip(" *\r\n\t"):
            form_of.setdefault((row["Language_ID"], row["Parameter_ID"]), row["ID"])

    def mark(language, meaning):
        form = form_of.get((language, meaning))
        if form is None:
            return None
        return first_set.get(form, "")  # "" : a form in no set, cognate with none

    marks = {l: [mark(l, m) for m in meanings] for l in languages}

    with open(matrix, encoding="latin-1", newline="") as text:
        tokens = text.read().replace("\r\n", "\n").split("\n")
    count = int(tokens[0].split()[0])
    if count != len(languages):
        print(f"{matrix} holds {count} languages, the study {len(languages)}")
        return 1
    values = []
    for line in tokens[3:]:  # after the count, the kind line and the first name
        if line and not line.startswith(" "):
            continue  # a row header: number and name
        values.extend(int(v) for v in line.split())
    wrong = 0
    k = 0
    for i in range(1, count):
        for j in range(i):
            a, b = marks[languages[i]], marks[languages[j]]
            compared = sum(1 for x, y in zip(a, b) if x is not None and y is not None)
            cognate = sum(1 for x, y in zip(a, b) if x is not None and y is not None and x and x == y)
            expected = 0 if compared == 0 else (200 * cognate + compared) // (2 * compared)
            if values[k] != expected:
                wrong += 1
                print(f"{languages[i]}-{languages[j]}: {values[k]} in {matrix}, {expected} counted "
                      f"({cognate} of {compared})")
            k += 1
    if k != len(values):
        print(f"{matrix} holds {len(values)} values, {k} expected")
        return 1
    print(f"{k} pairs counted, {k - wrong} agree")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
