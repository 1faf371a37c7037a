#!/usr/bin/env bash
# Sets up, builds and starts the tracker; arguments are passed to it (./run.sh -play:FILE).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
tracker="$root/build/release/app/Dravensor_daze"
if [ ! -x "$tracker" ]; then
  echo "The libraries are built, but the tracker program (Dravensor_daze) is not built yet."
  exit 0
fi
exec "$tracker" "$@"
