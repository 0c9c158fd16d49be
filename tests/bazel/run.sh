#!/usr/bin/env bash
# Runs the cases of a built cli_parse under a real Bazel, offline, as one sh_test in four shards
# (the workspace beside this script), and checks what Bazel kept: every case ran exactly once
# across the four shards' test.xml files, each shard touched its status file, and Bazel printed
# no sharding warning.
# Usage: run.sh CLI_PARSE STATE_DIR
#   STATE_DIR keeps the workspace copy and Bazel's output root between runs (a warm run takes a
#   few seconds, a cold one about fifteen); it lives under build/ and `make clean` removes it.
set -euo pipefail

cli_parse=$(realpath "$1")
mkdir -p "$2"
state=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
workspace="$state/workspace"
target=cli_parse_cases
shards=4

fail() {
  echo "FAILED: $1" >&2
  [[ -n ${2:-} ]] && tail -60 "$2" >&2
  exit 1
}

# The workspace, with the executable under test beside its BUILD file.
rm -rf "$workspace"
mkdir -p "$workspace"
cp -r "$here"/. "$workspace"
rm "$workspace/run.sh"
cp "$cli_parse" "$workspace/cli_parse"

log="$state/bazel.log"
# --batch: no Bazel server is left running afterwards. --nocache_test_results: the cases run on
# every call, also when neither the executable nor the workspace changed.
(cd "$workspace" && bazel --batch --output_user_root="$state/root" --nohome_rc \
  test "//:$target" --spawn_strategy=local --nocache_test_results --test_summary=detailed \
  --test_output=errors --noshow_progress) >"$log" 2>&1 || fail "bazel test" "$log"

if grep -qiE "warning.*shard|shard.*warning|did not advertise" "$log"; then
  fail "Bazel warned about sharding" "$log"
fi

testlogs="$workspace/bazel-testlogs/$target"
all_cases=()
for ((shard = 1; shard <= shards; shard++)); do
  dir="$testlogs/shard_${shard}_of_${shards}"
  [[ -f "$dir/test.xml" ]] || fail "no test.xml for shard $shard" "$log"
  mapfile -t cases < <(grep -o '<testcase classname="[a-z]*" name="[a-z_]*"' "$dir/test.xml" |
    sed 's/.* name="\([a-z_]*\)"/\1/')
  [[ ${#cases[@]} -gt 0 ]] || fail "shard $shard ran no case" "$dir/test.xml"
  # Bazel's TEST_SHARD_STATUS_FILE is this test.shard; it exists only when the runner touched it.
  [[ -f "$dir/test.shard" ]] || fail "shard $shard did not touch TEST_SHARD_STATUS_FILE" "$dir/test.log"
  echo "shard $shard of $shards: ${#cases[@]} cases"
  all_cases+=("${cases[@]}")
done

listed=$("$cli_parse" --list -q | sed 's/: test$//' | sort)
ran=$(printf '%s\n' "${all_cases[@]}" | sort)
[[ "$ran" == "$listed" ]] || fail "the shards together did not run every case exactly once: $(diff <(echo "$listed") <(echo "$ran") | tr '\n' ' ')"
grep -q "Executed 1 out of 1 test: 1 test passes" "$log" || fail "Bazel's summary" "$log"
echo "bazel: $(echo "$ran" | wc -l) cases, each exactly once across $shards shards; no sharding warning"
