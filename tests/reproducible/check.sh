#!/usr/bin/env bash
# Builds the release executables twice, from two copies of the sources in two directories of
# different names and depths, without a compiler cache, and compares them byte for byte; neither
# may contain the path it was built in. The first build directory lies inside its tree (the
# generator then names sources "../../runner/..."), the second outside (absolute names), so both
# of the build's path mappings are needed for the two to agree.
# Usage: check.sh [JOBS]
set -euo pipefail

jobs=${1:-$(nproc)}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
executables=(conformance/cli_parse tools/vesk-parse)

fail() {
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && tail -50 "$2" >&2
  exit 1
}

build_in() {  # SOURCE_DIRECTORY BUILD_DIRECTORY
  local source=$1 build=$2
  mkdir -p "$source"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -c) |
    tar -x -C "$source"
  # A cache would hand the second build the first one's objects and prove nothing.
  env -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVESK_BUILD_TESTS=OFF >"$work/configure.log" 2>&1 || fail "configure in $source" "$work/configure.log"
  env CCACHE_DISABLE=1 cmake --build "$build" -j "$jobs" --target cli_parse vesk-parse \
    >"$work/build.log" 2>&1 || fail "build in $source" "$work/build.log"
}

first="$work/a/cli_parse/build/release"
second="$work/elsewhere/release-build"
build_in "$work/a/cli_parse" "$first"
build_in "$work/second_checkout/of/the/same/commit" "$second"
for executable in "${executables[@]}"; do
  cmp "$first/$executable" "$second/$executable" ||
    fail "$executable differs between the two builds"
  for build in "$first" "$second"; do
    if grep -qaF "$work" "$build/$executable"; then
      fail "$build/$executable contains the path it was built in ($work/...)"
    fi
  done
  echo "reproducible: $executable ($(stat -c %s "$first/$executable") bytes, identical)"
done
