#!/bin/bash
# --help, -h and --version of every built program, without a terminal: the
# usage text (as the program's usage golden shows it) followed by lines that
# name every option and every file the program reads and writes, or one line
# with the program's name and the suite's version; exit code 0, nothing on
# standard error, no file written. Words that only look like them keep their
# meaning.
#
#   help_and_version.sh SOURCE_DIR VERSION PROGRAM...
#
# VERSION is the project's version from the build; each PROGRAM is a built
# program, known by its file name.
set -u
export LC_ALL=C
source_dir=$(cd "$1" && pwd); version=$2; shift 2
golden=$source_dir/tests/golden
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# run PROGRAM ARGUMENT...: its output in $out, its errors in $err, its exit
# code in $code, in a fresh folder that must stay empty.
run() {
  local program=$1; shift
  local work; work=$(mktemp -d)
  ( cd "$work" && "$program" "$@" < /dev/null > "$work.out" 2> "$work.err" )
  code=$?
  out=$(cat "$work.out"; echo .); out=${out%.}
  err=$(cat "$work.err")
  [ -z "$(ls -A "$work")" ] || problem "$(basename "$program") $*: wrote $(ls -A "$work")"
  rm -rf "$work" "$work.out" "$work.err"
}

# What the help of each program names, in its usage text or after it: its options and
# the files it reads and writes.
declare -A names=(
  [FENKTREE]='--outgroup --date --calibrate MYDATA.LPP MYDATA.PC MYDATA.TRE MYDATA.TPC MYDATA.TLP MYDATA.DPC MYDATA.DLP MYDATA.NWK MYDATA.SVG MYDATA.NJN MYDATA.A$$ MYDATA.L$$ MYDATA.DAT MYDATA.DNW MYDATA.BDT'
  [FENKPC]='MYDATA.000 MYDATA.NAM MYDATA.S00 MYDATA.C00 MYDATA.G00 MYDATA.PC MYDATA.ERR'
  [FENKMRG]='MYDATA.LST .VOC MYDATA.NAM MYDATA.000'
  [FENKLPP]='--threads --batch --stop-on-errors MYDATA.LST .VOC MYDATA.LPP MYDATA.ERR'
  [FENKED]='US MYDATA.TPC .DPC .LPP .TLP .DLP MYDATA.PC FENKED.CFG MYDATA.PPC'
  [FENKSIM]='MYDATA.SIM MYDATA.LOG MYDATA$.PC MYDATA$.S00 MYDATA$.LST .VOC MYDATA.ERR'
  [FENKCLDF]='--languages --meanings --exclude --min-coverage --forms --loans --unjudged .LST .VOC .S00 .ITM'
  [FENKBOOT]='SEED=n --threads --outgroup --date --calibrate --part --combine --network MYDATA.000 MYDATA.NAM MYDATA.S00 MYDATA.C00 MYDATA.G00 MYDATA.BTR MYDATA.BNW MYDATA.BNJ MYDATA.ERR MYDATA.BDT MYDATA.B01 MYDATA_B.NEX MYDATA_B.SVG'
  [FENKNET]='MYDATA.PC MYDATA.LPP MYDATA_.NEX MYDATA_.SVG'
  [FENKNEX]='--lpp MYDATA.PC MYDATA.LPP MYDATA.000 MYDATA.NAM MYDATA.S00 MYDATA.C00 MYDATA.G00 MYDATA.NWK MYDATA.NJN MYDATA.BNW MYDATA.BNJ MYDATA.NEX MYDATA.PHY MYDATA.BIN MYDATA.TAX MYDATA.CSV')

declare -A folder=([FENKTREE]=tree [FENKPC]=pc [FENKMRG]=merge [FENKLPP]=lpp [FENKED]=editor
                   [FENKSIM]=sim [FENKCLDF]=cldf [FENKBOOT]=boot [FENKNEX]=nex [FENKNET]=net)
for program in "$@"; do
  name=$(basename "$program")
  usage=$(cat "$golden/${folder[$name]}/usage/expected/stdout"; echo .); usage=${usage%.}
  # FENKTREE and FENKNET start every run with two empty lines and FENKLPP
  # with one; the usage text follows them.
  [ "$name" = FENKTREE ] && usage=${usage#$'\n\n'}
  [ "$name" = FENKNET ] && usage=${usage#$'\n\n'}
  [ "$name" = FENKLPP ] && usage=${usage#$'\n'}

  run "$program" --version
  [ "$code" = 0 ] || problem "$name --version: exit code $code"
  [ "$out" = "$name (lexicostatistics suite) $version"$'\n' ] || problem "$name --version printed '$out'"
  [ -z "$err" ] || problem "$name --version: $err"

  for words in "--help" "-h" "data --help" "-h --version"; do
    # shellcheck disable=SC2086  # the words are meant to be split
    run "$program" $words
    [ "$code" = 0 ] || problem "$name $words: exit code $code"
    [ "${out:0:${#usage}}" = "$usage" ] || { problem "$name $words: not the usage text first:"; echo "$out" | head -5; }
    for word in ${names[$name]}; do
      grep -qwF -- "$word" <<< "$out" || problem "$name $words: the help does not name $word"
    done
    [ -z "$err" ] || problem "$name $words: $err"
  done

  # A word that only looks like an option is a file name, as before.
  run "$program" -H
  [ "$code" = 1 ] || problem "$name -H: exit code $code, expected 1"
  [ "${out:0:${#usage}}" != "$usage" ] || problem "$name -H printed the usage text"
done

[ $fail -eq 0 ] && echo "ok: --help, -h and --version of $# programs"
exit $fail
