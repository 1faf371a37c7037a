#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS [libFuzzer options...]]: builds the fuzz target that opens project
# databases (tests/fuzz) with clang, libFuzzer, AddressSanitizer and UBSan in build/fuzz, and
# runs it for SECONDS (300 by default) on the corpus it keeps in build/fuzz/corpus. What it
# finds lands in build/fuzz/findings (crash-*, leak-*, timeout-*, oom-*); replay one with
#   build/fuzz/tests/fuzz/fuzz_project_open build/fuzz/findings/crash-...
# Not part of ./test.sh. JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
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
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target fuzz_project_open

mkdir -p "$dir/corpus" "$dir/findings"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# One input is a database of a few dozen pages: 256 KB leaves room to grow. An open that takes
# more than 10 s, or more than 2 GB, is a finding.
exec "$dir/tests/fuzz/fuzz_project_open" "$dir/corpus" -max_total_time="$seconds" \
  -max_len=262144 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$dir/findings/" "$@"
