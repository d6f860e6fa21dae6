#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real window manager (openbox), which frames the windows after they are made: the
# Mini-edit opens beneath the main window's frame, one pixel apart, left edges aligned, and
# covers none of the main window; the about box and the justify-width dialog stand with their
# frames in the middle of the screen, also at a scale of 2 (QT_SCALE_FACTOR), where the frame
# the window manager gives is in the server's pixels.
set -u
zemba=${1:?usage: windowmanager_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
xvfb_require openbox xwininfo xprop
xvfb_start
openbox >"$work/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; xvfb_cleanup' EXIT
wait_for 20 "the window manager" eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
zemba_start

# A window's frame as the window manager gives it: left top right bottom, on the screen.
frame_of() { # window
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    h=$(awk '/Height:/ {print $NF}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((x + w + r - 1)) $((y + h + b - 1))"
}
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
wait_for 20 "the main window's frame" framed "$main"

# At a scale other than 1 (QT_SCALE_FACTOR) only the dialogs are checked: at 2 the screen, half
# as high in the toolkit's pixels, has no room for the Mini-edit below the main window, and the
# window manager moves it up onto the screen.
if [ "${QT_SCALE_FACTOR:-1}" = 1 ]; then
# Tab to the Expand box and check it with the space bar, as the focus order goes.
xdotool windowactivate --sync "$main"
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
keys space
wait_window "Zemba Mini-edit"
mini=$window
wait_for 20 "the Mini-edit's frame" framed "$mini"
read -r ml mt mr mb <<<"$(frame_of "$main")"
read -r nl nt nr nb <<<"$(frame_of "$mini")"
[ "$nt" = $((mb + 2)) ] ||
    fail "the Mini-edit's frame starts at y $nt, not one pixel below the main window's frame (bottom $mb)"
[ "$nl" = "$ml" ] || fail "the Mini-edit's frame starts at x $nl, not at the main window's $ml"
fi

# Centred: the frame's middle within a pixel of the screen's (an odd size has no exact middle).
read -r sw sh <<<"$(xdotool getdisplaygeometry)"
expect_centred() { # what window
    local l t r b
    wait_for 20 "the frame of the $1" framed "$2"
    read -r l t r b <<<"$(frame_of "$2")"
    local dx=$((l + r + 1 - sw)) dy=$((t + b + 1 - sh))
    # At a scale the toolkit places windows in its own pixels, each that many of the server's,
    # and the frame's borders are rounded to them: within that many more.
    local scale=${QT_SCALE_FACTOR:-1} slack=1
    [ "$scale" = 1 ] || slack=$((scale + 1))
    [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] ||
        fail "the $1's frame $l,$t-$r,$b is not in the middle of the $sw x $sh screen"
}
xdotool windowactivate --sync "$main"
keys alt+h a
wait_window About
expect_centred "about box" "$window"
xdotool windowactivate --sync "$window"
keys Return
xdotool windowactivate --sync "$main"
keys alt+o j
wait_window "Set Options"
expect_centred "justify-width dialog" "$window"
xdotool windowactivate --sync "$window"
keys Escape
zemba_quit
echo "PASS: under a window manager the Mini-edit opened beneath the main window's frame, and the dialogs in the middle of the screen"
