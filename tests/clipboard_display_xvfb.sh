#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clipboard follows the window's X server: with DISPLAY naming one server and -display
# another, the window, its copies (also after File, Exit, from the clipboard process) and its
# pastes are all on the server of -display, and the other server's clipboard is left alone.
set -u
zemba_program=${1:?usage: clipboard_display_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require xclip
xvfb_start
other=$DISPLAY # the server DISPLAY names for the program

xvfb_window=""
cleanup() {
    [ -n "$xvfb_window" ] && kill "$xvfb_window" 2>/dev/null
    xvfb_cleanup
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display-window" \
    2>"$work/xvfb-window.log" &
xvfb_window=$!
wait_for 20 "the window's X server to say its number" test -s "$work/display-window"
export DISPLAY=":$(tr -dc 0-9 <"$work/display-window")" # the tools work on the window's server
wait_for 20 "the window's X server to answer" eval "xdotool getdisplaygeometry >/dev/null 2>&1"
[ "$DISPLAY" != "$other" ] || fail "the two X servers have one number"

zemba="$work/zemba-display"
printf '#!/bin/sh\nDISPLAY=%s exec %s -display %s\n' "$other" "$zemba_program" "$DISPLAY" >"$zemba"
chmod +x "$zemba"

# The other server's clipboard holds a text of its own, which no paste may bring.
printf 'other' | DISPLAY=$other xclip -selection clipboard -t STRING -i
other_clipboard() { DISPLAY=$other timeout 5 xclip -o -selection clipboard -t STRING 2>/dev/null; }
[ "$(other_clipboard)" = other ] || fail "the other server's clipboard does not hold its text"

zemba_start # its window found on the window's server
expect_copy "Copy All" "fa e9 f8 e1 f2" alt+y
[ "$(other_clipboard)" = other ] || fail "Copy All changed the other server's clipboard"
clear_line
printf 'abc' | xclip -selection clipboard -t STRING -i
keys ctrl+v
expect_copy "the line after Ctrl+V" "61 62 63" alt+y
zemba_quit
[ "$(clipboard_hex)" = "61 62 63" ] || fail "after File, Exit the clipboard held '$(clipboard_hex)'"
[ "$(other_clipboard)" = other ] || fail "the other server's clipboard changed"
echo "PASS: copies and pastes went to the server of -display, not to that of DISPLAY"
