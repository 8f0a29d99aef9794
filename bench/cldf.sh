#!/bin/bash
# FENKCLDF at the largest study the suite takes: a dataset of 180 languages
# and 1000 meanings (with metadata, as published), about 225,000 forms (now
# and then a meaning without a form, now and then two), one cognate
# judgement a form, a few borrowings, quoted fields with commas. Times the
# conversion (target: under 1 s) and checks what it wrote.
#
#   bench/cldf.sh BUILD_DIR      (a release build: make bench)
set -eu
. "$(dirname "$0")/timing.sh"
bench_start "$@"
mkdir "$work/dataset" "$work/study"

terms=http://cldf.clld.org/v1.0/terms.rdf
column() { printf '{"name": "%s", "propertyUrl": "%s#%s"}' "$1" "$terms" "$2"; }
table() { printf '{"dc:conformsTo": "%s#%s", "url": "%s", "tableSchema": {"columns": [%s]}}' "$terms" "$1" "$2" "$3"; }
{
  printf '{"@context": "http://www.w3.org/ns/csvw", "dc:title": "Benchmark", "tables": [\n'
  table FormTable forms.csv "$(column ID id), $(column Language_ID languageReference), $(column Parameter_ID parameterReference), $(column Form form), $(column Segments segments), $(column Comment comment)"
  printf ',\n'
  table LanguageTable languages.csv "$(column ID id), $(column Name name), $(column Glottocode glottocode)"
  printf ',\n'
  table ParameterTable parameters.csv "$(column ID id), $(column Name name)"
  printf ',\n'
  table CognateTable cognates.csv "$(column ID id), $(column Form_ID formReference), $(column Cognateset_ID cognatesetReference)"
  printf ',\n'
  table BorrowingTable borrowings.csv "$(column ID id), $(column Target_Form_ID targetFormReference)"
  printf '\n]}\n'
} > "$work/dataset/cldf-metadata.json"

awk -v out="$work/dataset" 'BEGIN {
    srand(2024)
    languages = 180; meanings = 1000
    f = out "/forms.csv"; c = out "/cognates.csv"; b = out "/borrowings.csv"
    printf "ID,Name,Glottocode\n" > out "/languages.csv"
    for (i = 1; i <= languages; i++) printf "lang%d,Language number %d,abcd%04d\n", i, i, i > out "/languages.csv"
    printf "ID,Name\n" > out "/parameters.csv"
    for (k = 1; k <= meanings; k++) printf "%d_meaning,\"meaning %d, the %dth\"\n", k, k, k > out "/parameters.csv"
    printf "ID,Language_ID,Parameter_ID,Form,Segments,Comment\n" > f
    printf "ID,Form_ID,Cognateset_ID\n" > c
    printf "ID,Target_Form_ID\n" > b
    for (i = 1; i <= languages; i++) {
      for (k = 1; k <= meanings; k++) {
        r = rand()
        forms = r < 0.05 ? 0 : (r < 0.3 ? 2 : 1)
        for (n = 1; n <= forms; n++) {
          id = "lang" i "-" k "_meaning-" n
          word = ""
          for (s = 0; s < 3 + int(rand() * 5); s++) word = word substr("ptkmnslraeiou", 1 + int(rand() * 13), 1)
          segments = word; gsub(/./, "& ", segments); sub(/ $/, "", segments)
          printf "%s,lang%d,%d_meaning,%s,%s,\"a note, by the way\"\n", id, i, k, word, segments > f
          printf "%s-1,%s,%d-%d\n", id, id, k, 1 + int(rand() * 6) > c
          if (rand() < 0.01) printf "b%s,%s\n", id, id > b
        }
      }
    }
  }'


seconds_taken=$(run "$work/study" "$build/cldf/FENKCLDF" "$work/dataset" BENCH --loans unique)
grep -q '^  FENKLPP BENCH && FENKTREE BENCH.LPP$' "$work/study/run.out" || { cat "$work/study/run.out"; echo "FAIL: FENKCLDF did not finish"; exit 1; }
[ "$(tr -d '\r' < "$work/study/BENCH.LST" | wc -l)" -eq 180 ] || { echo "FAIL: BENCH.LST is not of 180 languages"; exit 1; }
[ "$(tr -d '\r' < "$work/study/BENCH.ITM" | wc -l)" -eq 1000 ] || { echo "FAIL: BENCH.ITM is not of 1000 items"; exit 1; }

printf 'cldf: 180 languages x 1000 meanings, %d forms (%d bytes of CSV) into %d vocabularies and %d files of marks\n' \
  "$(($(wc -l < "$work/dataset/forms.csv") - 1))" "$(cat "$work/dataset"/*.csv | wc -c)" \
  "$(ls "$work/study"/*.VOC | wc -l)" "$(ls "$work/study"/BENCH.S* | wc -l)"
printf '  conversion:  %s s  (%s)\n' "$seconds_taken" "$(verdict "$seconds_taken" 1.0)"
