#!/usr/bin/env bash
# Builds the Linux module and shows it at work: loads it as a host does and
# prints what the host learns from it, then formats a few dates. It needs only
# CMake, a C++20 compiler and Ninja or Make, and no root: the tests and their
# tools are test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
generator=()
command -v ninja > /dev/null || generator=(-G "Unix Makefiles")
missing=()
command -v cmake > /dev/null || missing+=(cmake)
command -v "${CXX:-c++}" > /dev/null || missing+=(g++)
[ ${#generator[@]} -eq 0 ] || command -v make > /dev/null || missing+=("ninja-build or make")
if [ ${#missing[@]} -gt 0 ]; then
  echo "run.sh needs: ${missing[*]} (Debian packages; for example sudo apt-get install cmake g++ ninja-build)" >&2
  exit 1
fi
cmake --preset main "${generator[@]}" > /dev/null
cmake --build --preset main -j "$(nproc)"
build/main/hebdate --info
build/main/hebdate today 2020-09-19 2024-03-26
build/main/hebdate --all-widths 2020-09-19
