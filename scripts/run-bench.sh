#!/usr/bin/env bash
# Runs every benchmark binary of a build; each compares itself against a reference in the same run
# and exits non-zero when it is over its budget. They run with a throw-away home on a 1920 x 1080
# display: a virtual X server when there is one, as the game was measured, else Qt's headless
# platform with a screen of that size. They run in a desktop session as a player's game does: on the
# caller's session bus, or on one started for the run when there is none. The start screen's
# benchmark starts an X server of its own whatever the display, so that no other program's windows
# wake the game while it is measured waiting.
# Usage: run-bench.sh BUILD_DIR [NAME...]: with names (startup, startscreen, ...), only the
# benchmarks bench_NAME.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/bus" ]; then
    # The caller's bus, found where the throw-away XDG_RUNTIME_DIR below would hide it.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  elif command -v dbus-run-session >/dev/null 2>&1; then
    # Without the right to raise its file limit the bus says so at its start, and runs all the same.
    exec dbus-run-session -- bash "$0" "$build_dir" "$@" 2> >(grep --line-buffered -v 'Failed to set fd limit' >&2)
  fi
fi

if [ -z "${TOVAK_BENCH_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    TOVAK_BENCH_DISPLAY=xvfb QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build_dir" "$@"
  fi
  screens=$(mktemp)
  trap 'rm -f "$screens"' EXIT
  echo '{"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]}' >"$screens"
  export QT_QPA_PLATFORM="offscreen:configfile=$screens"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp" ${screens:+"$screens"}' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp

status=0
for b in "$build_dir"/bench_* "$build_dir"/bench/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  if [ $# -gt 0 ]; then
    wanted=0
    for name in "$@"; do
      if [ "$(basename "$b")" = "bench_$name" ]; then wanted=1; fi
    done
    [ $wanted = 1 ] || continue
  fi
  echo "== $(basename "$b")"
  (cd "$(dirname "$b")" && "./$(basename "$b")") || status=1
done
exit $status
