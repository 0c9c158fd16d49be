#!/usr/bin/env bash
# Writes conformance/cli_parse/link_order.txt: the functions, by their symbol names, that the
# usual runs of cli_parse reach (a full run, one case, the listing, the quiet and terse reports,
# one worker), one per line in byte order. The static link of cli_parse places these functions
# side by side at the start of its code (cmake/VeskLinkOrder.cmake), so that a run faults in a
# few 64 KiB windows of the program file instead of one window for every few functions.
#
#   scripts/link-order.sh        # builds build/link-order in release mode, then writes the file
#
# Run it again when the functions that a run reaches have changed much: the test
# cli_parse_link_order fails once a tenth of the names are no longer in the program. Needs
# valgrind (callgrind counts every function that runs, on every thread).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/link-order"
order="$root/conformance/cli_parse/link_order.txt"

if ! command -v valgrind >/dev/null; then
  echo "link-order.sh: needs valgrind: apt-get install -y valgrind" >&2
  exit 1
fi

# Release as the package builds it; the order file of the tree is not needed to find the names.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS=-Wno-error=restrict >/dev/null
cmake --build "$build" --target cli_parse >/dev/null
program="$build/conformance/cli_parse"

profiles=$(mktemp -d)
trap 'rm -rf "$profiles"' EXIT
runs=("" "--exact parse_ring" "--list" "-q" "--format terse" "--test-threads 1")
for at in "${!runs[@]}"; do
  # shellcheck disable=SC2086 # each entry is a command line of its own words
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$profiles/$at" \
    "$program" ${runs[$at]} >/dev/null 2>"$profiles/$at.log"
done

# Callgrind names a function once by its number and its name ("fn=(12) name"); a recursive call
# is marked "'2", and the start of the process is "(below main)": only real symbols are kept.
cat "$profiles"/[0-9] |
  sed -nE "s/^c?fn=\([0-9]+\) ([^' ]+)$/\1/p" |
  grep -E '^[A-Za-z_.$][A-Za-z0-9_.$]*$' |
  LC_ALL=C sort -u >"$order"
echo "link-order.sh: $(wc -l <"$order") functions written to ${order#"$root"/}" >&2
