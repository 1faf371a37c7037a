#!/usr/bin/env bash
# scripts/import_soak.sh [SEQUENCES] [FIRST_SEED]: the random test of GPX imports into one
# project at length. Runs SEQUENCES (default 3000) random sequences of imports (whole files, files
# cut short, files that break off and are taken back) with deletions and reopens between them,
# from seed FIRST_SEED on (default 100000, past the seeds of the normal run), checking every
# track's points and order after every step and every row and record after a file taken back. A
# failing sequence is minimised and printed as a case for the table of
# ImportSequences.SequencesThatOnceFailed in tests/logger/test_import_sequences.cpp. Built
# optimised without sanitizers (build/soak).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" soak
cd "$root/build/soak"
export GTS_IMPORT_SEQUENCES="${1:-3000}"
export GTS_IMPORT_SEED="${2:-100000}"
export GTS_SOURCE_DIR="$root"
start=$(date +%s)
tests/logger/logger_tests --gtest_filter=ImportSequences.RandomSequencesKeepEveryTrackInOrder
echo "$GTS_IMPORT_SEQUENCES sequences from seed $GTS_IMPORT_SEED in $(( $(date +%s) - start )) s"
