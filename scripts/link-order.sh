#!/usr/bin/env bash
# Writes conformance/cli_parse/link_order.txt: the functions and data, by their symbol names,
# that the usual runs of cli_parse reach (a full run, one case, the listing, the quiet and terse
# reports, one worker), one per line in byte order. The static link of cli_parse places them
# side by side at the start of their sections (cmake/VeskLinkOrder.cmake), so that a run faults
# in a few 64 KiB windows of the program file instead of one window for every few functions,
# and writes a few pages of data instead of one page for every few variables.
#
#   scripts/link-order.sh        # builds build/link-order in release mode, then writes the file
#
# Run it again when the functions that a run reaches have changed much: the test
# cli_parse_link_order fails once a tenth of the names are no longer in the program. Needs
# valgrind: callgrind counts every function that runs, on every thread, and lackey every
# address read or written.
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
  # shellcheck disable=SC2086
  valgrind --tool=lackey --trace-mem=yes --log-file="$profiles/$at.memory" \
    "$program" ${runs[$at]} >/dev/null 2>&1
done

# Callgrind names a function once by its number and its name ("fn=(12) name"); a recursive call
# is marked "'2", and the start of the process is "(below main)": only real symbols are kept.
cat "$profiles"/[0-9] |
  sed -nE "s/^c?fn=\([0-9]+\) ([^' ]+)$/\1/p" |
  grep -E '^[A-Za-z_.$][A-Za-z0-9_.$]*$' >"$profiles/functions"

# What valgrind does not show of a run on a real machine:
# - the C library's start sets up the vDSO's link map and looks its symbols up, and valgrind
#   gives the process no vDSO;
# - the string functions come in one variant for each kind of vector unit, and the start picks
#   the one for the processor it runs on: valgrind's emulated processor has AVX2 only, so every
#   variant of AVX2 and newer of each function that the runs reach goes in (the ones for
#   transactional memory, and for processors before AVX2, stay where they are).
printf '%s\n' _dl_new_object _dl_setup_hash _dl_add_to_namespace_list _dl_lookup_symbol_x \
  do_lookup_x check_match strcmp_ifunc >>"$profiles/functions"
nm --defined-only "$program" | awk '$2 ~ /^[tTwWi]$/ { print $3 }' >"$profiles/program_functions"
families=$(sed -nE 's/^__([a-z0-9]+)_(sse2|ssse3|sse4_1|sse4_2|sse42|avx|avx2|evex|avx512).*/\1/p' \
  "$profiles/functions" | sort -u | paste -sd'|')
families="${families:+$families|}strcmp"
grep -E "^__($families)_(avx2|evex|avx512)" "$profiles/program_functions" |
  grep -v '_rtm$' >>"$profiles/functions"

# The data that the runs read or write: lackey prints each access as " L|S|M address,size"; the
# program's objects by address, with their sizes, say whose bytes they are.
cat "$profiles"/*.memory |
  sed -nE 's/^ [LSM] ([0-9a-f]+),[0-9]+$/\1/p' |
  awk '{ n = 0; for (i = 1; i <= length($1); i++) n = n * 16 + index("0123456789abcdef", substr($1, i, 1)) - 1
         printf "%.0f\n", n }' |
  sort -n -u >"$profiles/addresses"
nm --defined-only -n -S -t d "$program" | awk '$3 ~ /^[bBdDrRvV]$/ && NF == 4 { print $1 + 0, $2 + 0, $4 }' |
  awk -v touched="$profiles/addresses" '
    # Both lists go up by address: one walk puts each address in the object that holds it.
    BEGIN { more = (getline address < touched) > 0 }
    more {
      start = $1; end = $1 + ($2 > 0 ? $2 : 1)
      while (more && address + 0 < start) more = (getline address < touched) > 0
      if (more && address + 0 < end) print $3
      while (more && address + 0 < end) more = (getline address < touched) > 0
    }' >"$profiles/data"

cat "$profiles/functions" "$profiles/data" | LC_ALL=C sort -u >"$order"
echo "link-order.sh: $(wc -l <"$order") names written to ${order#"$root"/}" >&2
