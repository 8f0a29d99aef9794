# Helpers of the real-terminal tests (sourced, not run): reading a tmux pane
# of the server on "$socket" and noting what is wrong in "$fail".
fail=0
problem() { echo "FAIL: $*"; fail=1; }
screen() { tmux -L "$socket" capture-pane -p -t "$1"; }
# Waits until the pane shows the text (10 s at most).
wait_for() {
  for _ in $(seq 100); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  problem "$1 never showed: $2"
  echo "--- $1 shows:"; screen "$1"; echo "---"
  return 1
}
expect_line() {  # pane, line number, exact text
  local got
  got=$(screen "$1" | sed -n "$2p")
  [ "$got" = "$3" ] || problem "$1 line $2: '$got', expected '$3'"
}
