# Helpers for the tests that run a program in tmux (sourced, not run). The
# sourcing script sets $socket (its tmux server); problems are noted in $fail.
fail=0

problem() { echo "FAIL: $*"; fail=1; }
screen() { tmux -L "$socket" capture-pane -p -t "$1"; }
# Waits until the pane shows the text (30 s at most).
wait_for() {
  for _ in $(seq 300); do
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
# The program in the pane has ended with the exit code and the terminal was
# given back: the ordinary screen, line mode with echo. The pane's command
# prints EXIT:code and the stty flags icanon and echo after the program.
given_back() {  # session, exit code
  wait_for "$1" "EXIT:$2" || return
  [ "$(tmux -L "$socket" display -p -t "$1" '#{alternate_on}')" = 0 ] || problem "$1: still on the alternate screen"
  screen "$1" | grep -qx "icanon echo" || problem "$1: the terminal mode is not back: $(screen "$1" | grep -e icanon)"
}
