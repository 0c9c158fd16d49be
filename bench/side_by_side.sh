#!/usr/bin/env bash
# Prints, for the machine it runs on, a full run of the 43 cases by cli_parse side by side with
# its peers: a GoogleTest and a doctest binary that run the same 43 checks one after another, and
# an empty statically linked program (the floor). The processors are restricted with taskset to
# 1, 2, 4 and all of them; at all of them the isolated mode (--isolate) is one more row. A
# second table puts one case as its own process (`--exact parse_ring`, as CTest and Bazel run a
# case) and the listing beside the floor. A third puts the full run beside the floor of a run
# with a thread of its own for each case: a program that creates, yields to and joins 43
# threads as the run loop does, and does nothing else (bench/floor/threads_alone.cpp).
#
#   bench/side_by_side.sh
#
# Environment: VESK_BENCH_ROUNDS (interleaved rounds, 60), VESK_BENCH_RUNS (starts of each
# program per round, 5). Every figure is the median over rounds × runs starts, each started
# directly (no shell) with standard output on /dev/null: wall time from the start to the end of
# the wait, CPU time the user + system time of the child (bench/side_by_side/process_rounds.cpp).
# Raw figures go to build/bench-release/results/side_by_side/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-release"
results="$build/results/side_by_side"
rounds=${VESK_BENCH_ROUNDS:-60}
runs=${VESK_BENCH_RUNS:-5}

# shellcheck source=bench/common.sh
source "$root/bench/common.sh"

install_packages
build_targets cli_parse catalogue_gtest catalogue_doctest floor_static floor_threads \
  process_rounds

# Every program is measured from a fresh copy in one directory: an executable that the linker
# has just written starts measurably slower than a copy of it (its file pages are cached in
# smaller pieces), which would favour whichever program was built longest ago.
bin="$results/bin"
rm -rf "$bin"
mkdir -p "$bin"
cp "$build/conformance/cli_parse" "$build/bench/catalogue_gtest" "$build/bench/catalogue_doctest" \
  "$build/bench/floor_static" "$build/bench/floor_threads" "$build/bench/process_rounds" "$bin/"

processors=$(nproc)
counts=()
for count in 1 2 4; do
  ((count < processors)) && counts+=("$count")
done
counts+=("$processors")

load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

measure() {  # processor count
  local count=$1
  say "$count processors: $rounds rounds of $runs runs (load: $(load))"
  taskset -c "0-$((count - 1))" "$bin/process_rounds" "$rounds" "$runs" \
    -- cli_parse "$bin/cli_parse" \
    -- gtest "$bin/catalogue_gtest" \
    -- doctest "$bin/catalogue_doctest" \
    -- floor "$bin/floor_static" \
    -- one_case "$bin/cli_parse" --exact parse_ring \
    -- list "$bin/cli_parse" --list \
    -- threads "$bin/floor_threads" >"$results/$count.tsv"
}
for count in "${counts[@]}"; do
  measure "$count"
done
# The isolated mode in rounds of its own: its 43 processes leave the machine busy for a while
# after they end (their memory and tasks are freed on every processor), and among the others
# the program started right after it paid for that, 0.1 to 0.2 ms a start.
say "$processors processors, --isolate: $rounds rounds of $runs runs (load: $(load))"
taskset -c "0-$((processors - 1))" "$bin/process_rounds" "$rounds" "$runs" \
  -- isolate "$bin/cli_parse" --isolate >>"$results/$processors.tsv"

# The figures of one program at one processor count: wall and CPU ms.
wall() { awk -F'\t' -v n="$2" '$1 == n { print $2 }' "$results/$1.tsv"; }
cpu() { awk -F'\t' -v n="$2" '$1 == n { print $3 }' "$results/$1.tsv"; }
pair() { printf '%.2f / %.2f' "$(wall "$1" "$2")" "$(cpu "$1" "$2")"; }
# Ours over the lesser of the two peers' figures, wall and CPU each on its own.
ratio_to_best_peer() {  # processor count, our program
  awk -v ow="$(wall "$1" "$2")" -v oc="$(cpu "$1" "$2")" \
    -v gw="$(wall "$1" gtest)" -v gc="$(cpu "$1" gtest)" \
    -v dw="$(wall "$1" doctest)" -v dc="$(cpu "$1" doctest)" \
    'BEGIN { bw = gw < dw ? gw : dw; bc = gc < dc ? gc : dc; printf "%.2f / %.2f", ow / bw, oc / bc }'
}
ratio_to_floor() {  # processor count, our program
  awk -v ow="$(wall "$1" "$2")" -v oc="$(cpu "$1" "$2")" \
    -v fw="$(wall "$1" floor)" -v fc="$(cpu "$1" floor)" \
    'BEGIN { printf "%.2f / %.2f", ow / fw, oc / fc }'
}
# Ours minus the thread floor, wall and CPU ms.
above_threads() {  # processor count
  awk -v ow="$(wall "$1" cli_parse)" -v oc="$(cpu "$1" cli_parse)" \
    -v tw="$(wall "$1" threads)" -v tc="$(cpu "$1" threads)" \
    'BEGIN { printf "%.2f / %.2f", ow - tw, oc - tc }'
}
label() { (($1 == processors)) && echo "$1 (all)" || echo "$1"; }

echo "# $(date -u '+%F %H:%M') UTC, $processors processors, load $load_before before and $(load) after;" \
  "$rounds rounds × $runs runs, medians, wall / CPU ms"
echo
echo "| processors | \`cli_parse\` wall / CPU ms | GoogleTest | doctest | floor | ratio to the best peer, wall / CPU |"
echo "|---|---|---|---|---|---|"
for count in "${counts[@]}"; do
  echo "| $(label "$count") | $(pair "$count" cli_parse) | $(pair "$count" gtest) |" \
    "$(pair "$count" doctest) | $(pair "$count" floor) | $(ratio_to_best_peer "$count" cli_parse) |"
done
echo "| $(label "$processors"), \`--isolate\` | $(pair "$processors" isolate) |" \
  "$(pair "$processors" gtest) | $(pair "$processors" doctest) | $(pair "$processors" floor) |" \
  "$(ratio_to_best_peer "$processors" isolate) |"
echo
echo "| processors | \`cli_parse --exact parse_ring\` wall / CPU ms | \`cli_parse --list\` | floor | one case to the floor, wall / CPU |"
echo "|---|---|---|---|---|"
for count in "${counts[@]}"; do
  echo "| $(label "$count") | $(pair "$count" one_case) | $(pair "$count" list) |" \
    "$(pair "$count" floor) | $(ratio_to_floor "$count" one_case) |"
done
echo
echo "| processors | 43 threads alone wall / CPU ms | their ratio to the best peer | \`cli_parse\` above them |"
echo "|---|---|---|---|"
for count in "${counts[@]}"; do
  echo "| $(label "$count") | $(pair "$count" threads) | $(ratio_to_best_peer "$count" threads) |" \
    "$(above_threads "$count") |"
done
