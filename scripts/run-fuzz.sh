#!/usr/bin/env bash
# Runs each fuzz target for a while; the corpus it grows stays out of the repository.
set -euo pipefail
build_dir=$1
seconds=${2:-180}
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
# Font and glyph caches that Qt keeps for the whole run are not leaks of one input.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}
found=0
for f in "$build_dir"/tests/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  found=1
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
  echo "== $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$build_dir/" "${limits[@]}" "fuzz-corpus/$name" "${seeds[@]}"
done
[ $found -eq 1 ] || echo "no fuzz targets built"
