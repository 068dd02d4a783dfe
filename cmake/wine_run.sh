#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and without the installers Wine
# offers on a new prefix.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-qorvelin}
wine=$(command -v wine64 || command -v wine)
exec "$wine" "$@"
