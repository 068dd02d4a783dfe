#!/usr/bin/env bash
# Builds the Linux module and the Windows DLL, and runs every test: the Linux
# suite, then the Windows suite under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_packages.sh
jobs=$(nproc)
for preset in linux windows; do
  echo "== $preset: build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset"
done

# Quality gates, each timed: lint, the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the reliability tests under ThreadSanitizer, and
# a bounded fuzzing run (QORVELIN_FUZZ_SECONDS, default 60). Every gate runs;
# the script fails at the end if any of them failed.
gate_names=()
gate_results=()
gate() {
  local name=$1 start=$SECONDS result=ok status
  shift
  echo "== gate $name"
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  set -e
  [ "$status" -eq 0 ] || result=FAILED
  gate_names+=("$name")
  gate_results+=("$result, $((SECONDS - start)) s")
  echo "== gate $name: ${gate_results[-1]}"
}

sanitized() {
  cmake --preset "$1" > /dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1"
}

fuzz_run() {
  local dir=build/fuzz
  cmake --preset fuzz > /dev/null
  cmake --build --preset fuzz -j "$jobs"
  # The seeds are copied so that what the run adds stays in the build tree.
  mkdir -p "$dir/corpus" "$dir/findings"
  cp fuzz/corpus/* "$dir/corpus/"
  if ! "$dir/hebdate_format_fuzz" -max_total_time="${QORVELIN_FUZZ_SECONDS:-60}" -max_len=76 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" \
      > "$dir/fuzz.log" 2>&1; then
    tail -n 60 "$dir/fuzz.log"
    echo "fuzzing found a fault; the input is in $dir/findings/" >&2
    return 1
  fi
  grep -E '^#[0-9]+ +DONE|^Done|stat::number_of_executed_units' "$dir/fuzz.log"
}

gate lint scripts/lint.sh build/linux
gate asan sanitized asan
gate tsan sanitized tsan
gate fuzz fuzz_run

echo "== gates"
failed=0
for i in "${!gate_names[@]}"; do
  echo "   ${gate_names[$i]}: ${gate_results[$i]}"
  [[ ${gate_results[$i]} == FAILED* ]] && failed=1
done
exit $failed
