#!/usr/bin/env bash
# scripts/setup_fitsdk.sh: installs the FIT file format maker's own decoder (the npm package
# @garmin/fitsdk, at the version below) into build/tools/fitsdk, where the tests run it with node
# as a judge of what the FIT reader makes of real files (tests/support/format_decoders.h). Nothing of
# it is linked into the programs or copied into the sources. Quiet when it is there; node and npm
# come from Debian where the system has none.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version=21.222.0
dir="$root/build/tools/fitsdk"
installed="$dir/node_modules/@garmin/fitsdk/package.json"
if [ -f "$installed" ] && grep -q "\"version\": *\"$version\"" "$installed"; then
  exit 0
fi
command -v node >/dev/null || "$root/scripts/setup.sh" nodejs
# Debian's nodejs comes without npm; a node of another source may bring its own (and refuse
# Debian's package beside it).
command -v npm >/dev/null || "$root/scripts/setup.sh" npm
echo "Installing the FIT decoder for the tests: @garmin/fitsdk $version"
mkdir -p "$dir"
# No install scripts run: the package is data to read, nothing to build.
npm install --prefix "$dir" --no-save --ignore-scripts --no-audit --no-fund --loglevel=error \
  "@garmin/fitsdk@$version" >/dev/null
