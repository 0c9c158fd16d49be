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
# Beside them, tests/consumer_names: a program that defines functions under the names of the
# libraries' internal helpers, built the same ways; and the names the installed archives export.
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

build_example() {  # EXAMPLE WAY [CMAKE ARGS...]: a project of examples/ or tests/
  local example=$1 way=$2
  shift 2
  local dir="$work/$example.$way" source="$root/examples/$example"
  [[ -d $source ]] || source="$root/tests/$example"
  cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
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

# The consumer that names its own functions like the libraries' helpers: it links, and the
# grammar and the runner answer as the installed executables do.
check_consumer_names() {  # WAY
  local consumer="$work/consumer_names.$1/consumer_names" log="$work/consumer_names.$1"
  local words
  for words in "send" "send $(printf '\xff')" "--help" "live start waffle --period 600"; do
    # shellcheck disable=SC2086 # the words are split as a shell would
    expect_status "$(status_of "$work/prefix/bin/vesk-parse" $words)" "$log.parse" "$consumer" parse $words
    # shellcheck disable=SC2086
    cmp -s <("$work/prefix/bin/vesk-parse" $words) "$log.parse.out" ||
      fail "consumer_names parse $words differs from vesk-parse" "$log.parse.out"
  done
  expect_status 101 "$log.run" "$consumer"
  expect_in "$log.run.out" "running 2 tests"
  expect_in "$log.run.out" "test result: FAILED. 1 passed; 1 failed; 0 ignored"
  expect_status 101 "$log.refused" "$consumer" --test-threads 0
  cmp -s <("$work/prefix/bin/cli_parse" --test-threads 0 2>&1) "$log.refused.err" ||
    fail "consumer_names refuses --test-threads 0 otherwise than cli_parse" "$log.refused.err"
  echo "examples: consumer_names ($1): the libraries call their own helpers"
}

status_of() {  # COMMAND...: prints the status the command ends with
  local status=0
  "$@" >/dev/null 2>&1 || status=$?
  echo "$status"
}

# Each name that an installed archive exports is a name that the installed headers declare: the
# word of each piece of it (namespaces, classes, functions) appears in a header, comments aside.
check_exported_names() {  # PREFIX
  local prefix=$1 words="$work/header_words" archive
  find "$prefix/include/vesk" -name '*.hpp' -exec sed 's://.*$::' {} + |
    grep -o '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$words"
  for archive in "$prefix"/lib/libvesk_cli_parse_*.a; do
    nm -g --defined-only -C "$archive" | grep -o 'vesk::[A-Za-z0-9_:]*[A-Za-z0-9_]' | sort -u |
      while IFS= read -r name; do
        tr -s ':' '\n' <<<"$name" | grep -qvxF -f "$words" && echo "$name"
      done >"$work/unexported_names" || true
    [[ ! -s "$work/unexported_names" ]] ||
      fail "$(basename "$archive") exports names that no installed header declares" "$work/unexported_names"
  done
  [[ $(find "$prefix/lib" -name 'libvesk_cli_parse_*.a' | wc -l) -eq 2 ]] ||
    fail "expected the two archives grammar and case_runner in $prefix/lib" <(ls "$prefix/lib")
  echo "examples: the two archives of $prefix export the names of the installed headers alone"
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
check_exported_names "$work/prefix"
check_exported_names "$work/clang_prefix"
for example in vesk_front_end own_cases consumer_names; do
  build_example "$example" installed -DCMAKE_PREFIX_PATH="$work/prefix"
  build_example "$example" subproject -DVESK_CLI_PARSE_SOURCE="$root"
  build_example "$example" clang_user -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER=clang++
  build_example "$example" clang_library -DCMAKE_PREFIX_PATH="$work/clang_prefix" \
    -DCMAKE_CXX_COMPILER=g++
done
strict="-Wall -Wextra -Wpedantic -Werror -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast"
for example in vesk_front_end own_cases consumer_names; do
  build_example "$example" strict_g++ -DVESK_CLI_PARSE_SOURCE="$root" -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$strict -Wuseless-cast"
  build_example "$example" strict_clang++ -DVESK_CLI_PARSE_SOURCE="$root" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$strict"
done
for way in installed subproject clang_user clang_library strict_g++ strict_clang++; do
  check_front_end "$way"
  check_own_cases "$way"
  check_consumer_names "$way"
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
