#!/usr/bin/env bash
# Builds and packages the sources twice, in two folders, with one
# SOURCE_DATE_EPOCH, and checks that the two packages are byte-identical:
# the .deb natively, the zip with a toolchain file.
# Usage: reproducible_package.sh SOURCE_DIR [TOOLCHAIN_FILE]
set -euo pipefail
source_dir=$1
toolchain=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1700000000
# Zip entries hold local times.
export TZ=UTC
generator=DEB package=qorvelin_*_amd64.deb
[ -n "$toolchain" ] && generator=ZIP package=qorvelin-*-win64.zip
for copy in first second; do
  args=(-S "$source_dir" -B "$work/$copy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DQORVELIN_TESTS=OFF -DQORVELIN_BENCH=OFF)
  [ -n "$toolchain" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake "${args[@]}" > "$work/$copy.log"
  cmake --build "$work/$copy" -j 4 >> "$work/$copy.log"
  (cd "$work/$copy" && cpack -G "$generator" >> "$work/$copy.log")
done
package=$(cd "$work/first" && echo $package)
cmp "$work/first/$package" "$work/second/$package"
echo "ok: $package is the same in both builds"
