#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing.
# As root it uses apt-get; otherwise it prints the exact command to run and stops. Everything it
# and apt-get print goes to standard error: `make run`'s standard output is cli_parse's alone.
set -euo pipefail
exec 1>&2

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  # The linker that places cli_parse's hot functions side by side (cmake/VeskLinkOrder.cmake).
  lld
  libgtest-dev libgmock-dev libbenchmark-dev
  ncurses-bin ncurses-term libxml2-utils
  # The readers that judge the json and junit reports in the fuzz properties and their replay.
  nlohmann-json3-dev libxml2-dev
  bash bash-completion zsh fish groff mandoc man-db ruby-mdl jq
  # vesk-grammar reads grammar models with it.
  nlohmann-json3-dev
  # Bazel, offline with Debian's rules_java (tests/bazel); the Debian package and its checks.
  bazel-bootstrap bazel-rules-java dpkg-dev lintian
  # Windows executables, run under Wine (tests/windows).
  g++-mingw-w64-x86-64-posix wine64
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
