#!/usr/bin/env bash
# Runs every benchmark binary of a build; each compares itself against a reference in the same run
# and exits non-zero when it is over its budget.
set -euo pipefail
build_dir=$1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
for b in "$build_dir"/bench/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  (cd "$(dirname "$b")" && "./$(basename "$b")") || status=1
done
exit $status
