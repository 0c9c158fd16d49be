#!/usr/bin/env bash
# The Debian packages of a release build: vesk-cli-parse (the executables, their manual pages,
# vesk's page and completions) and libvesk-cli-parse-dev (headers, static libraries, the CMake
# package), built by cpack, free of lintian errors and of no-manual-page (lintian's output is
# printed), installed by dpkg -i with working executables, manual pages and CMake package, and
# removed by dpkg -r without a file left behind. Installs into the real system, hence root.
# Usage: check.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "$1" && pwd)
runtime=vesk-cli-parse
development=libvesk-cli-parse-dev
version=$(sed -n 's/^project(vesk_cli_parse VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_package.XXXXXX")
installed_here=false
cleanup() {
  if $installed_here; then dpkg -r "$development" "$runtime" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && cat "$2" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "dpkg -i needs root; run as root (CI does)"
for package in "$runtime" "$development"; do
  if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true) == "install ok installed" ]]; then
    fail "$package is already installed; remove it first (dpkg -r $package)"
  fi
done

rm -rf "$build_dir/packages"
(cd "$build_dir" && cpack -G DEB) >"$work/cpack.log" 2>&1 || fail "cpack -G DEB" "$work/cpack.log"
runtime_deb=$(ls "$build_dir"/packages/"$runtime"_*.deb)
development_deb=$(ls "$build_dir"/packages/"$development"_*.deb)
for deb in "$runtime_deb" "$development_deb"; do
  echo "package: $deb"
  dpkg-deb --field "$deb"
  dpkg-deb --contents "$deb"
done
runtime_files=$(dpkg-deb --contents "$runtime_deb")
development_files=$(dpkg-deb --contents "$development_deb")
[[ $(dpkg-deb --field "$development_deb" Depends) == "$runtime (= $version)" ]] ||
  fail "$development does not depend on $runtime (= $version)"
# The executables with a manual page each, and vesk's page, are in the runtime package.
for path in bin/cli_parse bin/vesk-parse bin/vesk-grammar share/man/man1/cli_parse.1.gz \
  share/man/man1/vesk-parse.1.gz share/man/man1/vesk-grammar.1.gz share/man/man1/vesk.1.gz; do
  grep -q " \./usr/$path\$" <<<"$runtime_files" || fail "$runtime lacks /usr/$path"
done
grep -q ' \./usr/lib/cmake/vesk_cli_parse/vesk_cli_parse-config\.cmake$' <<<"$development_files" ||
  fail "$development lacks the CMake package"
# The two archives a user links, and no other.
diff <(printf '%s\n' libvesk_cli_parse_case_runner.a libvesk_cli_parse_grammar.a) \
  <(grep -o '[^/]*\.a$' <<<"$development_files" | sort) >"$work/archives.diff" ||
  fail "$development ships other archives than grammar and case_runner" "$work/archives.diff"

# Errors, and an executable without its manual page, fail the check; the rest is shown.
lintian --fail-on error --display-level '>=warning' "$runtime_deb" "$development_deb" \
  >"$work/lintian.log" 2>&1 || fail "lintian found errors" "$work/lintian.log"
echo "lintian (errors none):"
sed 's/^/  /' "$work/lintian.log"
if grep -q "no-manual-page" "$work/lintian.log"; then fail "lintian: no-manual-page" "$work/lintian.log"; fi

dpkg -i "$runtime_deb" "$development_deb" >"$work/install.log" 2>&1 || fail "dpkg -i" "$work/install.log"
installed_here=true
if grep -qi "warning" "$work/install.log"; then fail "dpkg -i warned" "$work/install.log"; fi
mapfile -t files < <(dpkg -L "$runtime" "$development" | while read -r path; do [[ -f "$path" ]] && echo "$path"; done)

for executable in cli_parse vesk-parse vesk-grammar; do
  "/usr/bin/$executable" --help >"$work/help.txt" 2>&1 || fail "$executable --help" "$work/help.txt"
  [[ -s "$work/help.txt" ]] || fail "$executable --help printed nothing"
done
/usr/bin/cli_parse --list -q >"$work/installed_list.txt" 2>&1 || fail "the installed cli_parse --list" "$work/installed_list.txt"
"$build_dir/conformance/cli_parse" --list -q >"$work/built_list.txt" 2>&1 || fail "the built cli_parse --list" "$work/built_list.txt"
grep -q ': test$' "$work/built_list.txt" || fail "the built cli_parse lists no case" "$work/built_list.txt"
cmp -s "$work/installed_list.txt" "$work/built_list.txt" ||
  fail "the installed cli_parse does not list the cases of the build" "$work/installed_list.txt"
/usr/bin/cli_parse -q >"$work/run.log" 2>&1 || fail "the installed cli_parse fails its cases" "$work/run.log"
[[ $(/usr/bin/vesk-parse live start waffle) == 'Live { command: Start { id: "waffle", period: None } }' ]] ||
  fail "the installed vesk-parse"
# man finds each installed page by name and formats it without a complaint.
for page in cli_parse vesk-parse vesk-grammar vesk; do
  MANPAGER=cat MANWIDTH=80 man --warnings "$page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man $page" "$work/man.err"
  [[ ! -s "$work/man.err" ]] || fail "man $page warns" "$work/man.err"
  grep -q '^NAME' "$work/man.txt" || fail "man $page shows no NAME section" "$work/man.txt"
done
# Each shell finds vesk's completion in a place where it looks for completions of packages.
zsh -fc 'for dir in $fpath; do [[ -f $dir/_vesk ]] && exit 0; done; exit 1' ||
  fail "_vesk is in no directory of zsh's \$fpath"
fish -c 'for dir in $fish_complete_path; test -f $dir/vesk.fish; and exit 0; end; exit 1' ||
  fail "vesk.fish is in no directory of fish's \$fish_complete_path"
# bash-completion loads a command's completion from this directory when it is first completed.
[[ -f /usr/share/bash-completion/completions/vesk ]] ||
  fail "vesk's bash completion is not in /usr/share/bash-completion/completions"
# find_package finds the installed package in its default places.
mkdir -p "$work/consumer"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES NONE)
find_package(vesk_cli_parse CONFIG REQUIRED)
foreach(executable cli_parse vesk-parse vesk-grammar)
  get_target_property(location vesk_cli_parse::${executable} IMPORTED_LOCATION_RELEASE)
  message(STATUS "${executable} at ${location}")
endforeach()
if(NOT COMMAND cli_parse_discover_cases)
  message(FATAL_ERROR "no cli_parse_discover_cases")
endif()
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" >"$work/consumer.log" 2>&1 ||
  fail "find_package(vesk_cli_parse) after dpkg -i" "$work/consumer.log"
for executable in cli_parse vesk-parse vesk-grammar; do
  grep -q "$executable at /usr/bin/$executable" "$work/consumer.log" || fail "imported location" "$work/consumer.log"
done

# The -dev package goes first: it depends on the other.
dpkg -r "$development" "$runtime" >"$work/remove.log" 2>&1 || fail "dpkg -r" "$work/remove.log"
installed_here=false
if grep -qi "warning" "$work/remove.log"; then fail "dpkg -r warned" "$work/remove.log"; fi
for package in "$runtime" "$development"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ -z "$status" || "$status" == "un "* || "$status" == "pn "* ]] || fail "dpkg still knows $package: $status"
done
for path in "${files[@]}"; do
  if [[ -e "$path" ]]; then fail "dpkg -r left $path behind"; fi
done

echo "packages: ${#files[@]} files installed and removed cleanly"
