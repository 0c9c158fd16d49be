#!/usr/bin/env bash
# Runs a command (a Windows program under Wine) with a console: Wine makes one of the
# pseudo-terminal that script opens. The program's standard output and error go to a file, shown
# when it ends, because the console's drawing on the pseudo-terminal is no readable log.
# Usage: on_console.sh COMMAND [ARGUMENT...]
set -euo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/on_console.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
script -qec "$(printf '%q ' "$@") >$(printf '%q' "$log") 2>&1" /dev/null </dev/null >/dev/null ||
  status=$?
cat "$log"
exit "$status"
