#!/usr/bin/env bash
# Runs the given make targets one after another, as `make test` does, and ends with the wall time
# of each and of the whole (seconds), so that the cost of every stage of the tests can be read
# from one run. Stops at the first stage that fails, after printing the times so far.
# Usage: timed-stages.sh TARGET...
set -uo pipefail

names=()
elapsed=()
status=0
now_ms() { echo $(($(date +%s%N) / 1000000)); }
start_all=$(now_ms)
for target in "$@"; do
  start=$(now_ms)
  make --no-print-directory "$target"
  status=$?
  names+=("$target")
  elapsed+=($(($(now_ms) - start)))
  ((status == 0)) || break
done
total=$(($(now_ms) - start_all))

echo
printf '%-20s %9s\n' stage seconds
for i in "${!names[@]}"; do
  printf '%-20s %7d.%d\n' "${names[$i]}" $((elapsed[i] / 1000)) $((elapsed[i] % 1000 / 100))
done
printf '%-20s %7d.%d\n' total $((total / 1000)) $((total % 1000 / 100))
((status == 0)) || echo "stopped: ${names[-1]} failed (status $status)"
exit "$status"
