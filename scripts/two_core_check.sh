#!/usr/bin/env bash
# scripts/two_core_check.sh [--cores A,B] [--reuse-build]
# Runs the suite as CI runs it on a small machine, before a change is handed in:
#   1. a fresh test build (build/test removed first) on two cores only;
#   2. ./test.sh (what .ci/run does) pinned to those two cores, so ctest runs -j2, while a second
#      job keeps both cores busy;
#   3. the tests labelled "timing" (those that wait for a time: timers, time-outs, page loads,
#      process start-up) under the same load, five times over (ctest --repeat until-fail:5).
# The cores default to the last two this shell may use; --reuse-build keeps build/test, for a
# quicker second look. Prints the time of each step; fails at the first step that fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores=""
fresh=1
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="${2:?--cores needs a list such as 6,7}"; shift 2 ;;
    --reuse-build) fresh=0; shift ;;
    *) echo "usage: $0 [--cores A,B] [--reuse-build]" >&2; exit 2 ;;
  esac
done
if [ -z "$cores" ]; then
  cores="$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[-2:])))')"
fi
if [ "$(taskset -c "$cores" nproc)" -ne 2 ]; then
  echo "need two usable cores, got '$cores'" >&2
  exit 2
fi

burners=()
stop_burners() {
  for pid in "${burners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${burners[@]}"; do wait "$pid" 2>/dev/null || true; done
  burners=()
}
timings=()
finish() {
  local rc=$?
  stop_burners
  if [ "$rc" -eq 0 ]; then echo "== passed on cores $cores"; else echo "== FAILED on cores $cores"; fi
  printf '   %s\n' "${timings[@]}"
  exit "$rc"
}
trap finish EXIT

# step NAME COMMAND...: runs the command pinned to the two cores and notes how long it took.
step() {
  local name="$1" start rc=0
  shift
  echo "== $name (cores $cores)"
  start=$(date +%s)
  taskset -c "$cores" "$@" || rc=$?
  local took=$(( $(date +%s) - start ))
  timings+=("$name: $(( took / 60 ))m$(( took % 60 ))s$([ "$rc" -eq 0 ] || echo " (failed)")")
  return "$rc"
}

cd "$root"
if [ "$fresh" -eq 1 ]; then rm -rf build/test; fi
step "build" ./scripts/build.sh test

for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  burners+=("$!")
done
step "suite under load" ./test.sh
step "timing tests x5 under load" ./test.sh -L timing --repeat until-fail:5
