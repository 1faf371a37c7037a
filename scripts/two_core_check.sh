#!/usr/bin/env bash
# scripts/two_core_check.sh [--cores A,B] [--load] [--timing] [--keep]
# Runs the whole of CI as it would run on a two-core machine, before a change is handed in:
#   1. a fresh clone of this checkout's HEAD (what is committed) in a folder under $TMPDIR, as CI
#      clones the submission, with this checkout's shared/ folder beside it;
#   2. the test build there (scripts/build.sh test, as ./test.sh builds it), pinned to two cores;
#   3. ./test.sh there (what .ci/run does), pinned to the same cores, so ctest runs -j2;
#   then prints how long each step and the whole took, and the ten costliest tests.
# --cores picks the two cores (the default is the last two this shell may use); --load keeps both
# busy with a second job meanwhile; --timing repeats the tests labelled "timing" (those that wait
# for a time: timers, time-outs, page loads, process start-up) five times afterwards (ctest
# --repeat until-fail:5); --keep leaves the clone in place (its folder is printed).
# A machine that built the project before compiles the clone from its compiler cache.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores=""
load=0
timing=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="${2:?--cores needs a list such as 6,7}"; shift 2 ;;
    --load) load=1; shift ;;
    --timing) timing=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cores A,B] [--load] [--timing] [--keep]" >&2; exit 2 ;;
  esac
done
if [ -z "$cores" ]; then
  cores="$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[-2:])))')"
fi
if [ "$(taskset -c "$cores" nproc)" -ne 2 ]; then
  echo "need two usable cores, got '$cores'" >&2
  exit 2
fi

# The clone stands in a folder of its own beside a link to the shared/ folder this checkout has
# beside it, as CI's clone has a copy of shared/ beside it (the device files the tests read).
place="$(mktemp -d "${TMPDIR:-/tmp}/two-core-ci.XXXXXX")"
clone="$place/main"
if [ -d "$root/../shared" ]; then ln -s "$(cd "$root/../shared" && pwd)" "$place/shared"; fi
burners=()
stop_burners() {
  for pid in "${burners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${burners[@]}"; do wait "$pid" 2>/dev/null || true; done
  burners=()
}
timings=()
began=$(date +%s)
# The ten tests that took longest in the clone's run of ./test.sh, from CTest's own record of them
# (read to its end: a pipe closed early would fail the script under pipefail).
costliest() {
  local costs="$clone/ci-test-costs.txt"
  [ -f "$costs" ] || return 0
  echo "== the ten costliest tests (seconds)"
  sed '/^---/,$d' "$costs" | sort -k3,3 -g -r | awk 'NR <= 10' \
    | awk '{ printf "   %8.1f  %s\n", $3, $1 }'
}
finish() {
  local rc=$?
  stop_burners
  local took=$(( $(date +%s) - began ))
  if [ "$rc" -eq 0 ]; then echo "== passed on cores $cores"; else echo "== FAILED on cores $cores"; fi
  printf '   %s\n' "${timings[@]}"
  echo "   whole: $(( took / 60 ))m$(( took % 60 ))s"
  costliest
  if [ "$keep" -eq 1 ]; then echo "== the clone: $clone"; else rm -rf "$place"; fi
  exit "$rc"
}
trap finish EXIT

# step NAME COMMAND...: runs the command in the clone (the clone itself beside it), pinned to the
# two cores, and notes how long it took.
step() {
  local name="$1" start rc=0
  shift
  echo "== $name (cores $cores)"
  start=$(date +%s)
  local here="$clone"
  [ -d "$clone" ] || here="$place"
  (cd "$here" && taskset -c "$cores" "$@") || rc=$?
  local took=$(( $(date +%s) - start ))
  timings+=("$name: $(( took / 60 ))m$(( took % 60 ))s$([ "$rc" -eq 0 ] || echo " (failed)")")
  return "$rc"
}

step "clone" git clone -q --no-hardlinks "$root" "$clone"
if [ "$load" -eq 1 ]; then
  for _ in 1 2; do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    burners+=("$!")
  done
fi
step "build" bash -c './scripts/setup.sh && ./scripts/build.sh test'
tests_rc=0
step "tests (./test.sh)" ./test.sh || tests_rc=$?
cp "$clone/build/test/Testing/Temporary/CTestCostData.txt" "$clone/ci-test-costs.txt" 2>/dev/null || true
[ "$tests_rc" -eq 0 ] || exit "$tests_rc"
if [ "$timing" -eq 1 ]; then
  step "timing tests x5" ./test.sh -L timing --repeat until-fail:5
fi
