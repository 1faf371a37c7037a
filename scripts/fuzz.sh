#!/usr/bin/env bash
# scripts/fuzz.sh [TARGET] [SECONDS [libFuzzer options...]]: builds a fuzz target (tests/fuzz)
# with clang, libFuzzer, AddressSanitizer and UBSan in build/fuzz, and runs it for SECONDS (300
# by default) on the corpus it keeps. The targets, their corpus and what they find (crash-*,
# leak-*, timeout-*, oom-*):
#   project_open  project databases as the program opens them (the default); build/fuzz/corpus,
#                 build/fuzz/findings
#   fit_reader    FIT files as the FIT reader reads them; build/fuzz/corpus-fit_reader,
#                 build/fuzz/findings-fit_reader
# Replay a finding by running the target with its file, e.g.
#   build/fuzz/tests/fuzz/fuzz_project_open build/fuzz/findings/crash-...
# Not part of ./test.sh. JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target=project_open
case "${1:-}" in
  project_open | fit_reader)
    target="$1"
    shift
    ;;
  "" | [0-9]*) ;;
  *)
    echo "fuzz.sh: no fuzz target '$1' (project_open, fit_reader)" >&2
    exit 2
    ;;
esac
seconds="${1:-300}"
shift || true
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

case "$target" in
  # One input is a database of a few dozen pages: 256 KB leaves room to grow.
  project_open) max_len=262144 ;;
  # A FIT file of a few hundred messages, definitions of many fields among them.
  fit_reader) max_len=65536 ;;
esac
corpus="$dir/corpus"
findings="$dir/findings"
if [ "$target" != project_open ]; then
  corpus="$corpus-$target"
  findings="$findings-$target"
fi
mkdir -p "$corpus" "$findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# An input that takes more than 10 s, or more than 2 GB, is a finding.
exec "$dir/tests/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" \
  -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$@"
