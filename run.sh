#!/usr/bin/env bash
# Builds the Linux module and shows it at work: loads it as a host does and
# prints what the host learns from it, then formats a few dates.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_packages.sh
cmake --preset linux > /dev/null
cmake --build --preset linux --target hebdate -j "$(nproc)"
build/linux/hebdate --info
build/linux/hebdate today 2020-09-19 2024-03-26
build/linux/hebdate --all-widths 2020-09-19
