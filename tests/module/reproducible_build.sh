#!/usr/bin/env bash
# Builds the module twice from the same sources in two different directories
# with one SOURCE_DATE_EPOCH and checks that the two files are byte-identical.
# Usage: reproducible_build.sh SOURCE_DIR [TOOLCHAIN_FILE]
set -euo pipefail
source_dir=$1
toolchain=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
for copy in first second; do
  args=(-S "$source_dir" -B "$work/$copy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DQORVELIN_TESTS=OFF -DQORVELIN_BENCH=OFF)
  [ -n "$toolchain" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake "${args[@]}" > "$work/$copy.log"
  cmake --build "$work/$copy" --target qorvelin >> "$work/$copy.log"
done
name=qorvelin.so
[ -n "$toolchain" ] && name=qorvelin.dll
cmp "$work/first/$name" "$work/second/$name"
echo "ok: $name is the same in both builds"
