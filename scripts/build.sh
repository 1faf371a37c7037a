#!/usr/bin/env bash
# scripts/build.sh KIND: configures (when needed) and builds build/KIND.
#   release: the programs as users run them;  test: tests under AddressSanitizer and UBSan;
#   bench: the benchmarks;  tsan: the tests of the threaded code (the logger link) under
#   ThreadSanitizer, run with: cd build/tsan && ctest -L logger_tests;  soak: the random tests of
#   the undo history and of GPX imports, optimised and without sanitizers, for
#   scripts/undo_soak.sh and scripts/import_soak.sh
# Builds with as many jobs as the machine has cores, unless JOBS or CMAKE_BUILD_PARALLEL_LEVEL
# asks for another number (a shared machine: JOBS=4 scripts/build.sh test).
set -euo pipefail
targets=()
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:?usage: build.sh release|test|bench|tsan|soak}"
dir="$root/build/$kind"
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTS_SANITIZE=OFF -DGTS_TESTS=OFF -DGTS_BENCH=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DGTS_SANITIZE=ON -DGTS_TESTS=ON -DGTS_BENCH=OFF) ;;
  bench)   flags=(-DCMAKE_BUILD_TYPE=Release -DGTS_SANITIZE=OFF -DGTS_TESTS=OFF -DGTS_BENCH=ON) ;;
  tsan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTS_TSAN=ON -DGTS_TESTS=ON -DGTS_BENCH=OFF)
           targets=(--target logger_tests) ;;
  soak)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGTS_SANITIZE=OFF -DGTS_TESTS=ON -DGTS_BENCH=OFF)
           targets=(--target history_tests logger_tests) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# A folder configured with other options (by an earlier version of this script: a release build
# that also built every benchmark) is configured again with the kind's own.
stale=""
if [ -f "$dir/CMakeCache.txt" ]; then
  for flag in "${flags[@]}"; do
    setting="${flag#-D}"
    grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$dir/CMakeCache.txt" || stale=yes
  done
fi
if [ ! -f "$dir/build.ninja" ] || [ -n "$stale" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
jobs="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) must be a positive number, not '$jobs'" >&2
  exit 2
fi
cmake --build "$dir" -j "$jobs" "${targets[@]}"
