#!/usr/bin/env bash
# scripts/fuzz.sh [TARGET] [SECONDS [libFuzzer options...]]: builds a fuzz target of tests/fuzz
# (fuzz_TARGET) with clang, libFuzzer, AddressSanitizer and UBSan in build/fuzz, and runs it for
# SECONDS (300 by default) on the corpus it keeps in build/fuzz/corpus/TARGET. The targets:
#   project_open  opens project databases (the default)
#   fit_reader    imports FIT files into a project
#   tcx_reader    imports TCX files into a project
# A target's seeds (tests/fuzz/seeds/TARGET) and dictionary (tests/fuzz/TARGET.dict), where it
# has them, go with it; the readers' targets also start from the real files of devices of their
# kind (../shared/devices, or the folder DEVICE_FILES_DIR names), copied into
# build/fuzz/seeds/TARGET, and the FIT target from a file of every form it writes there itself.
# What it finds lands in build/fuzz/findings/TARGET (crash-*, leak-*, timeout-*, oom-*); replay
# one with
#   build/fuzz/tests/fuzz/fuzz_TARGET build/fuzz/findings/TARGET/crash-...
# libFuzzer's options go after SECONDS: -fork=N -ignore_crashes=1, for instance, goes on past a
# finding, in N processes.
# Not part of ./test.sh. JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target=project_open
case "${1:-}" in
  "" | [0-9]*) ;;
  *) target="$1"; shift ;;
esac
seconds="${1:-300}"
shift || true
case "$target" in
  # One input is a database of a few dozen pages: 256 KB leaves room to grow.
  project_open) max_len=262144; kind="" ;;
  # Far above the real files of devices (a day's triathlon is 3 MB), so that none is cut.
  tcx_reader) max_len=8388608; kind=tcx ;;
  fit_reader) max_len=8388608; kind=fit ;;
  *) echo "fuzz.sh: no fuzz target named $target" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
# The fuzzer's own tools, which the tests do not need: clang and its runtime libraries
# (libFuzzer among them).
"$root/scripts/setup.sh" clang-14 libclang-rt-14-dev

dir="$root/build/fuzz"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTS_SANITIZE=ON -DGTS_FUZZ=ON -DGTS_TESTS=OFF \
    -DGTS_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "fuzz_$target"

corpus="$dir/corpus/$target"
findings="$dir/findings/$target"
mkdir -p "$corpus" "$findings"
extra=()
[ -d "$root/tests/fuzz/seeds/$target" ] && extra+=("$root/tests/fuzz/seeds/$target")
if [ -n "$kind" ]; then
  seeds="$dir/seeds/$target"
  mkdir -p "$seeds"
  devices="${DEVICE_FILES_DIR:-$root/../shared/devices}"
  if [ -d "$devices" ]; then
    # Copies under names of their own path, so that files of one name in two folders both come.
    find "$devices" -type f -iname "*.$kind" -print0 | while IFS= read -r -d '' file; do
      name="${file#"$devices"/}"
      cp -u --no-preserve=mode "$file" "$seeds/${name//\//_}"
    done
  else
    echo "fuzz.sh: no device files at $devices (DEVICE_FILES_DIR names another folder)" >&2
  fi
  if [ "$target" = fit_reader ]; then
    "$dir/tests/fuzz/fuzz_$target" --write-seed="$seeds" >/dev/null 2>&1
  fi
  extra+=("$seeds")
fi
[ -f "$root/tests/fuzz/$target.dict" ] && extra+=("-dict=$root/tests/fuzz/$target.dict")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A run of one input that takes more than 10 s, or more than 2 GB, is a finding.
exec "$dir/tests/fuzz/fuzz_$target" "$corpus" "${extra[@]}" -max_total_time="$seconds" \
  -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@"
