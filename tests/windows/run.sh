#!/usr/bin/env bash
# The grammar's executables built for Windows, run under Wine beside the Linux build: for each
# word vector of the grammar's seed corpus (fuzz/corpus/parse_cli, words split at NUL bytes) and
# the vectors below, vesk-parse.exe and `vesk-grammar.exe parse` write the same bytes to
# standard output and standard error, and end with the same status, as vesk-parse and
# `vesk-grammar parse` on Linux; so do vesk-grammar's manual page, reference and completions;
# and cli_parse.exe runs the cases for a set of command lines with Linux's report, and writes
# the same files. Each Windows program gets its words through run_words.exe, which starts it
# with a 16-bit command line of exactly those words: no shell, and no conversion by Wine of the
# Linux words' bytes.
#
# A Windows command line is 16-bit text: it carries every character, and surrogates that pair
# with nothing, but not bytes. A seed with a word that is not valid UTF-8 therefore runs on Linux
# alone; its Windows counterpart is a word with a lone surrogate, which both builds see as the
# same three bytes (ED A0 80 for U+D800) and refuse or keep alike.
# Usage: run.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR [WINDOWS_DEBUG_BUILD_DIR]
# (the last with misbehaving_windows_cases built, whose fault reports are checked too: a Debug
# build's report takes the most stack)
set -euo pipefail

linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
windows_debug=${3:+$(cd "$3" && pwd)}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cli_parse_windows.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=../shell_checks.sh
source "$root/tests/shell_checks.sh"

export WINEDEBUG=-all WINEPREFIX="$windows/wine-prefix"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -static \
  -I"$root/src" "$root/tests/windows/run_words.cpp" "$root/src/common/wide_text.cpp" \
  "$root/src/common/utf8.cpp" -o "$windows/run_words.exe"
wineboot --init >/dev/null 2>&1

hex_words() {  # WORD...: "x" and each word's bytes in hexadecimal, one argument each
  local word
  for word in "$@"; do
    printf 'x'
    printf '%s' "$word" | od -An -v -tx1 | tr -d ' \n'
    printf ' '
  done
}

compared=0
same_on_both() {  # NAME LINUX_PROGRAM WINDOWS_PROGRAM WORD...: one program, both platforms
  local name=$1 on_linux_program=$2 on_windows_program=$3
  shift 3
  local -a hex
  read -r -a hex <<<"$(hex_words "$@")"
  local on_linux=0 on_windows=0
  "$on_linux_program" "$@" >"$work/linux.out" 2>"$work/linux.err" || on_linux=$?
  wine "$windows/run_words.exe" "$on_windows_program" ${hex[@]+"${hex[@]}"} \
    >"$work/windows.out" 2>"$work/windows.err" || on_windows=$?
  [[ $on_linux -eq $on_windows ]] ||
    fail "$name: status $on_windows on Windows, $on_linux on Linux" "$work/windows.err"
  cmp -s "$work/linux.out" "$work/windows.out" ||
    fail "$name: the standard output differs" <(diff <(od -c "$work/linux.out") <(od -c "$work/windows.out"))
  cmp -s "$work/linux.err" "$work/windows.err" ||
    fail "$name: the standard error differs" <(diff "$work/linux.err" "$work/windows.err")
  compared=$((compared + 1))
}

compare() {  # NAME WORD...: vesk-parse and vesk-grammar parse
  local name=$1
  shift
  same_on_both "$name (vesk-parse)" "$linux/tools/vesk-parse" "$windows/tools/vesk-parse.exe" "$@"
  same_on_both "$name (vesk-grammar parse)" "$linux/tools/vesk_grammar/vesk-grammar" \
    "$windows/tools/vesk_grammar/vesk-grammar.exe" parse "$@"
}

skipped=()
for seed in "$root"/fuzz/corpus/parse_cli/*; do
  words=()
  while IFS= read -r -d '' word; do words+=("$word"); done < <(cat "$seed" && printf '\0')
  if ! iconv -f UTF-8 -t UTF-8 "$seed" >/dev/null 2>&1; then
    skipped+=("$(basename "$seed")")
    continue
  fi
  compare "$(basename "$seed")" "${words[@]}"
done

lone=$'\xed\xa0\x80'  # U+D800 in the three bytes of its value
compare "a text with a lone surrogate" send "a${lone}z"
compare "a path with a lone surrogate" new-alarm me 10m --message-file "C:\\tmp\\m${lone}sg" hi
compare "a path of non-ASCII words" new-alarm me 10m --message-file 'C:\Users\José\€ notes\ünï.txt'
compare "a path with slashes of both kinds" new-alarm me 10m --message-file '/a\b/c\'
compare "quotes and backslashes" setup 'say "hi" \" \\" \' 'tab	and'$'\n''line'
compare "an empty word" send ''
compare "emoji and escapes" live context-save me $'\U0001F600' $'\u200b\u0301'
compare "the help" --help
compare "a subcommand's help" help live start
compare "the version" --version
# vesk-grammar's other outputs (dated by SOURCE_DATE_EPOCH, so that both days are one), and the
# grammar read from the committed model, by a name relative to the working directory.
export SOURCE_DATE_EPOCH=1700000000
cd "$root"
for words in man markdown "completion bash" "completion zsh" "completion fish" model \
  "diff docs/models/vesk-1.10.21.json" "diff --format markdown docs/models/vesk-1.10.21.json" \
  "parse --model docs/models/vesk-1.10.21.json live start waffle --period 600" \
  "parse --model docs/models/vesk-1.10.21.json send" "parse --model no/such/model.json send"; do
  # shellcheck disable=SC2086 # the words are split as a shell would
  same_on_both "vesk-grammar $words" "$linux/tools/vesk_grammar/vesk-grammar" \
    "$windows/tools/vesk_grammar/vesk-grammar.exe" $words
done
# cli_parse.exe: its report on both streams, the files it writes and its status as on Linux,
# times aside. Each run starts in an empty directory of its own, whose files are compared after.
times_aside() { sed -E 's/finished in [0-9.]+s/finished in Xs/; s/"exec_time": [0-9.e+-]+/"exec_time": X/; s/ <[0-9.]+s>$/ <Xs>/'; }
reports=0
same_report() {  # WORD...: cli_parse's words
  local words="$*" on_linux=0 on_windows=0
  local -a hex
  read -r -a hex <<<"$(hex_words "$@")"
  rm -rf "$work/on_linux" "$work/on_windows"
  mkdir "$work/on_linux" "$work/on_windows"
  (cd "$work/on_linux" && VESK_TEST_UNSTABLE=1 "$linux/conformance/cli_parse" "$@") \
    >"$work/linux.out" 2>"$work/linux.err" || on_linux=$?
  (cd "$work/on_windows" && VESK_TEST_UNSTABLE=1 wine "$windows/run_words.exe" \
    "$windows/conformance/cli_parse.exe" ${hex[@]+"${hex[@]}"}) \
    >"$work/windows.out" 2>"$work/windows.err" || on_windows=$?
  [[ $on_linux -eq $on_windows ]] ||
    fail "cli_parse $words: status $on_windows on Windows, $on_linux on Linux" "$work/windows.err"
  # With more than one worker the cases end in no fixed order: the lines are compared as a set,
  # and in order where one worker runs them or nothing runs.
  local in_order=cat
  [[ " $words " == *" --test-threads 1 "* || " $words " == *" --list "* ]] || in_order="sort"
  cmp -s <(times_aside <"$work/linux.out" | $in_order) <(times_aside <"$work/windows.out" | $in_order) ||
    fail "cli_parse $words: the report differs" <(diff "$work/linux.out" "$work/windows.out")
  cmp -s "$work/linux.err" "$work/windows.err" ||
    fail "cli_parse $words: the standard error differs" <(diff "$work/linux.err" "$work/windows.err")
  cmp -s <(cd "$work/on_linux" && ls -A) <(cd "$work/on_windows" && ls -A) ||
    fail "cli_parse $words: the files written differ" \
      <(diff <(ls -A "$work/on_linux") <(ls -A "$work/on_windows"))
  local file
  for file in "$work/on_linux"/*; do
    [[ -f $file ]] || continue
    cmp -s <(times_aside <"$file") <(times_aside <"$work/on_windows/${file##*/}") ||
      fail "cli_parse $words: ${file##*/} differs" \
        <(diff "$file" "$work/on_windows/${file##*/}")
  done
  reports=$((reports + 1))
}
# Among them words outside the ANSI code page that Windows gives main's argv in: there the Greek
# "α" would become "a" and a filter would match cases it does not name; CJK and Greek in a file
# name and in a value that an error repeats; and a lone surrogate, the same three bytes on both.
for words in "" "-q" "--test-threads 1" "--isolate -q" "--list" "--list --ignored" \
  "parse_live -q" "--exact parse_ring -q" "--skip live -q" "--format terse" "--bogus" \
  "--test-threads 0" "-Z unstable-options --format json" "pαrse_live -q" \
  "--exact pαrse_ring -q" "--isolate -q pαrse_ring" \
  "--format Ωμέγα解析" "--format a${lone}z" "--test-threads 1 --logfile Ωμέγα_日誌.log -q parse_ring"; do
  # shellcheck disable=SC2086 # the words are split as a shell would
  same_report $words
done
# Colour asked for, with TERM absent or naming no terminal and MSYSCON unset: into a pipe, no
# colour at all and Linux's bytes; on a console (script's pseudo-terminal, of which Wine makes
# one), the words in colour, which Wine's console draws on the terminal as escape sequences.
for term in "" no-such-terminal; do
  with_term=(env -u TERM -u MSYSCON -u NO_COLOR ${term:+TERM=$term})
  "${with_term[@]}" "$linux/conformance/cli_parse" --color always --test-threads 1 |
    cat >"$work/linux.out"
  "${with_term[@]}" wine "$windows/conformance/cli_parse.exe" --color always --test-threads 1 |
    cat >"$work/windows.out"
  cmp -s <(times_aside <"$work/linux.out") <(times_aside <"$work/windows.out") ||
    fail "cli_parse --color always into a pipe, TERM '$term': the report differs" \
      <(diff "$work/linux.out" "$work/windows.out")
  ! grep -q $'\e' "$work/windows.out" ||
    fail "cli_parse.exe --color always wrote escape sequences into a pipe" "$work/windows.out"
done
env -u TERM -u MSYSCON -u NO_COLOR script -qec \
  "wine $(printf '%q' "$windows/conformance/cli_parse.exe") --test-threads 1 --exact parse_ring" \
  /dev/null </dev/null >"$work/console.out"
grep -q $'\e\\[32mok' "$work/console.out" ||
  fail "cli_parse.exe on a console: no green \"ok\"" <(cat -v "$work/console.out")
echo "windows: --color always into a pipe writes no colour (TERM absent, TERM unknown);" \
  "on a console, the words are coloured"
# A case that ends the process with a fault: reported by the run in its own process, and by the
# run's note on the case's process under --isolate, the case's first words kept, and in time (a
# child that overflowed its stack once waited for Wine's debugger for ever, and so did a Debug
# build's run, whose report did not fit in the stack that the overflow left).
holds() {  # FILE TEXT: TEXT, lines and all, somewhere in FILE
  [[ $(<"$1") == *"$2"* ]] || fail "expected in $(basename "$1"): $2" "$1"
}
faults=0
for row in "overflows_its_stack STATUS_STACK_OVERFLOW (0xC00000FD)" \
  "touches_a_bad_address STATUS_ACCESS_VIOLATION (0xC0000005)"; do
  read -r case exception <<<"$row"
  for run in "$windows " "$windows --isolate" ${windows_debug:+"$windows_debug "}; do
    read -r build isolation <<<"$run"
    status=0
    # shellcheck disable=SC2086 # no word, or the one word
    timeout 60 wine "$build/tests/runner/windows/misbehaving_windows_cases.exe" --exact "$case" \
      -q $isolation >"$work/fault.out" 2>"$work/fault.err" || status=$?
    [[ $status -eq 101 ]] ||
      fail "$case $isolation ($build): status $status, not 101" "$work/fault.err"
    if [[ -z $isolation ]]; then
      holds "$work/fault.err" "error: case $case ended the process by the system exception $exception
said so first"
    else
      holds "$work/fault.out" "---- $case stdout ----
said so first
note: the case's process exited with the exception code $exception before the case ended"
    fi
    faults=$((faults + 1))
  done
done
# A case whose name is outside the ANSI code page, named on the command line and found by its
# child process under --isolate (which reads the request from its environment).
status=0
# shellcheck disable=SC2046 # one argument for each word
wine "$windows/run_words.exe" "$windows/tests/runner/windows/misbehaving_windows_cases.exe" \
  $(hex_words --isolate --exact "passes_ω日" -q) >"$work/named.out" 2>"$work/named.err" || status=$?
[[ $status -eq 0 ]] || fail "passes_ω日 under --isolate: status $status" "$work/named.out"
holds "$work/named.out" "test result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; 3 filtered out"
echo "windows: $faults runs of a case that ends the process with a fault are reported, in the" \
  "run's process and under --isolate${windows_debug:+, and in a Debug build}"
echo "windows: cli_parse.exe gives Linux's report, standard error, files and status for" \
  "$reports command lines under Wine (times aside), --isolate and non-ASCII words among them"
echo "windows: $compared runs of vesk-parse.exe and vesk-grammar.exe (each word vector through" \
  "both; the manual page, the reference, the completions, the model, a diff and parses of the" \
  "committed model) give the same output" \
  "and status under Wine as on Linux"
echo "windows: run on Linux alone (words that are not valid UTF-8): ${skipped[*]}"
