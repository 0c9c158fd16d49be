#!/usr/bin/env bash
# Prints what a test run passed over, from the JUnit files that ctest wrote (--output-junit): one
# line a test that did not run, with the reason the test gave, so that a green `make test` never
# hides a test that could not run here. Prints nothing when every test ran.
# Usage: skipped-tests.sh JUNIT_FILE...
set -euo pipefail

for file in "$@"; do
  [[ -f $file ]] || continue
  awk -v build="$(dirname "$file")" '
    function unescape(text) {
      gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
      gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
      return text
    }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
      status = $0; sub(/.*status="/, "", status); sub(/".*/, "", status)
      reason = ""; want_reason = 0
      if (status == "disabled") printf "disabled (%s): %s\n", build, unescape(name)
    }
    want_reason && reason == "" { reason = $0 }
    /: Skipped$/ { want_reason = 1 }
    /<\/testcase>/ {
      if (status == "notrun") {
        printf "skipped (%s): %s: %s\n", build, unescape(name),
               reason == "" ? "no reason given" : unescape(reason)
      }
      status = ""
    }
  ' "$file"
done
