#!/usr/bin/env bash
# Installs a built cli_parse into a temporary prefix and checks the CTest registration of its
# cases from the downstream project beside this script:
#   1. the 43 cases of cli_parse, registered through find_package, pass as 43 tests, and each
#      test runs exactly its own case;
#   2. on a runner with an ignored case and a case expected to stop, the ignored case is reported
#      as skipped, the other two pass, and every test carries the label of its kind;
#   3. a listing that fails stops ctest with the runner's error line.
# Usage: run.sh BUILD_DIR FIXTURE_RUNNER
set -euo pipefail

build_dir=$1
fixture_runner=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_downstream.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && cat "$2" >&2
  exit 1
}

expect_in() {  # FILE TEXT
  grep -qF -- "$2" "$1" || fail "expected \"$2\" in the output of $(basename "$1")" "$1"
}

expect_line() {  # FILE EXTENDED-REGEX
  grep -qE -- "$2" "$1" || fail "expected a line matching /$2/ in $(basename "$1")" "$1"
}

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install" "$work/install.log"

configure() {  # NAME [CMAKE ARGS...]
  local name=$1
  shift
  cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    >"$work/$name.configure.log" 2>&1 || fail "configuring $name" "$work/$name.configure.log"
}

# 1. The 43 cases of the installed cli_parse.
configure cases
ctest --test-dir "$work/cases" -j 2 >"$work/cases.log" 2>&1 || fail "ctest over cli_parse" "$work/cases.log"
expect_in "$work/cases.log" "100% tests passed, 0 tests failed out of 43"
ctest --test-dir "$work/cases" -V -R '^cli_parse\.parse_live_start$' >"$work/one.log" 2>&1 ||
  fail "ctest -R parse_live_start" "$work/one.log"
expect_in "$work/one.log" "\"--exact\" \"parse_live_start\""
expect_in "$work/one.log" "running 1 test"
expect_in "$work/one.log" "Test timeout computed to be: 60"
expect_in "$work/one.log" "test parse_live_start ... ok"
expect_in "$work/one.log" "100% tests passed, 0 tests failed out of 1"

# 2. Ignored and expected-to-stop cases, and the labels.
configure kinds -DDOWNSTREAM_RUNNER="$fixture_runner"
ctest --test-dir "$work/kinds" >"$work/kinds.log" 2>&1 || fail "ctest over the fixture" "$work/kinds.log"
expect_line "$work/kinds.log" 'fixture\.fixture_passes \.+ +Passed'
expect_line "$work/kinds.log" 'fixture\.fixture_stops \.+ +Passed'
expect_line "$work/kinds.log" 'fixture\.fixture_ignored \.+\*+Skipped'
expect_line "$work/kinds.log" 'fixture\.fixture_ignored \(Skipped\)' 
expect_in "$work/kinds.log" "100% tests passed, 0 tests failed out of 3"
ctest --test-dir "$work/kinds" -N -L '^test$' >"$work/labels.log" 2>&1
expect_in "$work/labels.log" "Total Tests: 3"

# 3. A listing that fails: the runner refuses to start when the file that an engine asks it to
#    create cannot be created, with status 101 and its error line.
configure refused
if TEST_PREMATURE_EXIT_FILE="$work/no/such/directory/marker" \
  ctest --test-dir "$work/refused" >"$work/refused.log" 2>&1; then
  fail "ctest passed although the listing failed" "$work/refused.log"
fi
expect_in "$work/refused.log" "failed with status 101"
expect_in "$work/refused.log" "error: cannot write the file that TEST_PREMATURE_EXIT_FILE names ($work/no/such/directory/marker): not found (os error 2)"

echo "downstream: 43 cases passed; skipped, expected-stop and labels right; failing listing refused"
