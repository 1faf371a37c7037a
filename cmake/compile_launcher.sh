#!/bin/sh
# cmake/compile_launcher.sh ROOT CCACHE COMPILER ARGS...: runs a compile of the build through the
# compiler cache. Paths under the source root ROOT are hashed relative to it, and the working folder
# not at all, so a second clone of the project (CI's, a work tree beside this one) compiles from the
# same cache; the sources that include a precompiled header are cached too.
# A precompiled header is compiled with its earlier self out of the way: the compiler and the cache
# take a precompiled header found beside the header that a compile includes as one the compile
# builds on, so a header compiled again in place would be filed in the cache under the old one's
# contents, which a fresh clone never has, and the clone would miss it and every object built with it.
root="$1"
cache="$2"
shift 2
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
language=""
output=""
previous=""
for arg in "$@"; do
  case "$previous" in
    -x) language="$arg" ;;
    -o) output="$arg" ;;
  esac
  previous="$arg"
done
case "$language" in
  *-header) [ -z "$output" ] || rm -f "$output" ;;
esac
exec "$cache" "$@"
