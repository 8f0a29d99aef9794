# Helpers for the tests that run a program in tmux (sourced, not run). The
# sourcing script starts with tmux_test NAME; problems are noted in $fail.
#
# Nothing here waits a fixed time and hopes: every wait is for something seen
# (a text on the screen, the program asleep after reading a key), 30 s at
# most, and a wait that runs out says what did not come. A busy machine
# makes the tests slower, not wrong.
fail=0

# The start of every test: skipped (exit 77) without tmux; a UTF-8 locale, a
# tmux server of the test's own in $socket, a scratch folder in $work. Both go
# when the test ends (the server's socket file too, which tmux leaves behind),
# after the commands in $cleanup, which a test may set.
tmux_test() {  # name
  command -v tmux >/dev/null 2>&1 || { echo "tmux missing: skipped"; exit 77; }
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset TMUX
  socket="suite-$1-$$"
  work=$(mktemp -d)
  cleanup=""
  trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
        eval "$cleanup"; rm -rf "$work"' EXIT
}

problem() { echo "FAIL: $*"; fail=1; }
screen() { tmux -L "$socket" capture-pane -p -t "$1"; }
shows() { screen "$1" | grep -qF -- "$2"; }
# Runs the command every tenth of a second until it succeeds (30 s at most).
within_30s() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# Waits until the pane shows the text.
wait_for() {  # pane, text
  within_30s shows "$1" "$2" && return 0
  problem "$1 never showed: $2"
  echo "--- $1 shows:"; screen "$1"; echo "---"
  return 1
}
line_is() { [ "$(screen "$1" | sed -n "$2p")" = "$3" ]; }
# Waits until the line of the pane is the text exactly: a key's effect comes
# when the program has drawn it, not at a set time after the key.
expect_line() {  # pane, line number, exact text
  within_30s line_is "$@" && return 0
  problem "$1 line $2: '$(screen "$1" | sed -n "$2p")', expected '$3'"
}
# The program that the pane's shell runs: its pid in $pid.
started() { pid=$(pgrep -P "$1" | head -1); [ -n "$pid" ]; }
find_program() {  # session
  within_30s started "$(tmux -L "$socket" display -p -t "$1" '#{pane_pid}')" && return 0
  problem "$1: no program runs in the pane"
  return 1
}
# The process's state letter (S asleep, T stopped, R running ...) and the
# bytes it has read so far, from /proc; nothing once it is gone.
state_of() { local stat; read -r stat 2>/dev/null < "/proc/$1/stat" && stat=${stat##*) } && echo "${stat%% *}"; }
bytes_read() { local name value; read -r name value 2>/dev/null < "/proc/$1/io" && echo "$value"; }
in_state() { [ "$(state_of "$1")" = "$2" ]; }
ended() { case $(state_of "$1") in "" | Z) ;; *) return 1 ;; esac; }
# Has read more than the count and sleeps again, waiting for its next key.
took_key() { local now; now=$(bytes_read "$1") && [ "$now" -gt "$2" ] && in_state "$1" S; }
took_key_or_ended() { took_key "$@" || ended "$1"; }
# Types the keys one at a time at the program in the pane, each once the
# program has read the one before and waits again. Keys sent at a set pace
# can reach a slow program together, and a program that takes two bytes that
# come at once for one key (a key's two halves) then drops both. The last
# key may end the program.
type_keys() {  # session, keys...
  local session=$1 key before
  shift
  find_program "$session" || return 1
  for key in "$@"; do
    before=$(bytes_read "$pid") || { problem "$session: the program ended before the key $key"; return 1; }
    tmux -L "$socket" send-keys -t "$session" "$key"
    # Seen once is enough: asked again a moment later, a program that took
    # the key may be busy with it, or ending, and not asleep.
    within_30s took_key_or_ended "$pid" "$before" ||
      { problem "$session: the program did not take the key $key"; return 1; }
    shift
    if ended "$pid" && [ $# -gt 0 ]; then
      problem "$session: the program ended at the key $key"
      return 1
    fi
  done
}
# The program in the pane has ended with the exit code and the terminal was
# given back: the ordinary screen, line mode with echo. The pane's command
# prints EXIT:code and the stty flags icanon and echo after the program.
mode_shown() { screen "$1" | grep -qE '^-?icanon'; }
given_back() {  # session, exit code
  wait_for "$1" "EXIT:$2" || return
  [ "$(tmux -L "$socket" display -p -t "$1" '#{alternate_on}')" = 0 ] || problem "$1: still on the alternate screen"
  # The flags come a moment after the exit code, from a command of their own.
  within_30s mode_shown "$1" || { problem "$1: no terminal mode after the exit code"; return; }
  screen "$1" | grep -qx "icanon echo" || problem "$1: the terminal mode is not back: $(screen "$1" | grep -e icanon)"
}
