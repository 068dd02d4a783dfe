#!/usr/bin/env bash
# Builds the module twice from the same sources in two different directories
# with one SOURCE_DATE_EPOCH and checks that the two files are byte-identical.
# With --package, builds everything and compares the packages instead: the
# .deb natively, the zip with a toolchain file.
# Usage: reproducible_build.sh [--package] SOURCE_DIR [TOOLCHAIN_FILE]
set -euo pipefail
package=false
if [ "$1" = --package ]; then
  package=true
  shift
fi
source_dir=$1
toolchain=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
# Zip entries hold local times.
export TZ=UTC
name=qorvelin.so generator=DEB packaged=qorvelin_*_amd64.deb
[ -n "$toolchain" ] && name=qorvelin.dll generator=ZIP packaged=qorvelin-*-win64.zip
for copy in first second; do
  args=(-S "$source_dir" -B "$work/$copy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DQORVELIN_TESTS=OFF -DQORVELIN_BENCH=OFF)
  [ -n "$toolchain" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake "${args[@]}" > "$work/$copy.log"
  if $package; then
    cmake --build "$work/$copy" -j 4 >> "$work/$copy.log"
    (cd "$work/$copy" && cpack -G "$generator" >> "$copy.log")
  else
    cmake --build "$work/$copy" --target qorvelin >> "$work/$copy.log"
  fi
done
$package && name=$(cd "$work/first" && echo $packaged)
cmp "$work/first/$name" "$work/second/$name"
echo "ok: $name is the same in both builds"
