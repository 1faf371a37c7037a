#!/usr/bin/env bash
# Sets up, checks the include layers and the resource ids, builds the test configuration (AddressSanitizer and UBSan) and runs every test.
# JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) caps the build's jobs and the tests run at once; the default is one a core.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/check_layers.py"
"$root/scripts/check_ids.py"
"$root/scripts/build.sh" test
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
cd "$root/build/test"
ctest --output-on-failure -j "$jobs" "$@"
