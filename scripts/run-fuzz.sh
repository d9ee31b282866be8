#!/usr/bin/env bash
# Runs each fuzz target for a while; the corpus it grows stays out of the repository. Every target
# runs for its time whatever the others find. What a target finds (the input that crashed, leaked,
# timed out or ran out of memory) is kept in one folder per run, named after the target, and listed
# at the end; the script then fails.
set -euo pipefail
build_dir=$1
seconds=${2:-180}
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
# Font and glyph caches that Qt keeps for the whole run are not leaks of one input.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}
findings=$build_dir/findings/$(date +%Y%m%d-%H%M%S)
mkdir -p "$findings"
summary=()
failed=0
for f in "$build_dir"/tests/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  mkdir -p "fuzz-corpus/$name"
  # Hand-made valid files to start from; libFuzzer writes only into the first folder.
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  # What one input may take. A picture reader may make a surface of up to 1 GB and let its library
  # take 256 MB more (imgutil/formats/ReaderKit.h); the rest is the sanitizer's and Qt's.
  limits=(-rss_limit_mb=4096)
  # Tighter for the JPEG reader, whose library memory the reader bounds (MaxWorkBytes), and the
  # video reader, which bounds a frame and the decoding by the file's size.
  case $name in
    fuzz_jpeg | fuzz_video) limits=(-rss_limit_mb=2560 -malloc_limit_mb=1024) ;;
  esac
  # An input's work is limited to 10 s of processor time inside each target (tests/fuzz/WorkLimit.h);
  # the wall-clock time-out only catches an input that hangs without working, far above that, so
  # that a busy machine does not turn slow inputs into findings.
  echo "== $name for ${seconds}s"
  log=$findings/$name.log
  status=0
  "$f" -max_total_time="$seconds" -timeout=300 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
    "${limits[@]}" "fuzz-corpus/$name" "${seeds[@]}" 2>&1 | tee "$log" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  found=$(find "$findings" -maxdepth 1 -type f -name "$name-*" | wc -l)
  if [ "$found" -gt 0 ]; then
    verdict="$found finding(s)"
  elif [ "$status" -ne 0 ]; then
    verdict="ended with status $status and no input kept (see $log)"
  else
    verdict="nothing found"
  fi
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ] || failed=1
  summary+=("$(printf '%-16s %10s runs  %s' "$name" "${runs:-?}" "$verdict")")
done
if [ ${#summary[@]} -eq 0 ]; then
  echo "no fuzz targets built in $build_dir" >&2
  exit 1
fi
echo
echo "== fuzzed for ${seconds}s each; logs in $findings"
printf '%s\n' "${summary[@]}"
if [ $failed -ne 0 ]; then
  echo
  echo "== findings (inputs kept in $findings):"
  find "$findings" -maxdepth 1 -type f ! -name '*.log' -printf '%f\n' | sort
  exit 1
fi
