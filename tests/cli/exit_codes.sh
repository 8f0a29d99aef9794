#!/bin/bash
# The exit codes of the built programs, one table for the whole suite: 0 when
# a run did its job without errors, 1 when it stopped without doing it (the
# usage text, a refused or missing input, errors found in the input), the
# number of the I/O error report when the file system failed.
#
#   exit_codes.sh SOURCE_DIR PROGRAM...
#
# The PROGRAMs are the built FENKTREE, FENKPC, FENKMRG, FENKLPP, FENKED,
# FENKSIM, FENKCLDF, FENKBOOT, FENKNEX, FENKNET and merge_with_memory, each known by its file name. Each
# row runs one program in a fresh folder that holds the files of an input
# folder (a golden case's in/, or a folder beside this script), or nothing
# ("-"). FENKED needs a terminal: its rows run under script(1), which gives
# it one, with the keys on standard input.
set -u
export LC_ALL=C
source_dir=$(cd "$1" && pwd); shift
declare -A built
for program in "$@"; do built[$(basename "$program")]=$(cd "$(dirname "$program")" && pwd)/$(basename "$program"); done
tests=$source_dir/tests
command -v script >/dev/null 2>&1 || { echo "script missing: skipped"; exit 77; }
fail=0
rows=0

# run CODE PROGRAM CASE ARGUMENT...: PROGRAM must end with CODE.
run() {
  local expected=$1 program=$2 case=$3; shift 3
  local work; work=$(mktemp -d)
  [ "$case" != - ] && cp -R "$tests/$case/." "$work/"
  local code
  ( cd "$work" && "${built[$program]}" "$@" < /dev/null > "$work.out" 2>&1 )
  code=$?
  report "$expected" "$code" "$program $*" "$work.out"
  rm -rf "$work" "$work.out"
}

# on_terminal CODE KEYS CASE ARGUMENT...: FENKED on a terminal, typing KEYS.
on_terminal() {
  local expected=$1 keys=$2 case=$3; shift 3
  local work; work=$(mktemp -d)
  [ "$case" != - ] && cp -R "$tests/$case/." "$work/"
  local words=""
  for word in "$@"; do words+=" '$word'"; done
  ( cd "$work" && printf "$keys" | TERM=xterm timeout 60 \
      script -qec "'${built[FENKED]}'$words; echo EXIT:\$?" /dev/null > "$work.out" 2>&1 )
  local code
  code=$(tr -d '\r' < "$work.out" | grep -ao 'EXIT:[0-9]*' | tail -1 | cut -d: -f2)
  report "$expected" "${code:-none}" "FENKED$words" "$work.out"
  rm -rf "$work" "$work.out"
}

report() {  # expected, actual, what ran, its output
  rows=$((rows + 1))
  if [ "$2" != "$1" ]; then
    echo "FAIL: $3: exit code $2, expected $1"; head -c 600 "$4" | tr -d '\r' | sed 's/^/    /'
    fail=1
  fi
}

#   code program            input (in tests/)                  arguments
run 0    FENKTREE           golden/tree/six_languages/in       data
run 1    FENKTREE           -                                                       # usage
run 1    FENKTREE           -                                  data more
run 1    FENKTREE           -                                  data.txt             # extension
run 1    FENKTREE           -                                  nosuch               # not found
run 1    FENKTREE           cli/one_language                   data                 # too few languages
run 106  FENKTREE           golden/tree/not_numeric/in         data.pc
run 0    FENKNET            golden/tree/six_languages/in       data
run 1    FENKNET            -                                                       # usage
run 1    FENKNET            -                                  data.txt             # extension
run 1    FENKNET            -                                  nosuch               # not found
run 1    FENKNET            cli/one_language                   data                 # too few languages
run 106  FENKNET            cli/four_not_numeric               data.pc
run 0    FENKPC             golden/pc/plain/in                 data
run 1    FENKPC             -
run 1    FENKPC             -                                  data.txt
run 1    FENKPC             -                                  nosuch
run 1    FENKPC             golden/pc/names_missing/in         data
run 1    FENKPC             golden/pc/header_errors/in         data.s00
run 1    FENKPC             golden/pc/item_errors/in           study/data.c00
run 0    FENKMRG            golden/merge/small_study/in        mydata
run 1    FENKMRG            -
run 1    FENKMRG            -                                  mydata.txt
run 1    FENKMRG            -                                  nosuch
run 1    FENKMRG            golden/merge/nothing_to_merge/in   mydata
run 1    merge_with_memory  golden/merge/out_of_memory/in      4093 study/mydata    # too little memory
run 106  FENKMRG            golden/merge/bad_count/in          mydata
run 1    FENKLPP            -
run 1    FENKLPP            -                                  mydata.txt
run 1    FENKLPP            -                                  nosuch
run 1    FENKLPP            golden/lpp/too_few_in_a_folder/in  study/two
run 0    FENKLPP            golden/lpp/without_a_terminal/in   data                 # no terminal: as --batch
run 106  FENKLPP            golden/lpp/bad_count/in            data
run 1    FENKLPP            -                                  --threads 0 data     # a bad option
run 0    FENKLPP            golden/lpp/without_a_terminal/in   --batch data         # without the screen
run 1    FENKLPP            golden/lpp/batch/in                --batch data         # errors, answered y
run 1    FENKLPP            golden/lpp/batch/in                --batch --stop-on-errors data
run 1    FENKLPP            golden/lpp/too_few_in_a_folder/in  --batch study/two
run 106  FENKLPP            golden/lpp/bad_count/in            --batch data
run 0    FENKSIM            golden/sim/example/in              mydata
run 1    FENKSIM            -
run 1    FENKSIM            -                                  mydata.dat
run 1    FENKSIM            -                                  nosuch
run 1    FENKSIM            golden/sim/errors/in               bad.sim
run 0    FENKCLDF           golden/cldf/published/in           germanic germanic
run 1    FENKCLDF           -
run 1    FENKCLDF           golden/cldf/published/in           germanic germanic --loans maybe
run 1    FENKCLDF           golden/cldf/published/in           germanic germanic --languages nosuch.txt
run 1    FENKCLDF           golden/cldf/bad_input/in           data study           # a quote never closed
run 1    FENKED             golden/tree/six_languages/in       data                 # no terminal
run 0    FENKBOOT           golden/boot/six_languages/in       data.s00 20 SEED=1
run 0    FENKBOOT           golden/boot/six_languages/in       data.s00 20 SEED=1 --network
run 1    FENKBOOT           -
run 1    FENKBOOT           -                                  data.txt
run 1    FENKBOOT           -                                  nosuch.s00
run 1    FENKBOOT           golden/boot/six_languages/in       data.s00 5           # too few replicates
run 1    FENKBOOT           golden/pc/header_errors/in         data.s00
run 1    FENKBOOT           golden/pc/item_errors/in           study/data.c00
run 0    FENKNEX            golden/nex/six_languages/in        data
run 0    FENKNEX            golden/tree/six_languages/in       data.pc
run 1    FENKNEX            -
run 1    FENKNEX            -                                  data                 # nothing found
run 1    FENKNEX            -                                  data.txt
run 1    FENKNEX            golden/pc/item_errors/in           study/data
#           code keys     input (in tests/)                  arguments
on_terminal 0    '\033x' golden/tree/six_languages/in       data                 # viewed, left with Alt-X
on_terminal 1    ''       -                                                       # usage
on_terminal 1    ''       -                                  data.xyz
on_terminal 1    ''       -                                  nosuch.tpc           # a view-only file missing
on_terminal 1    ''       cli/one_language                   data                 # too few languages

[ $fail -eq 0 ] && echo "ok: $rows exit codes"
exit $fail
