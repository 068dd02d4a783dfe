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
# Tests run in parallel: the first ones on a new prefix would each try to make
# it and fail, so one of them makes it under a lock while the others wait.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init > /dev/null 2>&1 || true
      wineserver -w
    fi
  ) 9> "$WINEPREFIX.lock"
fi
exec "$wine" "$@"
