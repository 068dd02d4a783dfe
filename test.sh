#!/usr/bin/env bash
# Builds the Linux module and the Windows DLL, and runs every test: the Linux
# suite, then the Windows suite under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_packages.sh
jobs=$(nproc)
# Every CTest run's closing lines, for the count printed at the end.
summary=build/test-summary.log
mkdir -p build
: > "$summary"
run_ctest() {
  ctest --preset "$1" | tee -a "$summary"
}
for preset in linux windows; do
  echo "== $preset: build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  run_ctest "$preset"
done

# Quality gates, each timed: lint, the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc), the program's own tests under both built by
# clang, the reliability tests under ThreadSanitizer, the coverage of
# calendar/, render/ and module/, and a bounded fuzzing run of each fuzz target
# on every core (QORVELIN_FUZZ_SECONDS each, default 60).
# Every gate runs; the script fails at the end if any of them failed.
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
  run_ctest "$1"
}

gate lint scripts/lint.sh build/linux
gate asan sanitized asan
gate asan-clang sanitized asan-clang
gate tsan sanitized tsan
gate coverage scripts/coverage.sh --lines
# The fuzzing gate runs one libFuzzer job per core (QORVELIN_FUZZ_JOBS): a fixed
# time, so a machine with fewer cores runs fewer executions, not longer. Each
# target starts from its stored corpus and prints its executions and coverage.
gate fuzz fuzz/run.sh "${QORVELIN_FUZZ_SECONDS:-60}" -fork="${QORVELIN_FUZZ_JOBS:-$jobs}"

echo "== gates"
failed=0
for i in "${!gate_names[@]}"; do
  echo "   ${gate_names[$i]}: ${gate_results[$i]}"
  [[ ${gate_results[$i]} == FAILED* ]] && failed=1
done
# Totals over every CTest run, e.g. "tests: 173 passed, 0 failed".
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$summary"
exit $failed
