#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, gone when the command ends. The server picks a
# free display number itself and writes it out once it takes connections, so that test binaries
# started side by side never race for one.
set -uo pipefail
number=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
# Waited for as long as the server lives; the bound (two minutes) only ends one that hangs.
for _ in $(seq 2400); do
  [ "$(wc -l <"$number")" -ge 1 ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-x-server: the X server did not start" >&2
    exit 1
  fi
  sleep 0.05
done
display=$(head -n 1 "$number")
if [ -z "$display" ]; then
  echo "with-x-server: no display number from the X server within 2 minutes" >&2
  exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
