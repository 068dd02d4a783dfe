#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and without the installers Wine
# offers on a new prefix. The prefix is the project's own, made on first use.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${WINEPREFIX:-}" ]; then
  if [ -n "${HOME:-}" ] && [ -d "$HOME" ] && [ -w "$HOME" ]; then
    WINEPREFIX=$HOME/.wine-qorvelin
  else
    WINEPREFIX=${TMPDIR:-/tmp}/qorvelin-wine-$(id -u)
  fi
fi
export WINEPREFIX
wine=$(command -v wine64 || command -v wine)
exec "$wine" "$@"
