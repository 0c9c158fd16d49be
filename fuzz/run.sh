#!/usr/bin/env bash
# Builds the five fuzz targets with clang, libFuzzer and the address and undefined-behaviour
# sanitizers, then runs each for a bounded time on a scratch copy of its seed corpus.
#
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 30; TARGET is any of parse_cli run_options terminfo reports
# grammar_model (default: all). The build goes to build/fuzz and the scratch corpora, findings and logs to
# build/fuzz/work (VESK_FUZZ_BUILD_DIR and VESK_FUZZ_WORK_DIR move them). The scratch corpora are
# kept between runs, so later runs start from what earlier ones found; fuzz/corpus is only read.
#
# Exit status: 0 when no target found anything; 1 when at least one found a crash, a hang or a
# broken property (the path of each finding is printed: minimise it with the target's
# -minimize_crash=1 and save it under fuzz/regressions/TARGET/); 2 on bad arguments or a failed
# build.
#
# VESK_FUZZ_TOLERATE (comma-separated violation kinds, see fuzz/fuzz_entry.cpp) is passed through
# for exploratory runs past known faults; leave it unset for a verdict.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
if [[ ! "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: $0 [SECONDS_PER_TARGET] [TARGET...]" >&2
  exit 2
fi
shift || true

# Longest input per target: a command line of a few dozen words, a compiled description (the
# largest installed ones are a few KiB), a page of captured output, vesk's grammar model on one
# line (27 KiB).
declare -A max_len=([parse_cli]=512 [run_options]=512 [terminfo]=8192 [reports]=4096
  [grammar_model]=32768)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(parse_cli run_options terminfo reports grammar_model)
for target in "${targets[@]}"; do
  if [[ -z "${max_len[$target]:-}" ]]; then
    echo "unknown fuzz target: $target (known: ${!max_len[*]})" >&2
    exit 2
  fi
done

build=${VESK_FUZZ_BUILD_DIR:-$root/build/fuzz}
work=${VESK_FUZZ_WORK_DIR:-$build/work}

# Every library is instrumented for coverage (fuzzer-no-link); only the fuzz executables link
# libFuzzer's main. -O1 keeps the runs fast and the stack traces readable; asserts stay on.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DVESK_SANITIZE=address,undefined \
  -DVESK_BUILD_TESTS=OFF \
  -DVESK_BUILD_FUZZERS=ON >/dev/null || exit 2
cmake --build "$build" --target "${targets[@]/#/fuzz_}" || exit 2

found=0
summary=()
for target in "${targets[@]}"; do
  corpus=$work/corpus/$target
  findings=$work/findings/$target
  log=$work/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/"

  echo "== fuzz_$target for ${seconds}s (log: $log)"
  status=0
  "$build/fuzz/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || status=$?

  done_line=$(grep -E "cov: [0-9]+ ft: [0-9]+" "$log" | tail -n 1 | sed -E "s/.*(cov: [0-9]+ ft: [0-9]+).*/\1/" || true)
  rate=$(grep -E '^stat::average_exec_per_sec:' "$log" | awk '{print $2}' || true)
  if [[ $status -ne 0 ]]; then
    found=1
    finding=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -n 1 | sed 's/Test unit written to //')
    summary+=("$target: FOUND a problem; input: ${finding:-see $log}; log: $log")
    grep -E 'ERROR: |property violated|SUMMARY' "$log" | head -n 5 >&2 || true
  else
    summary+=("$target: nothing found; ${rate:-?} exec/s; ${done_line:-no final line}")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $found
