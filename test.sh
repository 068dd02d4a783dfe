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
