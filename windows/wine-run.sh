#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under wine64, in the wine prefix named by WINEPREFIX (made on first
# use), with wine's own messages off. The cross build's tests run through this.
#   windows/wine-run.sh PROGRAM.exe [ARG...]
#   windows/wine-run.sh --kill      ends every wine process of the prefix
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the wine prefix to run in}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
if [ "${1:-}" = --kill ]; then
    exec "$wineserver" -k 2>/dev/null
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w 2>/dev/null || true
fi
exec "$wine" "$@"
