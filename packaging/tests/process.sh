# Sourced by the package test and its window check: starting the program and
# an X server in the background, waiting for them on conditions, and saying
# what a program printed and how it ended.

# ended STATUS: how a process that gave the shell STATUS ended.
ended() {
  if [ "$1" -gt 128 ]; then
    echo "killed by signal $(kill -l "$(($1 - 128))" 2>/dev/null || echo "$(($1 - 128))")"
  else
    echo "exit status $1"
  fi
}

# printed FILE...: what the files hold, on one line each, or "nothing".
printed() {
  text=$(cat "$@" 2>/dev/null)
  if [ -n "$text" ]; then printf '%s' "$text" | tr '\n' '|'; else echo nothing; fi
}

# start_xvfb WORK_DIR: starts an X server of this script's own on a free display
# and waits until it takes connections, which it tells by writing the
# display's number to the descriptor given with -displayfd. -noreset: by
# default the server resets whenever its last client leaves, and a program
# connecting then is refused; during a start-up the checks' own short-lived
# clients are often its only ones. Sets DISPLAY and xvfb; returns 1, having
# said why, when the server does not start.
start_xvfb() {
  rm -f "$1/displayfd"
  mkfifo "$1/displayfd"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 \
    3>"$1/displayfd" >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  # The read ends at the number's newline, or with nothing when the server
  # ends first and its end of the pipe closes.
  number=
  read -r number <"$1/displayfd" || true
  if [ -z "$number" ]; then
    wait "$xvfb" && status=0 || status=$?
    xvfb=
    echo "FAIL: Xvfb did not start ($(ended "$status")); it printed: $(printed "$1/xvfb.log")" >&2
    return 1
  fi
  DISPLAY=:$number
  export DISPLAY
}

stop_xvfb() {
  if [ -n "${xvfb:-}" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
  fi
}

# stop_program: ends the program started in the background as $pid, if it is
# still running, and sets status to how it ended.
stop_program() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" && status=0 || status=$?
}
