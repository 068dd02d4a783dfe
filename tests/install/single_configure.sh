#!/usr/bin/env bash
# Configures the sources once into a new folder and lists the tests, then
# configures again and lists them once more: an option read before it is
# declared registers some tests only on the second run, and CI configures once.
# Usage: single_configure.sh SOURCE_DIR CMAKE CTEST [TOOLCHAIN_FILE]
set -euo pipefail
source_dir=$1 cmake=$2 ctest=$3 toolchain=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(-S "$source_dir" -B "$work/build" -G Ninja)
[ -n "$toolchain" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
list_tests() {
  "$ctest" --test-dir "$work/build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}
"$cmake" "${args[@]}" > "$work/first.log"
list_tests > "$work/first"
"$cmake" "$work/build" > "$work/second.log"
list_tests > "$work/second"
if ! cmp -s "$work/first" "$work/second"; then
  echo "tests registered only by a second configure:"
  comm -13 "$work/first" "$work/second"
  echo "tests registered only by the first:"
  comm -23 "$work/first" "$work/second"
  exit 1
fi
echo "ok: $(wc -l < "$work/first") tests on the first configure, the same on the second"
