#!/usr/bin/env bash
# scripts/undo_soak.sh [SEQUENCES] [FIRST_SEED]: the random test of the undo history at length.
# Runs SEQUENCES (default 5000) random sequences of the tracker's undoable edits, with undo, redo,
# saves and reopens between them, from seed FIRST_SEED on (default 100000, past the seeds of the
# normal run), comparing the project and the sport store row by row after every step. A failing
# sequence is minimised and printed as a case for the table of EditHistory.SequencesThatOnceFailed
# in tests/history/test_edit_history.cpp. Built optimised without sanitizers (build/soak).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" soak
cd "$root/build/soak"
export GTS_HISTORY_SEQUENCES="${1:-5000}"
export GTS_HISTORY_SEED="${2:-100000}"
export GTS_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
tests/history/history_tests --gtest_filter=EditHistory.RandomSequencesGiveBackEveryRow
echo "$GTS_HISTORY_SEQUENCES sequences from seed $GTS_HISTORY_SEED in $(( $(date +%s) - start )) s"
