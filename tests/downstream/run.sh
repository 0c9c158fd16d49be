#!/usr/bin/env bash
# Installs a built cli_parse into a temporary prefix and checks the CTest registration of its
# cases from the downstream project beside this script:
#   1. the cases of cli_parse, registered through find_package, pass as one test each (as many
#      as `cli_parse --list -q` lists), and each test runs exactly its own case;
#   2. on a runner with an ignored case and a case expected to stop, the ignored case is reported
#      as skipped, the other two pass, and every test carries the label of its kind;
#   3. a listing that fails stops ctest with the runner's error line;
#   4. TEST_SUFFIX, WORKING_DIRECTORY, TEST_LIST and XML_OUTPUT_DIR reach the tests, and
#      DISCOVERY_MODE POST_BUILD lists when the runner is built;
#   5. prefixes, extra arguments and listed names that would end or escape the generated scripts'
#      quoting stay exactly their text;
#   6. refused registrations fail at configure time with their reason;
#   7. a runner replaced by a different one with an older time is listed again;
#   8. the module works when the package was loaded in another directory (a subproject);
#   9. cases named like the runner's options are run by name: the failing ones fail, the passing
#      one passes; a case whose name ends an ignored one's is not skipped; a name with a ";" gets
#      its own junit file; an ignored case run with --include-ignored that passes is Passed;
#  10. cli_parse_check_compatibility: the committed model passes, a grammar that removes an
#      option fails with the break's witness, and the same break accepted passes.
# Usage: run.sh BUILD_DIR FIXTURE_RUNNER OPTION_NAMED_RUNNER
set -euo pipefail

build_dir=$1
fixture_runner=$2
option_named_runner=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_downstream.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=../shell_checks.sh
source "$here/../shell_checks.sh"

expect_words() {  # FILE TEXT: TEXT in the file, wherever CMake's message wrapped its lines
  tr -s '[:space:]' ' ' <"$1" | grep -qF -- "$2" ||
    fail "expected \"$2\" in the output of $(basename "$1")" "$1"
}

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install" "$work/install.log"

configure() {  # NAME [CMAKE ARGS...]
  local name=$1
  shift
  cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    >"$work/$name.configure.log" 2>&1 || fail "configuring $name" "$work/$name.configure.log"
}

# 1. The cases of the installed cli_parse, as many tests as it lists cases.
case_count=$("$work/prefix/bin/cli_parse" --list -q | grep -c ': test$') ||
  fail "the installed cli_parse lists no case"
configure cases
ctest --test-dir "$work/cases" -j 2 >"$work/cases.log" 2>&1 || fail "ctest over cli_parse" "$work/cases.log"
expect_in "$work/cases.log" "100% tests passed, 0 tests failed out of $case_count"
ctest --test-dir "$work/cases" -V -R '^cli_parse\.parse_live_start$' >"$work/one.log" 2>&1 ||
  fail "ctest -R parse_live_start" "$work/one.log"
expect_in "$work/one.log" "\"--exact\" \"--\" \"parse_live_start\""
expect_in "$work/one.log" "running 1 test"
expect_in "$work/one.log" "Test timeout computed to be: 60"
expect_in "$work/one.log" "test parse_live_start ... ok"
expect_in "$work/one.log" "100% tests passed, 0 tests failed out of 1"

fixture() {  # NAME SCENARIO [CMAKE ARGS...]: the fixture runner registered as SCENARIO says
  local name=$1 scenario=$2
  shift 2
  configure "$name" -DDOWNSTREAM_SCENARIO="$scenario" -DDOWNSTREAM_RUNNER="$fixture_runner" "$@"
}

# The name of the fixture's case that holds what the generated scripts must quote.
odd='fixture_odd[[]==]"\;${x}'

# 2. Ignored and expected-to-stop cases, and the labels.
fixture kinds kinds
ctest --test-dir "$work/kinds" >"$work/kinds.log" 2>&1 || fail "ctest over the fixture" "$work/kinds.log"
expect_line "$work/kinds.log" 'fixture\.fixture_passes \.+ +Passed'
expect_line "$work/kinds.log" 'fixture\.fixture_stops \.+ +Passed'
expect_line "$work/kinds.log" 'fixture\.fixture_ignored \.+\*+Skipped'
expect_line "$work/kinds.log" 'fixture\.fixture_ignored \(Skipped\)'
expect_in "$work/kinds.log" "fixture.$odd ."
expect_in "$work/kinds.log" "100% tests passed, 0 tests failed out of 4"
ctest --test-dir "$work/kinds" -N -L '^test$' >"$work/labels.log" 2>&1
expect_in "$work/labels.log" "Total Tests: 4"

# 3. A listing that fails: the runner refuses to start when the file that an engine asks it to
#    create cannot be created, with status 101 and its error line.
configure refused
if TEST_PREMATURE_EXIT_FILE="$work/no/such/directory/marker" \
  ctest --test-dir "$work/refused" >"$work/refused.log" 2>&1; then
  fail "ctest passed although the listing failed" "$work/refused.log"
fi
expect_in "$work/refused.log" "failed with status 101"
expect_in "$work/refused.log" "error: cannot write the file that TEST_PREMATURE_EXIT_FILE names ($work/no/such/directory/marker): not found (os error 2)"

# 4. The options. The odd name's test runs its own case: the name reached the runner unchanged.
fixture options options
ctest --test-dir "$work/options" -V >"$work/options.log" 2>&1 || fail "ctest with the options" "$work/options.log"
expect_line "$work/options.log" 'fixture\.fixture_passes\.sfx \.+ +Passed'
expect_in "$work/options.log" "100% tests passed, 0 tests failed out of 4"
expect_in "$work/options.log" "Working Directory: $work/options/cwd"
expect_in "$work/options.log" "test $odd ... ok"
for name in fixture_passes fixture_ignored fixture_stops "$odd"; do
  [[ -s "$work/options/xml/fixture.$name.sfx.xml" ]] || fail "no junit file for $name" "$work/options.log"
done
expect_in "$work/options/xml/fixture.fixture_stops.sfx.xml" 'name="fixture_stops" time='
printf '%s\n' fixture.fixture_passes.sfx fixture.fixture_ignored.sfx fixture.fixture_stops.sfx \
  "fixture.$odd.sfx" >"$work/expected_test_list.txt"
diff "$work/expected_test_list.txt" "$work/options/test_list.txt" >"$work/test_list.diff" ||
  fail "TEST_LIST" "$work/test_list.diff"

# POST_BUILD: before the build one test says the runner is not built; the build lists (a listing
# that fails, fails the build), and ctest then reads the tests without listing again.
fixture post_build post_build
ctest --test-dir "$work/post_build" -N >"$work/not_built.log" 2>&1 || fail "ctest -N before the build" "$work/not_built.log"
expect_in "$work/not_built.log" "built.NOT_BUILT"
if TEST_PREMATURE_EXIT_FILE="$work/no/such/directory/marker" \
  cmake --build "$work/post_build" >"$work/post_build_refused.log" 2>&1; then
  fail "the build passed although its listing failed" "$work/post_build_refused.log"
fi
expect_in "$work/post_build_refused.log" "error: cannot write the file that TEST_PREMATURE_EXIT_FILE names"
cmake --build "$work/post_build" >"$work/post_build.log" 2>&1 || fail "building the runner" "$work/post_build.log"
TEST_PREMATURE_EXIT_FILE="$work/no/such/directory/marker" \
  ctest --test-dir "$work/post_build" -N >"$work/post_build_listed.log" 2>&1 ||
  fail "ctest listed again after the build" "$work/post_build_listed.log"
expect_in "$work/post_build_listed.log" "Total Tests: 4"
ctest --test-dir "$work/post_build" >"$work/post_build_run.log" 2>&1 || fail "ctest after the build" "$work/post_build_run.log"
expect_in "$work/post_build_run.log" "100% tests passed, 0 tests failed out of 4"

# 5. Hostile texts: a prefix that closes a bracket argument and adds a command, an extra argument
#    that closes one, and extra arguments that a CMake list would merge into one.
fixture hostile hostile
ctest --test-dir "$work/hostile" -V >"$work/hostile.log" 2>&1 || fail "ctest over hostile texts" "$work/hostile.log"
expect_in "$work/hostile.log" "100% tests passed, 0 tests failed out of 12"
expect_line "$work/hostile.log" 'x\]==\] message\(FATAL_ERROR INJECTED\) #fixture_passes \.+ +Passed'
expect_in "$work/hostile.log" '"--exact" "a]==]b" "--" "fixture_passes"'
expect_in "$work/hostile.log" '"--exact" "[" "--skip" "]" "--" "fixture_passes"'

# 6. Refused at configure time, with the reason.
refused_configure() {  # NAME EXPECTED-TEXT SCENARIO [CMAKE ARGS...]
  local name=$1 expected=$2 scenario=$3
  shift 3
  if cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DDOWNSTREAM_SCENARIO="$scenario" -DDOWNSTREAM_RUNNER="$fixture_runner" "$@" \
    >"$work/$name.configure.log" 2>&1; then
    fail "configuring $name passed" "$work/$name.configure.log"
  fi
  expect_words "$work/$name.configure.log" "$expected"
}
for timeout in 0 -1 abc; do
  refused_configure "timeout_$timeout" \
    "DISCOVERY_TIMEOUT takes a whole number of seconds above 0 (was \"$timeout\")" \
    kinds -DDOWNSTREAM_TIMEOUT="$timeout"
done
refused_configure imported_post_build \
  "but downstream_runner is imported, not built here: use DISCOVERY_MODE PRE_TEST" imported_post_build

# 7. The runner replaced by a copy of another runner, older than the first listing.
cp -p "$fixture_runner" "$work/swapped_runner"
configure swapped -DDOWNSTREAM_SCENARIO=kinds -DDOWNSTREAM_RUNNER="$work/swapped_runner"
ctest --test-dir "$work/swapped" -N >"$work/swapped_first.log" 2>&1
expect_in "$work/swapped_first.log" "Total Tests: 4"
cp -p "$work/prefix/bin/cli_parse" "$work/older_runner"
touch -d "2001-01-01" "$work/older_runner"
cp -p "$work/older_runner" "$work/swapped_runner"
ctest --test-dir "$work/swapped" -N >"$work/swapped.log" 2>&1
expect_in "$work/swapped.log" "Total Tests: $case_count"

# 8. The package loaded in a subdirectory, the cases registered from the top directory.
fixture subproject subproject
ctest --test-dir "$work/subproject" >"$work/subproject.log" 2>&1 || fail "ctest as a subproject" "$work/subproject.log"
expect_in "$work/subproject.log" "100% tests passed, 0 tests failed out of 4"

# 9. Names that spell options or that a careless registration confuses, and an ignored case that
#    runs and passes.
configure odd_names -DDOWNSTREAM_SCENARIO=odd_names -DDOWNSTREAM_RUNNER="$option_named_runner"
if ctest --test-dir "$work/odd_names" >"$work/odd_names.log" 2>&1; then
  fail "ctest passed although four cases fail" "$work/odd_names.log"
fi
for name in --help --list -q --ignored; do
  expect_line "$work/odd_names.log" "fixture\\.$name \\.+\\*+Failed"
done
for name in --exact parse 'a;b'; do
  expect_line "$work/odd_names.log" "fixture\\.$name \\.+ +Passed"
done
expect_line "$work/odd_names.log" 'fixture\.slow_parse \.+\*+Skipped'
# Only the ignored case carries the skip pattern; `parse`, whose name ends slow_parse's, does not.
ctest --test-dir "$work/odd_names" --show-only=json-v1 >"$work/odd_names.json" 2>&1
[[ $(grep -o 'SKIP_REGULAR_EXPRESSION' "$work/odd_names.json" | wc -l) -eq 1 ]] ||
  fail "a case other than slow_parse got the skip pattern" "$work/odd_names.json"
expect_in "$work/odd_names.log" "50% tests passed, 4 tests failed out of 8"
[[ -s "$work/odd_names/xml/fixture.a;b.xml" ]] || fail "no junit file for a;b" "$work/odd_names.log"
fixture include_ignored include_ignored
ctest --test-dir "$work/include_ignored" >"$work/include_ignored.log" 2>&1 ||
  fail "ctest with --include-ignored" "$work/include_ignored.log"
expect_line "$work/include_ignored.log" 'fixture\.fixture_ignored \.+ +Passed'
expect_in "$work/include_ignored.log" "100% tests passed, 0 tests failed out of 4"

# 10. The compatibility test of the package against the committed model.
model="$here/../../docs/models/vesk-1.10.21.json"
jq '(.root.subcommands[] | select(.name == "live") | .subcommands[] | select(.name == "start")
     | .arguments) |= map(select(.id != "period"))' "$model" >"$work/broken.json"
printf '# removed in this release\nargument-removed | live start --period | replaced by --interval\n' \
  >"$work/accept.txt"
configure compatibility -DDOWNSTREAM_SCENARIO=compatibility -DDOWNSTREAM_MODEL="$model" \
  -DDOWNSTREAM_BROKEN_MODEL="$work/broken.json" -DDOWNSTREAM_ACCEPT="$work/accept.txt"
if ctest --test-dir "$work/compatibility" -V >"$work/compatibility.log" 2>&1; then
  fail "ctest passed although a grammar breaks the model" "$work/compatibility.log"
fi
expect_line "$work/compatibility.log" 'grammar\.kept \.+ +Passed'
expect_line "$work/compatibility.log" 'grammar\.broken \.+\*+Failed'
expect_line "$work/compatibility.log" 'grammar\.accepted \.+ +Passed'
expect_in "$work/compatibility.log" "witness: vesk live start --period 1 1"
expect_in "$work/compatibility.log" "breaking, accepted: replaced by --interval"

echo "downstream: $case_count cases passed; skipped, expected-stop and labels right; failing listing refused;" \
  "options, POST_BUILD, hostile texts, refusals, re-listing and subproject use right;" \
  "cases named like options run by name; an ignored case that passes is Passed;" \
  "the compatibility test passes, fails on a break and passes with it accepted"
