#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz) and runs each for SECONDS (default
# 60), one after the other: hebdate_format_fuzz (the module's format routine),
# hebdate_inputs_fuzz (the program's readers and quoting), month_view_fuzz
# (the month view's reading and drawing) and hebdate_lines_fuzz (the
# filter's line reader and records), or those named
# in QORVELIN_FUZZ_TARGETS. Each starts from the stored corpus in
# fuzz/corpus/TARGET and what earlier runs found in build/fuzz/corpus/TARGET,
# where new inputs go. Further arguments go to libFuzzer, e.g. -fork=8 to run
# 8 processes. For each target prints the count of executions and the
# coverage (libFuzzer's edges and features) at the start and the end. Fails,
# with the input in build/fuzz/findings/, when a target finds a fault.
#
# With --refresh, what a run found that adds coverage is then merged into
# fuzz/corpus/TARGET (libFuzzer -merge=1: the fewest inputs that add it), to
# be committed.
# Usage: fuzz/run.sh [--refresh] [SECONDS] [libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
refresh=0
if [ "${1:-}" = --refresh ]; then
  refresh=1
  shift
fi
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
targets=(${QORVELIN_FUZZ_TARGETS:-hebdate_format_fuzz hebdate_inputs_fuzz month_view_fuzz hebdate_lines_fuzz})
dir=build/fuzz
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p "$dir/findings"

# Longest input each target reads: the format's 76-byte record; a reader
# byte, a millennium byte and a text longer than any the readers take; the
# month view's eight bytes of options, today, width and -c, and a month's
# text; read sizes, a delimiter and lines enough to cross several reads.
declare -A max_len=([hebdate_format_fuzz]=76 [hebdate_inputs_fuzz]=512 [month_view_fuzz]=72
                    [hebdate_lines_fuzz]=4096)

# "cov: C ft: F corp: N" of the first or last (head or tail, $2) progress
# line of the log $1.
coverage() {
  grep -E '^#[0-9]+:?[[:space:]].*cov: ' "$1" | "$2" -n 1 | sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 edges, \2 features, \3 inputs/p'
}

failed=0
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target
  log=$dir/$target.log
  mkdir -p "$corpus"
  if ! "$dir/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" "$@" \
      "$corpus" "fuzz/corpus/$target" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target found a fault; the input is in $dir/findings/ (full log: $log)" >&2
    failed=1
    continue
  fi
  # One process prints its final stats; with -fork the last progress line of
  # the parent counts every job's.
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ -z "$executions" ]; then
    executions=$(sed -n 's/^#\([0-9][0-9]*\):.*/\1/p' "$log" | tail -n 1)
  fi
  echo "$target: ${executions:-unknown} executions in $seconds s${*:+ with $*}"
  echo "  coverage at the start: $(coverage "$log" head)"
  echo "  coverage at the end:   $(coverage "$log" tail)"
  [ -n "$executions" ] || failed=1
  if [ "$refresh" -eq 1 ]; then
    before=$(ls "fuzz/corpus/$target" | wc -l)
    "$dir/$target" -merge=1 -max_len="${max_len[$target]}" "fuzz/corpus/$target" "$corpus" \
      > "$dir/$target.merge.log" 2>&1
    echo "  fuzz/corpus/$target: $before inputs, now $(ls "fuzz/corpus/$target" | wc -l)" \
      "($(cat "fuzz/corpus/$target"/* | wc -c) bytes)"
  fi
done
exit $failed
