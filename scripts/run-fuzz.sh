#!/usr/bin/env bash
# Runs every fuzz target for the same while, several side by side; the corpus they grow stays out of
# the repository. A target runs its whole time whatever it or the others find: libFuzzer fuzzes in a
# child process that it starts again after a crash, a time-out or running out of memory. Every input
# found (crashed, leaked, took more than its limit of work, timed out or ran out of memory) is kept
# in one folder per run, named after its target, and listed at the end; the script then fails.
#   run-fuzz.sh BUILD_DIR [SECONDS]
# FUZZ_PARALLEL sets how many targets run at once (half the cores by default: each takes one core,
# and room is left for the memory an input may take).
set -euo pipefail
build_dir=$1
seconds=${2:-180}
cores=$(nproc)
parallel=${FUZZ_PARALLEL:-$((cores > 1 ? cores / 2 : 1))}
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# libFuzzer's working folders go there too, so that nothing is left behind.
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data TMPDIR=$tmp
# Font and glyph caches that Qt keeps for the whole run are not leaks of one input.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}
findings=$build_dir/findings/$(date +%Y%m%d-%H%M%S)
mkdir -p "$findings"

# Runs one target and writes its line of the summary to $findings/NAME.summary.
fuzz_target() {
  local f=$1 name
  name=$(basename "$f")
  mkdir -p "fuzz-corpus/$name"
  # Hand-made files to start from, beside the corpus earlier runs grew.
  local seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  # What one input may take. A picture reader may make a surface of up to 1 GB and let its library
  # take 256 MB more (imgutil/formats/ReaderKit.h); the rest is the sanitizer's and Qt's.
  local limits=(-rss_limit_mb=4096)
  # Tighter for the JPEG reader, whose library memory the reader bounds (MaxWorkBytes), and the
  # video reader, which bounds a frame and the decoding by the file's size.
  case $name in
    fuzz_jpeg | fuzz_video) limits=(-rss_limit_mb=2560 -malloc_limit_mb=1024) ;;
  esac
  # An input's work is limited by the processor time it takes inside each target
  # (tests/fuzz/WorkLimit.h); the wall-clock time-out only catches an input that hangs without
  # working, far above that, and an input slow by the wall clock alone is not kept, so that a busy
  # machine does not turn slow inputs into findings.
  local flags=(-timeout=300 -report_slow_units=300 -artifact_prefix="$findings/$name-" "${limits[@]}")
  local log=$findings/$name.log status=0 start=$SECONDS
  # Every file of the corpus and of the seed folder runs once first, and what it finds is kept: fork
  # mode's own first pass over them leaves out an input that fails and keeps nothing. libFuzzer
  # names what it keeps after the input's SHA-1, so after a finding the pass goes on without it.
  local check=$tmp/check-$name first=$findings/$name.first.log file sha inputs first_failed=0
  mkdir -p "$check"
  while IFS= read -r -d '' file; do
    cp "$file" "$check/$(sha1sum <"$file" | cut -c1-40)"
  done < <(find "fuzz-corpus/$name" "${seeds[@]}" -type f -print0)
  inputs=$(find "$check" -type f | wc -l)
  until "$f" -runs=0 "${flags[@]}" "$check" >>"$first" 2>&1; do
    sha=$(sed -n 's/.*Test unit written to .*-\([0-9a-f]\{40\}\)$/\1/p' "$first" | tail -n 1)
    if [ -z "$sha" ] || [ ! -f "$check/$sha" ]; then
      first_failed=1
      break
    fi
    rm "$check/$sha"
  done
  # Then it fuzzes for the rest of its time from the inputs that passed, so that those kept are not
  # run again; what it adds to them goes into the corpus.
  local left=$((seconds - (SECONDS - start)))
  touch "$tmp/fuzzing-$name"
  "$f" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time=$((left > 0 ? left : 1)) \
    "${flags[@]}" "$check" >"$log" 2>&1 || status=$?
  find "$check" -type f -newer "$tmp/fuzzing-$name" -exec cp -t "fuzz-corpus/$name" {} +
  local took=$((SECONDS - start))
  # The parent's last progress line counts the runs of every child and what ended them.
  local last runs events found verdict
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$last")
  events=$(sed -n 's|.*oom/timeout/crash: \([0-9]*/[0-9]*/[0-9]*\).*|\1|p' <<<"$last")
  found=$(find "$findings" -maxdepth 1 -type f -name "$name-*" | wc -l)
  if [ "$found" -gt 0 ]; then
    verdict="$found input(s) kept"
  elif [ "$first_failed" -ne 0 ]; then
    verdict="the first pass over its inputs failed and kept nothing (see $first)"
  elif [ -z "$runs" ]; then
    verdict="did not fuzz, status $status (see $log)"
  elif [ "${events:-0/0/0}" != 0/0/0 ]; then
    verdict="a child ended badly and no input was kept (see $log)"
  elif [ "$status" -ne 0 ] || ! grep -q '^INFO: fuzzed for' "$log"; then
    verdict="stopped before its time, status $status (see $log)"
  else
    verdict="nothing found"
  fi
  printf '%-16s %5ss %7s %11s %-17s %s\n' "$name" "$took" "$inputs" "${runs:-?}" "${events:-?}" "$verdict" \
    >"$findings/$name.summary"
  echo "== $name done: $verdict"
}

targets=()
for f in "$build_dir"/tests/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] && targets+=("$f")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets built in $build_dir" >&2
  exit 1
fi
echo "== ${#targets[@]} targets for ${seconds}s each, $parallel at a time; logs in $findings"
start=$SECONDS
running=0
for f in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== $(basename "$f") started"
  fuzz_target "$f" &
  running=$((running + 1))
done
wait
echo
echo "== fuzzed for ${seconds}s each in $((SECONDS - start))s of wall time"
# Inputs: the corpus's and seeds' files run first; executions: the runs while fuzzing; then what ended
# the children of fork mode.
printf '%-16s %6s %7s %11s %-17s %s\n' target time inputs executions oom/timeout/crash verdict
failed=0
for f in "${targets[@]}"; do
  name=$(basename "$f")
  if [ -f "$findings/$name.summary" ]; then
    cat "$findings/$name.summary"
    grep -q ' nothing found$' "$findings/$name.summary" || failed=1
  else
    echo "$name: no summary (see $findings/$name.log)"
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo
  echo "== findings (inputs kept in $findings; run a target on one to see what it does):"
  find "$findings" -maxdepth 1 -type f ! -name '*.log' ! -name '*.summary' -printf '%f\n' | sort
  exit 1
fi
