# Shared by the bench scripts (sourced, not run): the Debian packages they need and the release
# build of the targets they measure. Expects $root, $build and $results; defines say.

say() { echo "$(basename "$0"): $*" >&2; }

bench_packages=(
  cmake ninja-build g++ libc-bin binutils jq util-linux
  libbenchmark-dev libcli11-dev libgtest-dev doctest-dev hyperfine valgrind time
)

# As root installs what is missing with apt-get; otherwise prints the command and stops.
install_packages() {
  local missing=() package status
  for package in "${bench_packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -ne 0 ]]; then
    say "missing packages: ${missing[*]}"
    say "install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# Configures $build in release mode and builds the named targets; the log goes to $results.
build_targets() {
  mkdir -p "$results"
  say "building in $build (log: $results/build.log)"
  # g++ 12 reports a false -Wrestrict inside std::string at -O3; it stays a warning here so
  # that the release build of unchanged sources goes through.
  if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCHMARKS=ON -DCMAKE_CXX_FLAGS=-Wno-error=restrict &&
    cmake --build "$build" --target "$@"; } >"$results/build.log" 2>&1; then
    tail -30 "$results/build.log" >&2
    say "build failed"
    exit 1
  fi
}
