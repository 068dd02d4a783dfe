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
  # Functions that never run (most run only at compile time, in constant
  # expressions and static_asserts), then the lines of the others that no
  # test reaches.
  "$cov" export -format=text -instr-profile="$dir/coverage.profdata" "${objects[@]}" \
    "${sources[@]}" > "$dir/coverage.json"
  "$cov" show -instr-profile="$dir/coverage.profdata" "${objects[@]}" "${sources[@]}" \
    -use-color=false > "$dir/coverage.txt"
  python3 - "$dir/coverage.json" "$dir/coverage.txt" calendar render module <<'PYTHON'
import collections, json, os, re, sys
functions = json.load(open(sys.argv[1]))["data"][0]["functions"]
# By place, not name: each compiled variant of a function has its own name.
runs, extent = collections.Counter(), {}
for f in functions:
    place = (os.path.relpath(f["filenames"][0]), f["regions"][0][0])
    runs[place] += f["count"]
    extent[place] = max(r[2] for r in f["regions"])
never, spans = [], collections.defaultdict(set)
for place in sorted(p for p in runs if runs[p] == 0 and p[0].split("/")[0] in sys.argv[3:]):
    never.append(f"{place[0]}:{place[1]}")
    spans[place[0]].update(range(place[1], extent[place] + 1))
print("never run (functions, by first line):", " ".join(never))
lines, where = collections.defaultdict(list), None
for text in open(sys.argv[2]):
    if text.startswith("/") and text.rstrip().endswith(":"):
        where = os.path.relpath(text.rstrip()[:-1])
    elif (m := re.match(r" *(\d+)\| *0\|", text)) and int(m[1]) not in spans[where]:
        lines[where].append(m[1])
for where in sorted(lines):
    print(f"not reached: {where} lines {' '.join(lines[where])}")
PYTHON
fi
