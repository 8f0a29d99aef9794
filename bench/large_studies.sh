#!/bin/bash
# The programs that read and count a study, at the sizes of the largest
# published ones (10,000 word lists of ASJP's 40 meanings, 1,000 of 200):
#   FENKCLDF  a dataset of 10,000 languages x 40 meanings   (target 5 s)
#   FENKPC    a series of 10,000 lists of 200 items           (target 10 s)
#   FENKLPP   10,000 vocabularies of 40 items, every pair    (target 60 s, all cores)
#   FENKBOOT  1,000 lists x 200 items x 1,000 replicates      (target 60 s, all cores)
#
#   bench/large_studies.sh BUILD_DIR      (a release build of everything: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/cldf" "$work/pc" "$work/boot"

# The dataset: language L<i>, meaning M<k>, a form for nine meanings in ten,
# of one of four cognate sets; words of four to seven letters of ten.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(2027)
languages, meanings = 10000, 40
with open(f"{work}/cldf/languages.csv", "w") as f:
    f.write("ID,Name,Glottocode\n")
    for i in range(1, languages + 1):
        f.write(f"L{i},Language {i},\n")
with open(f"{work}/cldf/parameters.csv", "w") as f:
    f.write("ID,Name\n")
    for k in range(1, meanings + 1):
        f.write(f"M{k},meaning {k}\n")
forms = ["ID,Language_ID,Parameter_ID,Form,Cognateset_ID\n"]
for i in range(1, languages + 1):
    for k in range(1, meanings + 1):
        if random.random() < 0.1:
            continue
        word = "".join(random.choice("ptkmnsaeiou") for _ in range(random.randint(4, 7)))
        forms.append(f"{i}-{k},L{i},M{k},{word},M{k}-{random.randint(1, 4)}\n")
with open(f"{work}/cldf/forms.csv", "w") as f:
    f.writelines(forms)

def series(path, lists, items):
    with open(path, "w", newline="") as s:
        s.write(f"strings\r\n{lists}\r\n")
        for i in range(1, lists + 1):
            s.write(f"Language {i}\r\n")
        for k in range(1, items + 1):
            marks = ["*" if random.random() < 0.05 else f"k{random.randint(1, 6)}" for _ in range(lists)]
            s.write("item")
            for start in range(0, lists, 50):
                s.write(" " + " ".join(marks[start:start + 50]) + "\r\n")
series(f"{work}/pc/BENCH.S00", 10000, 200)
series(f"{work}/boot/BENCH.S00", 1000, 200)
PY

cldf=$(run "$work/cldf" "$build/cldf/FENKCLDF" . STUDY)
grep -q "^10000 languages and 40 meanings taken" "$work/cldf/run.out" || { cat "$work/cldf/run.out"; echo "FAIL: FENKCLDF"; exit 1; }
pc=$(run "$work/pc" "$build/pc/FENKPC" BENCH.S00)
grep -q '  Done\.$' "$work/pc/run.out" || { cat "$work/pc/run.out"; echo "FAIL: FENKPC"; exit 1; }
lpp=$(run "$work/cldf" "$build/lpp/FENKLPP" STUDY < /dev/null 2> "$work/lpp.err")
[ "$(head -1 "$work/cldf/STUDY.LPP" | tr -d '\r')" = "10000 lists" ] || { tail "$work/lpp.err"; echo "FAIL: FENKLPP"; exit 1; }
boot=$(run "$work/boot" timeout 600 "$build/boot/FENKBOOT" BENCH.S00 1000 SEED=1 || echo failed)

printf 'large studies, on %s cores:\n' "$(nproc)"
printf '  FENKCLDF 10,000 languages x 40 meanings:      %s s  (%s)\n' "$cldf" "$(verdict "$cldf" 5)"
printf '  FENKPC   10,000 lists x 200 items:            %s s  (%s)\n' "$pc" "$(verdict "$pc" 10)"
printf '  FENKLPP  10,000 vocabularies of 40 items:     %s s  (%s)\n' "$lpp" "$(verdict "$lpp" 60)"
printf '  FENKBOOT 1,000 lists x 200 items x 1,000:     %s s  (%s)\n' "$boot" "$(verdict "$boot" 60)"
