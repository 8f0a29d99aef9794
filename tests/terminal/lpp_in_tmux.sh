#!/bin/bash
# FENKLPP on a real terminal: runs it in tmux, answers its questions with
# send-keys, reads the screen with capture-pane, checks the files it wrote.
#
#   lpp_in_tmux.sh FENKLPP LPP_WITH_MEMORY
#
# 1. A study with an absent vocabulary, one of the wrong count and a short
#    one: the two reports wait for a key, keys other than y and n are passed
#    over at the question, y goes on; the closing lines, the similarities
#    (worked out by hand) and the error file.
# 2. A larger study while it runs, in several blocks (a memory figure with
#    room for four vocabularies) on four threads: the progress screen with
#    its bar, the percentage and the pair line; then the whole study at once
#    on every core writes the same file.
# Exit 77 (skipped) when tmux is missing.
set -u
fenklpp=$1; with_memory=$2
. "$(dirname "$0")/tmux_helpers.sh"
tmux_test lpp

start() {  # session, folder, command...
  local session=$1 folder=$2; shift 2
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$folder'; $*; echo EXIT:\$?; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\n' ' '; echo; sleep 600"
}
crlf() { printf '%s\r\n' "$@"; }

# --- 1. Reports, the question, the closing lines.
mkdir "$work/small"
cd "$work/small"
crlf Alpha 20 x x x x x x x x x x y y y y y y y y y y > ALPHA.VOC
crlf Beta 20 p p p p p p p p p p q q q q q q q q q q > BETA.VOC
crlf Gamma 20 m m m m m n n n n n m m m m m n n n n n > GAMMA.VOC
crlf Delta 20 "ab (note)" "ab (note)" "ab (note)" "ab (note)" "ab (note)" "ab (note)" "ab (note)" \
  "ab (note)" "ab (note)" "ab (note)" "c d" "c d" "c d" "c d" "c d" "c d" "c d" "c d" "c d" "c d" > DELTA.VOC
crlf Epsilon 150 > EPS.VOC
crlf Zeta 20 x x x x x x x x x x y y y y y y y y y > ZETA.VOC
crlf alpha ghost beta gamma eps delta zeta > STUDY.LST
start small "$work/small" "'$fenklpp' study"
wait_for small "GHOST not found   Press a key" && expect_line small 2 "Reading STUDY.LST..."
tmux -L "$socket" send-keys -t small Space
wait_for small "EPS skipped. Wrong number of items: 150   Press a key"
tmux -L "$socket" send-keys -t small Enter
wait_for small "2 errors encountered. Continue (y/n)?"
type_keys small x F1
screen small | grep -qF "Be patient" && problem "went on after a key other than y"
tmux -L "$socket" send-keys -t small y
given_back small 1  # the matrix is written, without the two left out
# What the progress screen left, under the closing lines.
lines=$(screen small)
echo "$lines" | grep -qx "Free memory: *[0-9]* *[0-9]*" || problem "no memory figures: $lines"
echo "$lines" | grep -qx "    100% $(printf 'O%.0s' $(seq 60))" || problem "the bar is not full"
for line in "Lexicophonological similarities are in file STUDY.LPP" "To view them issue the command:" \
            "  FENKED STUDY.LPP" "To classify the languages and reconstruct their tree:" "  FENKTREE STUDY.LPP" \
            "Errors encountered reading STUDY.LST: 2" "Errors or warnings reading .VOC files: 1" \
            "They have been saved in file STUDY.ERR"; do
  echo "$lines" | grep -qxF -- "$line" || problem "no closing line '$line'"
done
printf '5 lists\r\nLexicophonological percentages\r\nAlpha\r\n2 Beta\r\n 100\r\n3 Gamma\r\n   0   0\r\n4 Delta\r\n 100 100   0\r\n5 Zeta\r\n  65  65   5  65\r\n' |
  cmp -s - STUDY.LPP || { problem "STUDY.LPP differs:"; od -c STUDY.LPP | head; }
printf 'GHOST not found\r\nEPS skipped. Wrong number of items: 150\r\nZETA.VOC is short: 19 items.\r\n' |
  cmp -s - STUDY.ERR || { problem "STUDY.ERR differs:"; od -c STUDY.ERR | head; }

# --- 2. The progress screen while it runs; several blocks.
mkdir "$work/mid" "$work/whole"
cd "$work/mid"
awk 'BEGIN { srand(5)
  for (i = 1; i <= 60; i++) {
    f = sprintf("L%02d.VOC", i); printf "Language %d\r\n1000\r\n", i > f
    for (k = 1; k <= 1000; k++) { w = ""; for (c = 0; c < 5; c++) w = w sprintf("%c", 97 + int(rand() * 20)); printf "%s\r\n", w > f }
    close(f); printf "l%02d\r\n", i > "MID.LST"
  } }'
cp ./* "$work/whole/"
# The memory figure: the names as stored (each text and a byte), the matrix
# and the need of the memory check, the two largest text sizes (file size
# less name line and items) with 256 bytes each and 4096 more.
names=0; sizes=()
for f in L*.VOC; do
  name=$(head -1 "$f" | tr -d '\r')
  names=$(( names + ${#f} + 1 + ${#name} + 1 ))
  sizes+=($(( $(wc -c < "$f") - ${#name} - 1000 )))
done
read -r largest second < <(printf '%s\n' "${sizes[@]}" | sort -rn | head -2 | tr '\n' ' ')
need=$(( largest + 256 + second + 256 + 4096 ))
# Room for four vocabularies at a time: the need and two more, and the
# tables of the three threads beyond the first (64,416 bytes each). With
# room for every vocabulary the pairs would be compared while the study is
# loaded and shown only in the last moments of the run; in blocks they are
# shown all through it.
figure=$(( names + 64800 + need + 2 * (largest + 256) + 3 * 64416 ))
# The run starts stopped; a watcher of its output stops it again at its first
# pair line, so that the screen of a run under way is read however soon the
# run would end.
start mid "$work/mid" "sh -c 'kill -STOP \$\$; exec \"\$0\" \"\$@\"' '$with_memory' $figure --threads 4 mid"
find_program mid && within_30s in_state "$pid" T || problem "mid: the run did not start stopped"
tmux -L "$socket" pipe-pane -t mid "stdbuf -o0 tr '\\033' '\\n' | grep -qF ' vs Language' && kill -STOP $pid"
kill -CONT "$pid"
if wait_for mid "Be patient: this might take a while..." && wait_for mid " vs Language" &&
   { within_30s in_state "$pid" T || problem "mid: not stopped at its first pair line"; }; then
  lines=$(screen mid)
  echo "$lines" | sed -n 8p | grep -qE '^ +[0-9]+% O*-*$' || problem "bar row: $(echo "$lines" | sed -n 8p)"
  echo "$lines" | sed -n 10p | grep -qE '^         Language [0-9]+ vs Language [0-9]+$' || problem "pair line: $(echo "$lines" | sed -n 10p)"
  echo "$lines" | sed -n 2p | grep -qE '^Free memory: +[0-9]+ +[0-9]+$' || problem "memory line: $(echo "$lines" | sed -n 2p)"
fi
kill -CONT "$pid"
given_back mid 0
start whole "$work/whole" "'$fenklpp' mid"
given_back whole 0
cmp -s "$work/mid/MID.LPP" "$work/whole/MID.LPP" || problem "several blocks give another MID.LPP"
[ ! -f "$work/mid/MID.ERR" ] || problem "a clean run left MID.ERR"

[ $fail -eq 0 ] && echo "ok: FENKLPP in tmux"
exit $fail
