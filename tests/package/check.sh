#!/usr/bin/env bash
# The Debian package of a release build: built by cpack, free of lintian errors (its warnings are
# printed), installed by dpkg -i with working executables and CMake package, and removed by
# dpkg -r without a file left behind. Installs into the real system, hence root.
# Usage: check.sh BUILD_DIR
set -euo pipefail

build_dir=$(cd "$1" && pwd)
package=vesk-cli-parse
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_package.XXXXXX")
installed_here=false
cleanup() {
  if $installed_here; then dpkg -r "$package" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && cat "$2" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "dpkg -i needs root; run as root (CI does)"
if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true) == "install ok installed" ]]; then
  fail "$package is already installed; remove it first (dpkg -r $package)"
fi

rm -rf "$build_dir/packages"
(cd "$build_dir" && cpack -G DEB) >"$work/cpack.log" 2>&1 || fail "cpack -G DEB" "$work/cpack.log"
deb=$(ls "$build_dir"/packages/"$package"_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

# Errors fail the check; warnings and notes are shown for the record.
lintian --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian found errors" "$work/lintian.log"
echo "lintian (errors none):"
sed 's/^/  /' "$work/lintian.log"

dpkg -i "$deb" >"$work/install.log" 2>&1 || fail "dpkg -i" "$work/install.log"
installed_here=true
if grep -qi "warning" "$work/install.log"; then fail "dpkg -i warned" "$work/install.log"; fi
mapfile -t files < <(dpkg -L "$package" | while read -r path; do [[ -f "$path" ]] && echo "$path"; done)

[[ $(/usr/bin/cli_parse --list -q | wc -l) -eq 43 ]] || fail "the installed cli_parse does not list 43 cases"
/usr/bin/cli_parse -q >"$work/run.log" 2>&1 || fail "the installed cli_parse fails its cases" "$work/run.log"
[[ $(/usr/bin/vesk-parse live start waffle) == 'Live { command: Start { id: "waffle", period: None } }' ]] ||
  fail "the installed vesk-parse"
# man finds the installed page by name and formats it without a complaint.
MANPAGER=cat MANWIDTH=80 man --warnings vesk >"$work/man.txt" 2>"$work/man.err" ||
  fail "man vesk" "$work/man.err"
[[ ! -s "$work/man.err" ]] || fail "man vesk warns" "$work/man.err"
grep -q '^NAME' "$work/man.txt" || fail "man vesk shows no NAME section" "$work/man.txt"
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
find_package(vesk_cli_parse 1.10 CONFIG REQUIRED)
get_target_property(location vesk_cli_parse::cli_parse IMPORTED_LOCATION_RELEASE)
message(STATUS "cli_parse at ${location}")
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" >"$work/consumer.log" 2>&1 ||
  fail "find_package(vesk_cli_parse) after dpkg -i" "$work/consumer.log"
grep -q "cli_parse at /usr/bin/cli_parse" "$work/consumer.log" || fail "imported location" "$work/consumer.log"

dpkg -r "$package" >"$work/remove.log" 2>&1 || fail "dpkg -r" "$work/remove.log"
installed_here=false
if grep -qi "warning" "$work/remove.log"; then fail "dpkg -r warned" "$work/remove.log"; fi
status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
[[ -z "$status" || "$status" == "un "* || "$status" == "pn "* ]] || fail "dpkg still knows $package: $status"
for path in "${files[@]}"; do
  if [[ -e "$path" ]]; then fail "dpkg -r left $path behind"; fi
done

echo "package: ${#files[@]} files installed and removed cleanly"
