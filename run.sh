#!/usr/bin/env bash
# Builds the Linux module and shows it at work: loads it as a host does and
# prints what the host learns from it, then formats a few dates. It needs only
# CMake, a C++20 compiler, Ninja or Make, FriBidi's headers (for hebdate's
# visual order) and the date library's header (for the dates it reads): run
# as root, it installs those that are missing (scripts/install_packages.sh),
# otherwise it names them. The tests and their tools are test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
missing=()
command -v cmake > /dev/null || missing+=(cmake)
if ! command -v "${CXX:-c++}" > /dev/null; then
  if [ -n "${CXX:-}" ]; then
    echo "run.sh: the compiler CXX=$CXX is not found" >&2
    exit 1
  fi
  missing+=(g++)
fi
command -v ninja > /dev/null || command -v make > /dev/null || missing+=(ninja-build)
command -v pkg-config > /dev/null || missing+=(pkg-config)
pkg-config --exists fribidi 2> /dev/null || missing+=(libfribidi-dev)
[ -e /usr/include/date/date.h ] || missing+=(libhowardhinnant-date-dev)
[ ${#missing[@]} -eq 0 ] || scripts/install_packages.sh "${missing[@]}"
generator=()
command -v ninja > /dev/null || generator=(-G "Unix Makefiles")
cmake --preset main "${generator[@]}" > /dev/null
cmake --build --preset main -j "$(nproc)"
build/main/hebdate --info
build/main/hebdate today 2020-09-19 2024-03-26
build/main/hebdate --all-widths 2020-09-19
