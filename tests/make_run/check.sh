#!/usr/bin/env bash
# `make run ARGS=...` redirected to a file holds cli_parse's output alone, also when the release
# build has something to rebuild and says so: the build's own lines go to standard error.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_make_run.XXXXXX")
trap 'rm -rf "$work"' EXIT
schema="$root/../shared/data/junit-10.xsd"

fail() {
  echo "FAILED: $1" >&2
  shift
  for file in "$@"; do echo "--- $file:" >&2; head -c 2000 "$file" >&2; echo >&2; done
  exit 1
}

# As a user types it in the project's root, not as a sub-make of the Makefile's own targets. (With
# `make -C DIR`, make itself announces the directory on standard output before it reads the
# Makefile; `make -C DIR --no-print-directory run` keeps it quiet.)
user_make() {
  (cd "$root" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make run "$@")
}

# A source file newer than its object: the build has work to do and reports it.
touch "$root/conformance/cli_parse/main.cpp"
VESK_TEST_UNSTABLE=1 user_make \
  ARGS='-Z unstable-options --format junit --test-threads 1' >"$work/report.xml" 2>"$work/build.log" ||
  fail "make run with the junit format" "$work/build.log"
[[ -s "$work/build.log" ]] || fail "the rebuild wrote nothing to standard error; the check saw no build output"
[[ $(head -c 5 "$work/report.xml") == "<?xml" ]] || fail "the report does not begin with <?xml" "$work/report.xml"
if [[ -f "$schema" ]]; then
  xmllint --noout --schema "$schema" "$work/report.xml" 2>"$work/xmllint.log" ||
    fail "the report is not a valid junit document" "$work/xmllint.log" "$work/report.xml"
fi

# Nothing to rebuild: the listing is byte for byte the executable's own.
user_make ARGS='--list' >"$work/listing" 2>"$work/quiet.log" || fail "make run --list" "$work/quiet.log"
"$root/build/release/conformance/cli_parse" --list >"$work/direct"
cmp -s "$work/listing" "$work/direct" || fail "make run --list differs from cli_parse --list" "$work/listing"

echo "make run: standard output is the report alone (junit after a rebuild, listing after none)"
