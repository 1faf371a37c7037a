#!/usr/bin/env bash
# scripts/setup.sh [PACKAGE...]: installs the Debian packages of scripts/packages.txt that are
# missing, and then the tests' judges that come from elsewhere (scripts/setup_fitsdk.sh); or only
# the packages named (a tool's own, such as the fuzzer's compiler).
# Quiet when everything is there; uses sudo when not run as root.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing=()
note() {
  if ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$1")
  fi
}
if [ $# -gt 0 ]; then
  for pkg in "$@"; do note "$pkg"; done
else
  while read -r pkg || [ -n "$pkg" ]; do  # a last line without its line feed counts too
    pkg="${pkg%%#*}"
    pkg="$(echo "$pkg" | tr -d '[:space:]')"
    [ -n "$pkg" ] || continue
    note "$pkg"
  done < "$here/packages.txt"
fi

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The programs build and run without the judges: where one cannot be had (no network), only the
# tests that need it fail, and they say so.
if [ $# -eq 0 ] && ! "$here/setup_fitsdk.sh"; then
  echo "The FIT decoder the tests judge with could not be installed (scripts/setup_fitsdk.sh)." >&2
fi
