#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland session with XWayland, as a Wayland desktop gives it (weston, headless): Zemba comes
# up as an X11 program on the session's X server, where its windows can be placed and its 8-bit
# clipboard formats served, and not as a native Wayland client.
set -u
zemba=${1:?usage: wayland_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
for tool in weston Xwayland xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${compositor:-}" ] && kill "$compositor" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_SESSION_TYPE=wayland
unset DISPLAY QT_QPA_PLATFORM
export WAYLAND_DISPLAY="wayland-zemba-$$"
weston --backend=headless-backend.so --xwayland --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$work/weston.log" 2>&1 &
compositor=$!
wait_file "$work/weston.log" 'xserver listening on display :[0-9]+'
DISPLAY=$(grep -oE 'xserver listening on display :[0-9]+' "$work/weston.log" | grep -oE ':[0-9]+$')
export DISPLAY

"$zemba" >"$work/out.log" 2>&1 &
app=$!
# The X server starts with its first client; the program's window appears on it.
wait_for 60 "the main window on the session's X server" eval \
    "xdotool search --name '^Web Hebrew Editor for an English Keyboard\$' >/dev/null 2>&1"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "PASS: on a Wayland session Zemba came up as an X11 program"
