#!/usr/bin/env bash
# Builds the coverage preset (clang, -fprofile-instr-generate
# -fcoverage-mapping), runs its CTest suite (every test but the exhaustive
# calendar runs, the install test and the reproducible-build check, which
# only take long) and prints the line, region and branch coverage of
# calendar/, render/ and module/ (llvm-cov report). With --lines, also every
# line of those folders that no test reaches.
# Usage: scripts/coverage.sh [--lines]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/coverage
llvm_tool() {
  command -v "$1-14" || command -v "$1"
}
profdata=$(llvm_tool llvm-profdata)
cov=$(llvm_tool llvm-cov)
cmake --preset coverage > /dev/null
cmake --build --preset coverage -j "${QORVELIN_JOBS:-$(nproc)}"
rm -rf "$dir/profiles"
ctest --preset coverage
"$profdata" merge -sparse -o "$dir/coverage.profdata" "$dir"/profiles/*.profraw
# Every instrumented binary the tests ran: the test programs, hebdate and the module.
# The first is named alone, the others each after -object.
objects=()
for f in "$dir"/*; do
  if [ -f "$f" ] && [ -x "$f" ] && head -c 4 "$f" | grep -q ELF; then
    objects+=(${objects[0]:+-object} "$f")
  fi
done
sources=("$PWD/calendar" "$PWD/render" "$PWD/module")
"$cov" report -instr-profile="$dir/coverage.profdata" "${objects[@]}" "${sources[@]}"
if [ "${1:-}" = --lines ]; then
  # The lines with a count of 0, as FILE:LINE: TEXT.
  "$cov" show -instr-profile="$dir/coverage.profdata" "${objects[@]}" "${sources[@]}" \
    -show-line-counts -use-color=false |
    awk '/^\/.*:$/ { file = substr($0, 1, length($0) - 1) }
         match($0, /^ *[0-9]+\| *0\|/) { split($0, f, "|"); gsub(/ /, "", f[1]); print file ":" f[1] ":" f[3] }'
fi
