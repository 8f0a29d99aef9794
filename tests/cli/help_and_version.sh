#!/bin/bash
# --help, -h and --version of every built program, without a terminal: the
# usage text (as the program's usage golden shows it) or one line with the
# program's name and the suite's version, exit code 0, nothing on standard
# error, no file written. Words that only look like them keep their meaning.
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

declare -A folder=([FENKTREE]=tree [FENKPC]=pc [FENKMRG]=merge [FENKLPP]=lpp [FENKED]=editor
                   [FENKSIM]=sim [FENKCLDF]=cldf [FENKBOOT]=boot [FENKNET]=net)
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
    [ "$out" = "$usage" ] || { problem "$name $words: not the usage text:"; echo "$out" | head -5; }
    [ -z "$err" ] || problem "$name $words: $err"
  done

  # A word that only looks like an option is a file name, as before.
  run "$program" -H
  [ "$code" = 1 ] || problem "$name -H: exit code $code, expected 1"
  [ "$out" != "$usage" ] || problem "$name -H printed the usage text"
done

[ $fail -eq 0 ] && echo "ok: --help, -h and --version of $# programs"
exit $fail
