#!/bin/sh
# Run by deb_test.sh: starts an X server of its own (Xvfb), starts the
# unpacked package's launcher on it and looks at the windows it shows, as a
# desktop would see them: their titles, their window class against the
# desktop entry's StartupWMClass, and the icon taken from the unpacked icon
# theme.
#
# The main window is shown only after loading the catalogue, and a loading
# failure shows its message box first and waits there, so a main window on
# the screen is a program that started on its whole catalogue.
#
# Usage: x11_windows.sh ROOT WORK_DIR BINDIR DATADIR SOURCE_DIR
# ROOT is where the package was unpacked; the directories are relative to
# its /usr.
set -eu
root=$1 work=$2 bindir=$3 datadir=$4 source=$5
launcher=$root/usr/$bindir/vitogram
catalogue=$root/usr/$datadir/vitogram

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
. "$source/packaging/tests/process.sh"

pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ ! -d "$catalogue.away" ] || mv "$catalogue.away" "$catalogue"
  stop_xvfb
}
trap cleanup EXIT
# A signal ends the script through its exit trap, which leaves nothing running.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM
start_xvfb "$work" || exit 1

wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/$datadir/applications/ru.vitogram.Vitogram.desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

# Prints one line for each top-level window on the screen:
# TITLE|CLASS|ICON, the icon as the first size the window offers, or
# "no icon".
windows() {
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    properties=$(LC_ALL=C.UTF-8 xprop -id "$id" -notype -f _NET_WM_NAME 8u '|$0\n' \
      -f WM_CLASS 8s '|$1\n' -f _NET_WM_ICON 32c '|$0x$1\n' _NET_WM_NAME WM_CLASS _NET_WM_ICON)
    value() { printf '%s\n' "$properties" | sed -n "s/^$1|\"\{0,1\}\([^\"]*\)\"\{0,1\}$/\1/p"; }
    icon=$(value _NET_WM_ICON)
    echo "$(value _NET_WM_NAME)|$(value WM_CLASS)|${icon:-no icon}"
  done
}

# start NAME [VARIABLE=VALUE...]: starts the launcher in the background with
# the least environment a desktop session gives and the icon theme of the
# unpacked tree before the system's; its output goes to WORK_DIR/NAME.out and
# NAME.err.
start() {
  name=$1
  shift
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
    DISPLAY="$DISPLAY" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    XDG_DATA_DIRS="$root/usr/share:/usr/share" "$@" \
    "$launcher" >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
}

# wait_for TITLE: waits up to two minutes for a window titled TITLE to show;
# sets shown to the windows then on the screen. Returns 1 when the program
# ends first or the time is up, having set why to what it printed and how it
# ended, or that it still runs.
wait_for() {
  deadline=$(($(date +%s) + 120))
  while :; do
    shown=$(windows)
    printf '%s\n' "$shown" | grep -q "^$1|" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      pid=
      why="the program ended ($(ended "$status")) and printed: $(printed "$work/$name.out" "$work/$name.err")"
      return 1
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      why="still running after two minutes; it printed: $(printed "$work/$name.out" "$work/$name.err")"
      return 1
    fi
    sleep 0.2
  done
}

# stop: ends the program; fails, saying how, if it had ended by itself.
stop() {
  [ -n "$pid" ] || return 0
  stop_program
  pid=
  [ "$status" = 143 ] ||
    fail "$name: the program ended by itself ($(ended "$status")); it printed: $(printed "$work/$name.out" "$work/$name.err")"
}

mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

# The C locale: the full-stop copy. The main window alone, with the class
# the desktop entry names and the icon of the theme, and nothing said.
start point LC_ALL=C.UTF-8
if wait_for Витограм; then
  case $shown in
    "Витограм|$wm_class|"[1-9]*x[1-9]*) ;;
    *) fail "C locale: expected only the main window, of class $wm_class with its icon: $shown" ;;
  esac
else
  fail "C locale: no main window; windows: ${shown:-none}; $why"
fi
stop
[ ! -s "$work/point.err" ] || fail "C locale: the program said: $(printed "$work/point.err")"

# A comma locale, or one not installed here: the comma copy, either way.
start comma LC_ALL=de_DE.UTF-8
wait_for Витограм ||
  fail "de_DE locale: no main window; windows: ${shown:-none}; $why"
stop

# Without the catalogue: the program's own message box, titled after the
# program, and no main window while it waits.
mv "$catalogue" "$catalogue.away"
start missing LC_ALL=C.UTF-8
if wait_for vitogram; then
  case $shown in *Витограм*) fail "no catalogue: the main window shows beside the message: $shown" ;; esac
else
  fail "no catalogue: no message box; windows: ${shown:-none}; $why"
fi
stop
mv "$catalogue.away" "$catalogue"
grep -q "cannot enter the food catalogue directory" "$work/missing.err" ||
  fail "no catalogue: the launcher did not name the missing directory; it printed: $(printed "$work/missing.out" "$work/missing.err")"

[ "$failures" = 0 ] || exit 1
echo "on X: the main window of class $wm_class with its icon, and the message without a catalogue"
