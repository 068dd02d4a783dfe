#!/usr/bin/env bash
# Builds the fuzz target (preset fuzz) and runs it for SECONDS (default 60) on
# a copy of the seed corpus in build/fuzz/corpus, which keeps what earlier runs
# found. Further arguments go to libFuzzer, e.g. -fork=8 to run 8 processes.
# Prints the total count of executions. Fails, with the input in
# build/fuzz/findings/, when the target finds a fault.
# Usage: fuzz/run.sh [SECONDS] [libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
dir=build/fuzz
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p "$dir/corpus" "$dir/findings"
cp fuzz/corpus/* "$dir/corpus/"
if ! "$dir/hebdate_format_fuzz" -max_total_time="$seconds" -max_len=76 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" "$@" "$dir/corpus" \
    > "$dir/fuzz.log" 2>&1; then
  tail -n 60 "$dir/fuzz.log"
  echo "fuzzing found a fault; the input is in $dir/findings/ (full log: $dir/fuzz.log)" >&2
  exit 1
fi
# The total count of executions: one process prints its final stats; with
# -fork the last progress line of the parent counts every job's.
executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$dir/fuzz.log" | tail -n 1)
if [ -z "$executions" ]; then
  executions=$(sed -n 's/^#\([0-9][0-9]*\):.*/\1/p' "$dir/fuzz.log" | tail -n 1)
fi
grep -E '^#[0-9]+:?[[:space:]].*(DONE|job:)|^INFO: exiting' "$dir/fuzz.log" | tail -n 2 || true
echo "fuzzing: ${executions:-unknown} executions in $seconds s${*:+ with $*}"
[ -n "$executions" ]
