#!/usr/bin/env bash
# Sets up, builds and starts the tracker; arguments are passed to it (./run.sh -play:FILE).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/program/Dravensor_daze" "$@"
