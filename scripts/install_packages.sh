#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing, or
# only the packages named as arguments (run.sh names the few of the main job).
# As root it uses apt-get; otherwise it names what to install and stops.
# Usage: scripts/install_packages.sh [PACKAGE]...
set -euo pipefail
packages=(
  cmake ninja-build g++ python3 binutils libhowardhinnant-date-dev
  libgtest-dev googletest libbenchmark-dev libicu-dev
  g++-mingw-w64-x86-64 wine wine64 python3-pefile
  clang clang-tidy clang-format libclang-rt-14-dev llvm-14
  help2man groff man-db mandoc bash-completion dpkg-dev unzip lintian
  libfribidi-bin libfribidi-dev pkg-config
  chromium python3-websocket fonts-dejavu-core
  faketime hebcal hdate
)
[ $# -eq 0 ] || packages=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
