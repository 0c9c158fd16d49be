#!/usr/bin/env bash
# Builds the benchmarks in release mode, measures cli_parse against its peers and prints one
# table (figure, ours, peer, ratio = ours / peer), every value a median over repeated runs.
#
#   bench/run.sh                      every figure
#   bench/run.sh process startup      only the named groups: parse process startup scaling callgrind
#
# Environment: VESK_BENCH_ROUNDS (hyperfine rounds, 5), VESK_BENCH_RUNS (runs per round, 30),
# VESK_BENCH_REPETITIONS (Google Benchmark repetitions, 10). Details (raw JSON, ldd, the top of
# the callgrind profile) go to build/bench-release/results/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-release"
results="$build/results"
rounds=${VESK_BENCH_ROUNDS:-5}
runs=${VESK_BENCH_RUNS:-30}
repetitions=${VESK_BENCH_REPETITIONS:-10}
groups=("$@")
[[ ${#groups[@]} -eq 0 ]] && groups=(parse process startup scaling callgrind)

# shellcheck source=bench/common.sh
source "$root/bench/common.sh"

targets=(cli_parse cli_parse_static parse_benchmark catalogue_gtest catalogue_doctest
  floor_dynamic floor_static floor_cxx_runtime runner_scaling)

# --- numbers -------------------------------------------------------------------------------
table="$results/table.tsv"
row() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$table"; }  # figure, ours, peer

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan";
  else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

fmt() { awk -v v="$1" -v d="$2" 'BEGIN { printf("%." d "f", v) }'; }
thousandths() { awk -v v="$1" 'BEGIN { printf("%.0f", v / 1000) }'; }

bin="$build"
cli_parse="$bin/conformance/cli_parse"
cli_parse_static="$bin/bench/cli_parse_static"
gtest="$bin/bench/catalogue_gtest"
doctest="$bin/bench/catalogue_doctest"
floor_dynamic="$bin/bench/floor_dynamic"
floor_static="$bin/bench/floor_static"
floor_cxx="$bin/bench/floor_cxx_runtime"

# 1. Parse: ns and allocations per parse, ours against CLI11 building its tree each time and
# against CLI11 parsing alone on a tree built once.
figure_parse() {
  say "parse: $repetitions repetitions of each benchmark"
  local json="$results/parse.json"
  "$bin/bench/parse_benchmark" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
  local vector peer label value
  pick() {  # run name, field
    jq -r --arg run "$1" --arg field "$2" \
      '.benchmarks[] | select(.run_name == $run and .aggregate_name == "median") | .[$field]' "$json"
  }
  for vector in live_start poll_session send live_amend_signoff_list failing_unknown; do
    for peer in cli11_build_parse cli11_prebuilt; do
      label="CLI11 build+parse"
      [[ $peer == cli11_prebuilt ]] && label="CLI11 parse, prebuilt tree"
      row "parse $vector: ns (vs $label)" "$(fmt "$(pick "ours/$vector" cpu_time)" 0)" \
        "$(fmt "$(pick "$peer/$vector" cpu_time)" 0)"
      row "parse $vector: allocations (vs $label)" \
        "$(fmt "$(pick "ours/$vector" allocs_per_parse)" 1)" \
        "$(fmt "$(pick "$peer/$vector" allocs_per_parse)" 1)"
    done
  done
}

# Runs hyperfine $rounds times over the named commands; leaves one JSON file per round.
# Arguments: output stem, hyperfine output mode, then name/command pairs.
hyperfine_rounds() {
  local stem=$1 output=$2 round
  shift 2
  local args=()
  while [[ $# -gt 0 ]]; do
    args+=(-n "$1" "$2")
    shift 2
  done
  for ((round = 1; round <= rounds; round++)); do
    hyperfine -N --style none --warmup 3 --runs "$runs" --output="$output" \
      --export-json "$results/$stem.$round.json" "${args[@]}" >/dev/null 2>>"$results/hyperfine.log"
  done
}

# Median over rounds of a per-round value of one command, in ms. jq expression on the result.
round_median_ms() {  # stem, name, expression
  local round
  for ((round = 1; round <= rounds; round++)); do
    jq -r --arg name "$2" ".results[] | select(.command == \$name) | ($3) * 1000" \
      "$results/$1.$round.json"
  done | median
}

# Peak RSS in KiB, median over $runs runs of /usr/bin/time -v, output to a pipe.
peak_rss_kib() {
  local i
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -v -o "$results/time.txt" "$@" | cat >/dev/null
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$results/time.txt"
  done | median
}

# 2. Whole process: the default run of all 43 cases, output to a pipe.
figure_process() {
  say "whole process: $rounds rounds of $runs runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  hyperfine_rounds process pipe \
    cli_parse "$cli_parse" cli_parse_1_thread "$cli_parse --test-threads 1" \
    gtest "$gtest" doctest "$doctest" floor_dynamic "$floor_dynamic" floor_static "$floor_static"
  local -A wall cpu rss
  local name
  for name in cli_parse cli_parse_1_thread gtest doctest floor_dynamic floor_static; do
    wall[$name]=$(round_median_ms process "$name" .median)
    cpu[$name]=$(round_median_ms process "$name" '.user + .system')
  done
  rss[cli_parse]=$(peak_rss_kib "$cli_parse")
  rss[cli_parse_1_thread]=$(peak_rss_kib "$cli_parse" --test-threads 1)
  rss[gtest]=$(peak_rss_kib "$gtest")
  rss[doctest]=$(peak_rss_kib "$doctest")
  rss[floor_dynamic]=$(peak_rss_kib "$floor_dynamic")
  rss[floor_static]=$(peak_rss_kib "$floor_static")
  local ours peer
  for pair in cli_parse:gtest cli_parse:doctest cli_parse_1_thread:gtest \
    cli_parse:floor_dynamic cli_parse:floor_static; do
    ours=${pair%%:*} peer=${pair##*:}
    local who="cli_parse"
    [[ $ours == cli_parse_1_thread ]] && who="cli_parse --test-threads 1"
    row "run 43 cases: wall ms ($who vs $peer)" "$(fmt "${wall[$ours]}" 2)" \
      "$(fmt "${wall[$peer]}" 2)"
    row "run 43 cases: user+sys ms ($who vs $peer)" "$(fmt "${cpu[$ours]}" 2)" \
      "$(fmt "${cpu[$peer]}" 2)"
    row "run 43 cases: peak RSS KiB ($who vs $peer)" "${rss[$ours]}" "${rss[$peer]}"
  done
}

# Dynamic loader start-up in cycles (LD_DEBUG=statistics), median over $runs runs.
loader_cycles() {
  local i
  for ((i = 0; i < runs; i++)); do
    LD_DEBUG=statistics "$@" 2>&1 >/dev/null |
      awk '/total startup time in dynamic loader/ { print $(NF - 1); found = 1; exit }
           END { if (!found) print 0 }'
  done | median
}

# 3. Start-up: what cli_parse links, and a listing against the empty program.
figure_startup() {
  say "start-up: $rounds rounds of $runs runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  # A static executable maps no shared object; ldd says so and fails.
  ldd "$cli_parse" >"$results/ldd.cli_parse.txt" 2>&1 || true
  ldd "$floor_dynamic" >"$results/ldd.floor_dynamic.txt" 2>&1 || true
  row "shared objects mapped (ldd; cli_parse vs floor_dynamic)" \
    "$(grep -c '=>\|/ld-linux' "$results/ldd.cli_parse.txt" || true)" \
    "$(grep -c '=>\|/ld-linux' "$results/ldd.floor_dynamic.txt" || true)"
  hyperfine_rounds startup null \
    list "$cli_parse --list" list_static "$cli_parse_static --list" \
    floor_dynamic "$floor_dynamic" floor_cxx_runtime "$floor_cxx" floor_static "$floor_static"
  local -A wall cpu
  local name
  for name in list list_static floor_dynamic floor_cxx_runtime floor_static; do
    wall[$name]=$(round_median_ms startup "$name" .median)
    cpu[$name]=$(round_median_ms startup "$name" '.user + .system')
  done
  local -A shown=([list]="cli_parse --list" [list_static]="cli_parse_static --list"
    [floor_dynamic]=floor_dynamic [floor_cxx_runtime]=floor_cxx_runtime [floor_static]=floor_static)
  local pair ours peer label
  for pair in list:floor_dynamic list:floor_cxx_runtime list:list_static \
    floor_cxx_runtime:floor_dynamic list_static:floor_static; do
    ours=${pair%%:*} peer=${pair##*:}
    label="${shown[$ours]} vs ${shown[$peer]}"
    row "start-up wall ms ($label)" "$(fmt "${wall[$ours]}" 2)" "$(fmt "${wall[$peer]}" 2)"
    row "start-up user+sys ms ($label)" "$(fmt "${cpu[$ours]}" 2)" "$(fmt "${cpu[$peer]}" 2)"
  done
  row "dynamic loader kcycles (LD_DEBUG=statistics; cli_parse --list vs floor_dynamic)" \
    "$(thousandths "$(loader_cycles "$cli_parse" --list)")" \
    "$(thousandths "$(loader_cycles "$floor_dynamic")")"
}

# 4. Runner scaling: µs per trivial case through execute_run, against one thread create+join.
figure_scaling() {
  say "runner scaling (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  "$bin/bench/runner_scaling" >"$results/scaling.tsv"
  local thread
  thread=$(awk -F'\t' '$1 == "thread_create_join" { print $2 }' "$results/scaling.tsv")
  awk -F'\t' '$1 == "run_loop" { print $2, $3, $4 }' "$results/scaling.tsv" |
    while read -r cases workers us; do
      row "run loop µs per trivial case: $cases cases, $workers workers (vs thread create+join, 2 MiB stack)" \
        "$(fmt "$us" 1)" "$(fmt "$thread" 1)"
    done
}

# 5. Instruction counts under callgrind.
callgrind_total() {  # name, command...
  local name=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$results/callgrind.$name.out" "$@" \
    >/dev/null 2>"$results/callgrind.$name.log"
  awk '/^(summary|totals):/ { print $2; exit }' "$results/callgrind.$name.out"
}

figure_callgrind() {
  say "callgrind"
  local -A ir
  ir[cli_parse]=$(callgrind_total cli_parse "$cli_parse")
  ir[list]=$(callgrind_total cli_parse_list "$cli_parse" --list)
  ir[gtest]=$(callgrind_total gtest "$gtest")
  ir[doctest]=$(callgrind_total doctest "$doctest")
  ir[floor_dynamic]=$(callgrind_total floor_dynamic "$floor_dynamic")
  ir[floor_static]=$(callgrind_total floor_static "$floor_static")
  ir[floor_cxx_runtime]=$(callgrind_total floor_cxx_runtime "$floor_cxx")
  ir[list_static]=$(callgrind_total cli_parse_static_list "$cli_parse_static" --list)
  callgrind_annotate --inclusive=no "$results/callgrind.cli_parse.out" \
    >"$results/callgrind.cli_parse.self.txt" 2>&1
  callgrind_annotate --inclusive=yes "$results/callgrind.cli_parse.out" \
    >"$results/callgrind.cli_parse.inclusive.txt" 2>&1
  local -A shown=([cli_parse]=cli_parse [list]="cli_parse --list" [gtest]=gtest
    [doctest]=doctest [floor_dynamic]=floor_dynamic [floor_static]=floor_static
    [floor_cxx_runtime]=floor_cxx_runtime [list_static]="cli_parse_static --list")
  local pair ours peer
  for pair in cli_parse:gtest cli_parse:doctest cli_parse:floor_dynamic cli_parse:floor_static \
    list:floor_dynamic list:list_static floor_cxx_runtime:floor_dynamic list_static:floor_static; do
    ours=${pair%%:*} peer=${pair##*:}
    row "instructions (callgrind; ${shown[$ours]} vs ${shown[$peer]})" "${ir[$ours]}" \
      "${ir[$peer]}"
  done
}

print_table() {
  echo "| figure | ours | peer | ratio |"
  echo "|---|---:|---:|---:|"
  awk -F'\t' '{ ratio = ($3 + 0 == 0) ? "–" : sprintf("%.3g", $2 / $3)
    printf "| %s | %s | %s | %s |\n", $1, $2, $3, ratio }' "$table"
}

install_packages
build_targets "${targets[@]}"
: >"$table"
for group in "${groups[@]}"; do
  case $group in
    parse | process | startup | scaling | callgrind) "figure_$group" ;;
    *)
      say "unknown group '$group' (parse, process, startup, scaling, callgrind)"
      exit 1
      ;;
  esac
done
echo "# $(date -u +%F) $(nproc) cores, $(g++ --version | head -1); load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
print_table
