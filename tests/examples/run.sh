#!/usr/bin/env bash
# Builds the two examples of examples/ the ways a user does, against a release build installed
# into a temporary prefix (find_package) and against this source tree (add_subdirectory), and
# checks what each does:
#   vesk_front_end: help and version on standard output with status 0, a fault in the words on
#     standard error with status 2, a command handed to its subcommand's stub;
#   own_cases: its listing, a run's report naming the example's own file and line, and ctest's
#     verdicts (passed, failed, skipped, and the expected stop passed).
# Both are also built with clang++ against the package that g++ built, and with g++ against the
# libraries built and installed by clang++: the public functions are the same symbols whichever
# compiler builds the library or its user. And as a subproject of a parent that builds with
# strict warnings as errors, with each compiler: this project's sources and headers pass them.
# Usage: run.sh RELEASE_BUILD_DIR
set -euo pipefail

build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_examples.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:-$(nproc)}

# shellcheck source=../shell_checks.sh
source "$root/tests/shell_checks.sh"

expect_status() {  # WANTED LOG COMMAND...
  local wanted=$1 log=$2 status=0
  shift 2
  "$@" >"$log.out" 2>"$log.err" || status=$?
  [[ $status -eq $wanted ]] || fail "$* ended with status $status, not $wanted" "$log.err"
}

build_example() {  # EXAMPLE WAY [CMAKE ARGS...]
  local example=$1 way=$2
  shift 2
  local dir="$work/$example.$way"
  cmake -S "$root/examples/$example" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
    >"$dir.configure.log" 2>&1 || fail "configuring $example ($way)" "$dir.configure.log"
  cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 ||
    fail "building $example ($way)" "$dir.build.log"
}

check_front_end() {  # WAY
  local vesk="$work/vesk_front_end.$1/vesk" log="$work/front_end.$1"
  expect_status 0 "$log.version" "$vesk" --version
  printf 'vesk 1.10.21\n' | cmp -s - "$log.version.out" ||
    fail "the version is one whole line" "$log.version.out"
  expect_status 0 "$log.help" "$vesk" --help
  expect_in "$log.help.out" "Usage: vesk"
  expect_status 2 "$log.fault" "$vesk" send
  [[ -s $log.fault.err && ! -s $log.fault.out ]] || fail "a fault in the words goes to standard error alone" "$log.fault.err"
  expect_status 0 "$log.live" "$vesk" live start waffle --period 600
  expect_in "$log.live.out" 'not built yet: Start { id: "waffle", period: Some(600) }'
  echo "examples: vesk_front_end ($1): version, help, a fault (status 2), live start"
}

check_own_cases() {  # WAY
  local dir="$work/own_cases.$1" log="$work/own_cases.$1"
  local cases="$dir/own_cases" source="$root/examples/own_cases/cases.cpp"
  expect_status 0 "$log.list" "$cases" --list -q
  diff <(printf '%s\n' adds_small_numbers adds_large_numbers reads_counts_from_the_network \
    refuses_a_negative_count | sed 's/$/: test/') "$log.list.out" >"$log.list.diff" ||
    fail "own_cases --list" "$log.list.diff"
  # The failing check's line and the case's own line, as the source has them.
  local fail_line describe_line
  fail_line=$(grep -n '"2 + 2 is not 5"' "$source" | cut -d: -f1)
  describe_line=$(grep -n 'describe_case("adds_large_numbers"' "$source" | cut -d: -f1)
  expect_status 101 "$log.run" "$cases"
  expect_in "$log.run.out" "test adds_large_numbers ... FAILED"
  expect_line "$log.run.out" "examples/own_cases/cases\\.cpp:$fail_line:[0-9]+"
  expect_in "$log.run.out" "2 + 2 is not 5"
  expect_in "$log.run.out" "test result: FAILED. 2 passed; 1 failed; 1 ignored"
  VESK_TEST_UNSTABLE=1 expect_status 0 "$log.json" "$cases" -Z unstable-options --list \
    --format json --exact adds_large_numbers
  expect_line "$log.json.out" "\"start_line\": $describe_line,"
  ctest --test-dir "$dir" >"$log.ctest" 2>&1 && fail "ctest passed although a case fails" "$log.ctest"
  expect_line "$log.ctest" 'own\.adds_small_numbers \.+ +Passed'
  expect_line "$log.ctest" 'own\.adds_large_numbers \.+\*+Failed'
  expect_line "$log.ctest" 'own\.reads_counts_from_the_network \.+\*+Skipped'
  expect_line "$log.ctest" 'own\.refuses_a_negative_count \.+ +Passed'
  echo "examples: own_cases ($1): listing, the failing line $fail_line reported, ctest verdicts"
}

# Each C++ block of the README is a whole file of examples/, named on the line before it, so the
# builds below build what the README shows.
readme_blocks() {  # prints "PATH" lines and writes each block to $work/readme/<n>
  awk -v dir="$work/readme" '
    /^```cpp$/ { inside = 1; n++; file = dir "/" n; printf "" > file; print named; next }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print > file; next }
    NF { named = $0 }
  ' "$root/README.md"
}
mkdir -p "$work/readme"
block=0
while IFS= read -r named; do
  block=$((block + 1))
  path=$(sed -n 's/^`\(examples\/[^`]*\)`, the whole file:$/\1/p' <<<"$named")
  [[ -n $path ]] || fail "README C++ block $block is not introduced as a whole file of examples/: $named"
  diff "$root/$path" "$work/readme/$block" >"$work/readme/$block.diff" ||
    fail "README C++ block $block differs from $path" "$work/readme/$block.diff"
done < <(readme_blocks)
[[ $block -ge 2 ]] || fail "expected the README's two C++ examples, found $block"
echo "examples: the README's $block C++ blocks are the example files they name"

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install" "$work/install.log"
# The libraries alone, built by clang++ and installed into a prefix of their own.
cmake -S "$root" -B "$work/clang_package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++ -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_EXECUTABLES=OFF \
  >"$work/clang_package.configure.log" 2>&1 ||
  fail "configuring the libraries with clang++" "$work/clang_package.configure.log"
cmake --build "$work/clang_package" -j "$jobs" >"$work/clang_package.build.log" 2>&1 ||
  fail "building the libraries with clang++" "$work/clang_package.build.log"
cmake --install "$work/clang_package" --prefix "$work/clang_prefix" >"$work/clang_install.log" 2>&1 ||
  fail "installing the libraries built with clang++" "$work/clang_install.log"
for example in vesk_front_end own_cases; do
  build_example "$example" installed -DCMAKE_PREFIX_PATH="$work/prefix"
  build_example "$example" subproject -DVESK_CLI_PARSE_SOURCE="$root"
  build_example "$example" clang_user -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER=clang++
  build_example "$example" clang_library -DCMAKE_PREFIX_PATH="$work/clang_prefix" \
    -DCMAKE_CXX_COMPILER=g++
done
strict="-Wall -Wextra -Wpedantic -Werror -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast"
for example in vesk_front_end own_cases; do
  build_example "$example" strict_g++ -DVESK_CLI_PARSE_SOURCE="$root" -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$strict -Wuseless-cast"
  build_example "$example" strict_clang++ -DVESK_CLI_PARSE_SOURCE="$root" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$strict"
done
for way in installed subproject clang_user clang_library strict_g++ strict_clang++; do
  check_front_end "$way"
  check_own_cases "$way"
done
# As a subproject nothing but the libraries is built: no test of this project reaches the
# parent's ctest, and no package setting reaches its CPack.
ctest --test-dir "$work/own_cases.subproject" -N >"$work/subproject.tests" 2>&1
expect_in "$work/subproject.tests" "Total Tests: 4"
grep -q 'CPACK_PACKAGE_NAME' "$work/own_cases.subproject/CMakeCache.txt" &&
  fail "the subproject set a CPack variable of the parent" "$work/own_cases.subproject/CMakeCache.txt"
# The directory where cli_parse would be built exists, so that its absence below means something.
[[ -d "$work/own_cases.subproject/vesk_cli_parse/conformance" ]] ||
  fail "the subproject has no build directory for the conformance layer"
[[ ! -e "$work/own_cases.subproject/vesk_cli_parse/conformance/cli_parse" ]] ||
  fail "the subproject built cli_parse"
echo "examples: both built against the installed package and as a subproject, and across" \
  "compilers (clang++ user of the g++ package, g++ user of the clang++ libraries), and under a" \
  "parent's strict warnings with g++ and clang++"
