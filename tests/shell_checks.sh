# The checks that the shell test drivers share (sourced, not run): each stops the driver with
# "FAILED: ..." on standard error, and the file it looked at behind it.

fail() {  # MESSAGE [FILE]
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && cat "$2" >&2
  exit 1
}

expect_in() {  # FILE TEXT
  grep -qF -- "$2" "$1" || fail "expected \"$2\" in the output of $(basename "$1")" "$1"
}

expect_line() {  # FILE EXTENDED-REGEX
  grep -qE -- "$2" "$1" || fail "expected a line matching /$2/ in $(basename "$1")" "$1"
}
