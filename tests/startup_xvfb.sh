#!/usr/bin/env bash
# Starts the real program under a virtual X server with a fresh configuration folder, as a
# person would: the main window must appear with its caption and take typed keys.
set -u
zemba=${1:?usage: startup_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require
xvfb_start
zemba_start
xdotool type --delay 20 "akuo" || fail "xdotool could not type"
keys Home BackSpace Delete Return
kill -0 "$app" 2>/dev/null || fail "the program ended while keys were typed"
echo "PASS: the main window appeared and took typed keys"
